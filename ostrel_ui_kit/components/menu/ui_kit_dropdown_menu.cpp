#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "ostrel_ui_kit/components/buttons/button_status.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr double kRowHeight = 35;
constexpr int kRowPadding = 15;

// A menu row: hover fill, click cursor, a tap anywhere runs its action.
class MenuRow : public QWidget {
 public:
  MenuRow(std::function<void()> onTap, QWidget* parent = nullptr) : QWidget(parent), onTap_(std::move(onTap)) {
    setAttribute(Qt::WA_Hover);
    setFixedHeight(qRound(kRowHeight));
    if (onTap_) setCursor(Qt::PointingHandCursor);
    else setEnabled(false);
  }
  bool hovered() const { return hovered_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!hovered_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(defaultButtonBaseColor(this, ButtonStatus::hover)));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
  }
  void enterEvent(QEnterEvent* e) override {
    hovered_ = true;
    update();
    QWidget::enterEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    hovered_ = false;
    update();
    QWidget::leaveEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) osCallSafely(onTap_);
  }

 private:
  std::function<void()> onTap_;
  bool hovered_ = false;
};

QHBoxLayout* rowLayout(QWidget* row) {
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(kRowPadding, 0, kRowPadding, 0);
  h->setSpacing(0);
  return h;
}

QWidget* buildButtonRow(const UIKitDropdownMenuButtonItem& item, PopupMenuController* controller) {
  QPointer<PopupMenuController> ctl(controller);
  std::function<void()> tap;
  if (item.action) {
    tap = [action = item.action, ctl] {
      if (ctl) ctl->hideMenu();  // close first: the action may open another layer
      action();
    };
  }
  auto* row = new MenuRow(tap);
  auto* h = rowLayout(row);
  const QRgb text = UIKitColor::getTextColor(row);
  OsTextStyle style = item.labelStyle.value_or(UIKitTheme::osBodySmall());
  if (item.labelSize) style.fontSize = *item.labelSize;
  QRgb labelColor = item.labelColor.value_or(style.color.value_or(text));
  if (item.selected) {
    labelColor = OstrelTokenTheme::of(row).brandText;
    style.fontWeight = 600;
  }
  if (item.icon) {
    h->addWidget(new OsIconView(*item.icon, item.iconSize.value_or(16), item.iconColor.value_or(text)));
    h->addSpacing(10);
  }
  h->addWidget(new OsTextLine(item.label, style, labelColor), 1);
  if (!item.action) UIKitColor::desaturate(true, row);
  row->setAccessibleName(item.label);
  return row;
}

}  // namespace

QWidget* UIKitDropdownCheckBoxItem::build(QWidget* parent) const {
  auto* row = new MenuRow(action, parent);
  auto* h = rowLayout(row);
  const QRgb color = iconColor.value_or(UIKitTheme::isDarkMode(row) ? 0xFFFFFFFF : 0xFF000000);
  const UIKitIcon glyph = selected ? UIKitIcon::fromCodePoint(0xF14A, UIKitIconFamily::solid)
                                   : UIKitIcon::fromCodePoint(0xF0C8, UIKitIconFamily::light);
  auto* icon = new OsIconView(glyph, 16, color);
  icon->setObjectName("check-box-glyph");
  auto* text = new OsTextLine(label, UIKitTheme::osBodySmall(), UIKitColor::getTextColor(row));
  if (iconPosition == UIKitDropdownCheckBoxItemIconPosition::left) {
    h->addWidget(icon);
    h->addSpacing(10);
    h->addWidget(text, 1);
  } else {
    h->addWidget(text, 1);
    h->addWidget(icon);
  }
  row->setAccessibleName(label);
  return row;
}

UIKitDropdownMenuBody::UIKitDropdownMenuBody(double width, std::vector<UIKitDropdownMenuItem> entries,
                                             PopupMenuController* controller, QWidget* parent)
    : QWidget(parent), width_(width) {
  osFollowTheme(this);
  setFixedWidth(qRound(width));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(1, 8, 1, 8);
  v->setSpacing(0);
  for (const auto& entry : entries) {
    QWidget* row = nullptr;
    if (const auto* b = std::get_if<UIKitDropdownMenuButtonItem>(&entry)) {
      row = buildButtonRow(*b, controller);
    } else if (const auto* c = std::get_if<UIKitDropdownCheckBoxItem>(&entry)) {
      row = c->build();
    } else {
      row = new QWidget;
      row->setFixedHeight(9);
      row->setObjectName("menu-divider");
    }
    row->setParent(this);
    v->addWidget(row);
    rows_.push_back(row);
  }
}

QRgb UIKitDropdownMenuBody::fillColor() const { return UIKitTheme::isDarkMode(this) ? 0xFF1E1E1E : 0xFFF5F5F5; }

QSize UIKitDropdownMenuBody::sizeHint() const { return QSize(qRound(width_), QWidget::sizeHint().height()); }

void UIKitDropdownMenuBody::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor::fromRgba(fillColor()));
  p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  // Dividers are hairlines across the panel.
  p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
  for (QWidget* row : rows_) {
    if (row->objectName() == QLatin1String("menu-divider")) {
      const double y = row->geometry().center().y() + 0.5;
      p.drawLine(QPointF(1, y), QPointF(width() - 1, y));
    }
  }
}

UIKitDropdownMenu::UIKitDropdownMenu(QWidget* trigger, std::vector<UIKitDropdownMenuItem> entries,
                                     PopupMenuController* controller, Options options, QWidget* parent)
    : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  QPointer<PopupMenuController> ctl(controller);
  const double width = options.menuWidth;
  PopupMenu::Options po;
  po.arrowColor = UIKitTheme::isDarkMode(parent) ? 0xFF292C33 : 0xFFFFFFFF;
  po.arrowSize = 15;
  po.showArrow = options.showArrow;
  po.horizontalMargin = options.horizontalMargin;
  po.verticalMargin = options.verticalMargin;
  po.enablePassEvent = false;
  po.keyboardDismissible = true;
  popup_ = new PopupMenu(trigger, controller,
                         [entries = std::move(entries), ctl, width] {
                           return new UIKitDropdownMenuBody(width, entries, ctl);
                         },
                         po, this);
  v->addWidget(popup_);
}

UIKitDropdownMenu* PopupMenuMixin::wrapWithDropdownMenu(QWidget* trigger, std::vector<UIKitDropdownMenuItem> entries,
                                                        QWidget* parent) {
  return new UIKitDropdownMenu(trigger, std::move(entries), popupController,
                               {.menuWidth = 250, .showArrow = false, .verticalMargin = 16, .horizontalMargin = 16},
                               parent);
}

void PopupMenuMixin::showPopupMenu() {
  QPointer<PopupMenuController> ctl(popupController);
  QTimer::singleShot(0, popupController, [ctl] {
    if (ctl) ctl->showMenu();
  });
}

OsContextMenu::OsContextMenu(std::vector<UIKitDropdownMenuItem> entries, QWidget* child, double menuWidth,
                             PopupMenuController* controller, QWidget* parent)
    : QWidget(parent) {
  if (!controller) {
    internal_ = new PopupMenuController(this);
    controller = internal_;
  }
  controller_ = controller;
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  QPointer<PopupMenuController> ctl(controller);
  PopupMenu::Options po;
  po.showArrow = false;
  popup_ = new PopupMenu(child, controller,
                         [entries = std::move(entries), ctl, menuWidth] {
                           return new UIKitDropdownMenuBody(menuWidth, entries, ctl);
                         },
                         po, this);
  v->addWidget(popup_);
}

UIKitMenuItemView::UIKitMenuItemView(const UIKitIcon& icon, const QString& label, std::optional<QString> rightText,
                                     QWidget* parent)
    : QWidget(parent), hasRightText_(rightText.has_value()) {
  setMinimumWidth(249);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(12, 6, 12, 6);
  h->setSpacing(0);
  const QRgb color = UIKitColor::getServiceReadyColor(parent);
  h->addWidget(new OsIconView(icon, 16, color));
  h->addSpacing(8);
  h->addWidget(new OsTextLine(label, UIKitTheme::osBodySmall(), color), 1);
  if (rightText) {
    h->addSpacing(4);
    h->addWidget(new OsTextLine(*rightText, UIKitTheme::osBodySmall(), UIKitColor::getForeground4(parent)));
  }
}

QWidgetAction* UIKitMenuItemView::createPopupMenuItem(const UIKitIcon& icon, const QString& label,
                                                      std::function<void()> onTap, std::optional<QString> rightText,
                                                      QObject* parent) {
  auto* action = new QWidgetAction(parent);
  auto* view = new UIKitMenuItemView(icon, label, std::move(rightText));
  view->setFixedHeight(28);
  action->setDefaultWidget(view);
  action->setText(label);
  QObject::connect(action, &QAction::triggered, action, [onTap = std::move(onTap)] { osCallSafely(onTap); });
  return action;
}

}  // namespace ostrel_ui_kit

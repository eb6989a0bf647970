#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <cmath>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "ostrel_ui_kit/components/buttons/button_status.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/icon_button/ui_kit_icon_button.h"
#include "ostrel_ui_kit/components/scroll/ui_kit_scrollbar.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr double kRowHeight = 35;
constexpr double kDividerHeight = 12;
constexpr int kRowPadding = 15;
constexpr int kTitlePadding = 10;

// A menu row: hover fill, click cursor, a tap anywhere runs its action.
class MenuRow : public QWidget {
 public:
  MenuRow(std::function<void()> onTap, QWidget* parent = nullptr) : QWidget(parent), onTap_(std::move(onTap)) {
    setAttribute(Qt::WA_Hover);
    setFixedHeight(qRound(kRowHeight));
    if (onTap_) {
      setCursor(Qt::PointingHandCursor);
      setFocusPolicy(Qt::StrongFocus);
    } else {
      setEnabled(false);
    }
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
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
      osCallSafely(onTap_);
      return;
    }
    QWidget::keyPressEvent(e);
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

// The command row's parts, left to right: a check-mark column (transparent when not selected,
// so every row keeps it), the icon, the label over 9 parts of the rest and, for submenus, the
// caret over the last part. A disabled row draws all of it in the disabled colours.
struct CommandRowLook {
  QString label;
  std::optional<UIKitIcon> icon;
  std::optional<QRgb> iconColor;
  double iconSize = 16;
  std::optional<QRgb> labelColor;
  std::optional<double> labelSize;
  std::optional<OsTextStyle> labelStyle;
  bool selected = false;
  bool disabled = false;
  bool submenu = false;
};

void fillCommandRow(QWidget* row, const CommandRowLook& look) {
  auto* h = rowLayout(row);
  const ButtonStatus status = look.disabled ? ButtonStatus::disabled : ButtonStatus::idle;
  const QRgb iconDefault = defaultButtonIconColor(row, status);
  auto* check = new OsIconView(UIKitIcon::fromCodePoint(0xF00C, UIKitIconFamily::solid), 12.8,
                               look.selected ? iconDefault : QRgb(0));
  check->setObjectName("menu-row-check");
  h->addWidget(check, 0, Qt::AlignVCenter);
  h->addSpacing(10);
  if (look.icon) {
    const QRgb color = look.iconColor ? osWithAlpha(*look.iconColor, look.disabled ? 0.25 : 1.0) : iconDefault;
    h->addWidget(new OsIconView(*look.icon, look.iconSize, color));
    h->addSpacing(10);
  }
  OsTextStyle style = look.labelStyle.value_or(UIKitTheme::osBodySmall());
  if (look.labelSize) style.fontSize = *look.labelSize;
  const QRgb labelColor = look.labelStyle ? style.color.value_or(defaultButtonTextColor(row, status))
                                          : look.labelColor.value_or(defaultButtonTextColor(row, status));
  h->addWidget(new OsTextLine(look.label, style, labelColor), 9);
  if (look.submenu) {
    auto* caret = new OsIconView(UIKitIcon::fromCodePoint(0xF0DA, UIKitIconFamily::solid), 12.8, iconDefault);
    caret->setObjectName("submenu-caret");
    h->addWidget(caret, 1, Qt::AlignRight | Qt::AlignVCenter);
  }
  row->setAccessibleName(look.label);
}

QWidget* buildButtonRow(const UIKitDropdownMenuButtonItem& item, PopupMenuController* controller, bool keepOpen) {
  QPointer<PopupMenuController> ctl(controller);
  std::function<void()> tap;
  if (item.action) {
    tap = [action = item.action, ctl, keepOpen] {
      if (ctl && !keepOpen) ctl->hideMenu();  // close first: the action may open another layer
      action();
    };
  }
  auto* row = new MenuRow(tap);
  fillCommandRow(row, {.label = item.label,
                       .icon = item.icon,
                       .iconColor = item.iconColor,
                       .iconSize = item.iconSize.value_or(16),
                       .labelColor = item.labelColor,
                       .labelSize = item.labelSize,
                       .labelStyle = item.labelStyle,
                       .selected = item.selected,
                       .disabled = !item.action});
  return row;
}

// The caret marks the row as opening a nested panel; a press runs the item's callback only.
QWidget* buildSubmenuRow(const UIKitDropdownMenuSubmenuItem& item) {
  auto* row = new MenuRow(item.onPressed ? item.onPressed : std::function<void()>([] {}));
  fillCommandRow(row, {.label = item.label, .icon = item.icon, .selected = item.selected, .submenu = true});
  return row;
}

template <class Title>
QWidget* buildTitleRow(const Title& item, std::function<void()> action) {
  auto* row = new QWidget;
  row->setFixedHeight(qRound(kRowHeight));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(kTitlePadding, 0, kTitlePadding, 0);
  h->setSpacing(0);
  OsTextStyle style = item.emphasised ? UIKitTheme::osBodySmall() : UIKitTheme::osBodyExtraSmall();
  QRgb color = 0xFFB8BABF;
  if (item.emphasised) {
    style.fontWeight = 500;
    color = style.color.value_or(UIKitColor::getTextColor(row));
  }
  auto* text = new OsTextLine(item.upperCase ? item.text.toUpper() : item.text, style, color);
  text->setObjectName("menu-title");
  if (item.centered) h->addStretch(1);
  h->addWidget(text, item.centered ? 0 : 1);
  if (item.centered) h->addStretch(1);
  if (action) {
    h->addStretch(1);
    h->addWidget(new UIKitIconButton(
        {.icon = UIKitIcon::fromCodePoint(0xF00D, UIKitIconFamily::light), .size = 12.8, .onPressed = action}));
  }
  row->setAccessibleName(item.text);
  return row;
}

// A hairline across the row's middle.
class DividerRow : public QWidget {
 public:
  DividerRow() {
    setFixedHeight(qRound(kDividerHeight));
    setObjectName("menu-divider");
  }
  QRgb color() const { return UIKitTheme::isDarkMode(this) ? 0xFF2A2A2A : 0xFFE8E8E8; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(QColor::fromRgba(color()), 1));
    const double y = height() / 2 + 0.5;
    p.drawLine(QPointF(0, y), QPointF(width(), y));
  }
};

}  // namespace

std::optional<bool> UIKitDropdownMenuItem::selectedFlag() const {
  if (const auto* b = std::get_if<UIKitDropdownMenuButtonItem>(this)) return b->selected;
  if (const auto* c = std::get_if<UIKitDropdownCheckBoxItem>(this)) return c->selected;
  if (const auto* m = std::get_if<UIKitDropdownMenuSubmenuItem>(this)) return m->selected;
  return std::nullopt;
}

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
    : UIKitDropdownMenuBody(width, std::move(entries), controller, Options{}, parent) {}

UIKitDropdownMenuBody::UIKitDropdownMenuBody(double width, std::vector<UIKitDropdownMenuItem> entries,
                                             PopupMenuController* controller, Options options, QWidget* parent)
    : QWidget(parent), width_(width), entries_(std::move(entries)), controller_(controller), options_(options) {
  osFollowTheme(this);
  setFixedSize(qRound(width), qRound(itemsListHeight(entries_, options_.maxHeight)));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, 1, 1, 1);  // inside the border
  outer->setSpacing(0);
  auto* list = new QWidget;
  list->setObjectName("menu-rows");
  auto* v = new QVBoxLayout(list);
  const int pad = qRound(verticalMenuPadding);
  v->setContentsMargins(0, pad, 0, pad);
  v->setSpacing(0);
  for (const auto& entry : entries_) {
    QWidget* row = buildRow(entry);
    row->setParent(list);
    v->addWidget(row);
    rows_.push_back(row);
  }
  v->addStretch(1);
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  scroll_->setStyleSheet("background: transparent;");
  scroll_->setWidget(list);
  outer->addWidget(new UIKitScrollbar(scroll_, {.thumbVisibility = true}));
}

UIKitDropdownMenuBody::~UIKitDropdownMenuBody() { closeSubmenu(); }

QWidget* UIKitDropdownMenuBody::buildRow(const UIKitDropdownMenuItem& entry) {
  QWidget* row = nullptr;
  bool plain = true;  // hovering a plain row closes the open submenu
  if (const auto* b = std::get_if<UIKitDropdownMenuButtonItem>(&entry)) {
    row = buildButtonRow(*b, controller_, options_.keepOpen);
  } else if (const auto* c = std::get_if<UIKitDropdownCheckBoxItem>(&entry)) {
    row = c->build();
    plain = false;
  } else if (const auto* m = std::get_if<UIKitDropdownMenuSubmenuItem>(&entry)) {
    row = buildSubmenuRow(*m);
    row->setProperty("os_submenu_row", true);
    plain = false;
  } else if (const auto* t = std::get_if<UIKitDropdownMenuTitleItem>(&entry)) {
    row = buildTitleRow(*t, {});
  } else if (const auto* ta = std::get_if<UIKitDropdownMenuTitleItemWithAction>(&entry)) {
    row = buildTitleRow(*ta, ta->action);
  } else if (const auto* w = std::get_if<UIKitDropdownMenuWidgetItem>(&entry)) {
    row = w->build ? w->build() : nullptr;
    if (!row) row = new QWidget;
    row->setFixedHeight(qRound(w->height));
  } else {
    row = new DividerRow;
  }
  if (plain || row->property("os_submenu_row").toBool()) row->installEventFilter(this);
  return row;
}

double UIKitDropdownMenuBody::calcSubmenuSizeByItemsList(const std::vector<UIKitDropdownMenuItem>& items) {
  double height = 2 * verticalMenuPadding;
  for (const auto& item : items) {
    if (const auto* w = std::get_if<UIKitDropdownMenuWidgetItem>(&item)) height += w->height;
    else if (std::holds_alternative<UIKitDropdownMenuDivider>(item)) height += kDividerHeight;
    else height += kRowHeight;
  }
  return height;
}

double UIKitDropdownMenuBody::itemsListHeight(const std::vector<UIKitDropdownMenuItem>& items,
                                              std::optional<double> maxHeight) {
  const double height = calcSubmenuSizeByItemsList(items) + 2;
  return maxHeight ? std::min(height, *maxHeight) : height;
}

QPointF UIKitDropdownMenuBody::submenuPosition(QPointF row, QSizeF screen, double width, double submenuHeight) {
  double x = row.x();
  double y = row.y();
  if (screen.width() > x + 2 * width) x = x + width - 3;
  else if (x - width > 0) x = x - width + 3;
  if (y + submenuHeight > screen.height()) y = screen.height() - submenuHeight - 3;
  return {x, y};
}

void UIKitDropdownMenuBody::hoverSubmenuRow(int index) {
  if (index < 0 || index >= int(rows_.size())) return;
  const auto* item = std::get_if<UIKitDropdownMenuSubmenuItem>(&entries_[size_t(index)]);
  QWidget* row = rows_[size_t(index)];
  if (!item || row->size().isEmpty()) return;
  QWidget* win = window();
  const QPointF at = row->mapTo(win, QPointF(0, 0));
  if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return;
  const QPointF pos = submenuPosition(at, win->size(), width_, itemsListHeight(item->items, options_.maxHeight));
  if (submenu_ && pos == lastSubmenuPos_) return;
  closeSubmenu();
  lastSubmenuPos_ = pos;
  // The nested panel floats over the window; the popup treats presses on it as inside the menu.
  submenu_ = new UIKitDropdownMenuBody(width_, item->items, controller_, options_, win);
  submenu_->setProperty("os_popup_part", true);
  submenu_->move(pos.toPoint());
  submenu_->show();
  submenu_->raise();
  if (options_.keyboardScope) qApp->installEventFilter(this);
}

void UIKitDropdownMenuBody::closeSubmenu() {
  if (!submenu_) return;
  qApp->removeEventFilter(this);
  delete submenu_.data();
  submenu_ = nullptr;
}

bool UIKitDropdownMenuBody::eventFilter(QObject* watched, QEvent* e) {
  if (watched == qApp) return false;
  if (e->type() == QEvent::KeyPress && submenu_ && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    // Escape within the open submenu closes that submenu only.
    auto* target = qobject_cast<QWidget*>(watched);
    if (target && (target == submenu_ || submenu_->isAncestorOf(target))) {
      closeSubmenu();
      return true;
    }
    return false;
  }
  const auto it = std::find(rows_.begin(), rows_.end(), watched);
  if (it == rows_.end()) return false;
  const bool submenuRow = (*it)->property("os_submenu_row").toBool();
  if (e->type() == QEvent::Enter) {
    if (submenuRow) {
      hoverSubmenuRow(int(it - rows_.begin()));
    } else {
      closeSubmenu();
    }
  } else if (e->type() == QEvent::FocusIn && options_.closeOnEnter && !submenuRow) {
    closeSubmenu();
  }
  return false;
}

QRgb UIKitDropdownMenuBody::fillColor() const { return UIKitTheme::isDarkMode(this) ? 0xFF1E1E1E : 0xFFF5F5F5; }

QSize UIKitDropdownMenuBody::sizeHint() const { return size(); }

void UIKitDropdownMenuBody::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor::fromRgba(fillColor()));
  p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

UIKitDropdownMenu::UIKitDropdownMenu(QWidget* trigger, std::vector<UIKitDropdownMenuItem> entries,
                                     PopupMenuController* controller, Options options, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      keepOpen_(options.keepOpen),
      entries_(std::make_shared<std::vector<UIKitDropdownMenuItem>>(std::move(entries))) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  QPointer<PopupMenuController> ctl(controller);
  const double width = options.menuWidth;
  UIKitDropdownMenuBody::Options bo{
      .maxHeight = options.maxHeight, .keepOpen = options.keepOpen, .keyboardScope = true, .closeOnEnter = false};
  PopupMenu::Options po;
  po.arrowColor = UIKitTheme::isDarkMode(parent) ? 0xFF292C33 : 0xFFFFFFFF;
  po.arrowSize = 15;
  po.showArrow = options.showArrow;
  po.horizontalMargin = options.horizontalMargin;
  po.verticalMargin = options.verticalMargin;
  po.enablePassEvent = false;
  po.keyboardDismissible = true;
  po.menuOnChange = std::move(options.menuOnChange);
  popup_ = new PopupMenu(trigger, controller,
                         [entries = entries_, ctl, width, bo] {
                           return new UIKitDropdownMenuBody(width, *entries, ctl, bo);
                         },
                         po, this);
  v->addWidget(popup_);
}

void UIKitDropdownMenu::setItems(std::vector<UIKitDropdownMenuItem> entries) {
  const bool changed = keepOpen_ && isSelectedChanged(*entries_, entries);
  *entries_ = std::move(entries);
  if (changed && controller_ && controller_->menuIsShowing()) {
    controller_->hideMenu();
    controller_->showMenu();
  }
}

bool UIKitDropdownMenu::isSelectedChanged(const std::vector<UIKitDropdownMenuItem>& before,
                                          const std::vector<UIKitDropdownMenuItem>& after) {
  for (size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
    const auto a = before[i].selectedFlag();
    const auto b = after[i].selectedFlag();
    if (a && b && *a != *b) return true;
  }
  return false;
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

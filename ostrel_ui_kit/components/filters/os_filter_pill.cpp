#include "ostrel_ui_kit/components/filters/os_filter_pill.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/common/os_card_box.h"
#include "ostrel_ui_kit/components/common/os_color_transition.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr double kIconSize = 12.8;
constexpr double kChevronSize = 9.6;
constexpr int kMenuEntryHeight = 48;

const UIKitIcon& checkIcon() {
  static const UIKitIcon icon = UIKitIcon::fromCodePoint(0xF00C, UIKitIconFamily::light);
  return icon;
}

// A text that either cuts with an ellipsis or, in the accessible layout, wraps.
QWidget* makeText(const QString& text, const OsTextStyle& style, QRgb color, bool wrap) {
  if (!wrap) return new OsTextLine(text, style, color);
  auto* label = osMakeLabel(text, style, color);
  label->setWordWrap(true);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

void recolourText(QWidget* w, const OsTextStyle& style, QRgb color) {
  if (auto* line = qobject_cast<OsTextLine*>(w)) line->setColor(color);
  else if (auto* label = qobject_cast<QLabel*>(w)) osStyleLabel(label, style, color);
}

// A row of a filter menu: check mark (or its empty room), the text and the optional count.
class FilterMenuRow : public QWidget {
 public:
  FilterMenuRow(const QString& text, std::optional<int> count, const QString& countKey, bool accessible,
                QMargins padding, int minHeight, std::function<void()> onTap)
      : onTap_(std::move(onTap)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(minHeight);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(padding);
    h->setSpacing(0);
    check_ = new OsIconView(checkIcon(), kIconSize, 0);
    h->addWidget(check_);
    h->addSpacing(8);
    const OsTextStyle style =
        accessible ? OstrelTokenTheme::of(nullptr).bodySmall : UIKitTheme::osBodySmall();
    h->addWidget(makeText(text, style, UIKitColor::getTextColor(nullptr), accessible), 1);
    if (count) {
      h->addSpacing(12);
      auto* c = new OsTextLine(QString::number(*count), UIKitTheme::osLabelSmall(),
                               UIKitColor::getTextColorL600D400(nullptr));
      c->setObjectName(countKey);
      c->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      h->addWidget(c);
    }
    setAccessibleName(text);
  }
  void setChecked(bool checked) {
    checked_ = checked;
    setProperty("checked", checked);
    check_->setColor(checked ? OstrelTokenTheme::of(this).brandText : 0);
  }
  bool checked() const { return checked_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!underMouse()) return;
    QPainter(this).fillRect(rect(), QColor::fromRgba(osWithAlpha(UIKitColor::getTextColor(this), 0.06)));
  }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) osCallSafely(onTap_);
  }

 private:
  std::function<void()> onTap_;
  OsIconView* check_;
  bool checked_ = false;
};

// The panel a filter menu's rows sit on.
class FilterMenuPanel : public QWidget {
 public:
  FilterMenuPanel() {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 8, 0, 8);
    v->setSpacing(0);
  }

 protected:
  void paintEvent(QPaintEvent*) override { osPaintCardBox(this, 8); }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }  // a press on the panel stays in it
};

}  // namespace

// The painted pill: fill, border and focus ring, with icon, text and chevron as children.
class OsFilterPillFace : public QWidget {
 public:
  OsFilterPillFace(OsFilterPillView* owner) : owner_(owner) {
    const auto& s = owner->look_;
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    if (s.mode == OsFilterPillMode::toggle) setFocusPolicy(Qt::StrongFocus);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(12, s.accessibleLayout ? 8 : 0, 12, s.accessibleLayout ? 8 : 0);
    h->setSpacing(0);
    const QRgb color = owner->contentColor();
    if (s.icon) {
      icon_ = new OsIconView(*s.icon, kIconSize, color);
      h->addWidget(icon_);
      h->addSpacing(8);
    }
    text_ = makeText(s.text, textStyle(), color, s.accessibleLayout);
    h->addWidget(text_, s.accessibleLayout ? 1 : 0);
    if (s.mode != OsFilterPillMode::toggle) {
      h->addSpacing(6);
      chevron_ = new OsIconView(UIKitIcon::fromCodePoint(0xF078, UIKitIconFamily::light), kChevronSize, color);
      h->addWidget(chevron_);
    }
    if (s.accessibleLayout) {
      setMinimumHeight(48);
      setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    } else {
      setFixedHeight(32);
      setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
  }
  OsTextStyle textStyle() const {
    return owner_->look_.accessibleLayout ? OstrelTokenTheme::of(owner_).bodySmall : UIKitTheme::osLabelSmall();
  }
  void recolour(QRgb color) {
    if (icon_) icon_->setColor(color);
    if (chevron_) chevron_->setColor(color);
    recolourText(text_, textStyle(), color);
  }
  QWidget* text() const { return text_; }
  // The owner is going away; focus and hover changes of its teardown must not reach it.
  void detach() { owner_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!owner_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto c = owner_->colors_->current();
    const QRectF box(rect());
    const double r = box.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(c[0]));
    p.drawRoundedRect(box, r, r);
    p.setBrush(Qt::NoBrush);
    if (qAlpha(c[1]) > 0) {
      p.setPen(QPen(QColor::fromRgba(c[1]), 1));
      p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5, r - 0.5);
    }
    if (qAlpha(c[2]) > 0) {
      p.setPen(QPen(QColor::fromRgba(c[2]), 2));
      p.drawRoundedRect(box.adjusted(1, 1, -1, -1), r - 1, r - 1);
    }
  }
  void enterEvent(QEnterEvent* e) override {
    if (owner_) owner_->setHovered(true);
    QWidget::enterEvent(e);
  }
  void leaveEvent(QEvent* e) override {
    if (owner_) owner_->setHovered(false);
    QWidget::leaveEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    if (owner_) owner_->setFocusedPill(true);
    QWidget::focusInEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    if (owner_) owner_->setFocusedPill(false);
    QWidget::focusOutEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const int k = e->key();
    if (owner_ && owner_->look_.mode == OsFilterPillMode::toggle &&
        (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) && !e->isAutoRepeat()) {
      osCallSafely(owner_->look_.onTap);
      return;
    }
    QWidget::keyPressEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The menu modes open their menu through the popup's filter on this face.
    if (owner_ && owner_->look_.mode == OsFilterPillMode::toggle && e->button() == Qt::LeftButton &&
        rect().contains(e->position().toPoint())) {
      osCallSafely(owner_->look_.onTap);
    }
  }

 private:
  OsFilterPillView* owner_;
  OsIconView* icon_ = nullptr;
  OsIconView* chevron_ = nullptr;
  QWidget* text_ = nullptr;
};

OsFilterPillView::OsFilterPillView(OsFilterPillLook look, QWidget* parent) : QWidget(parent), look_(std::move(look)) {
  colors_ = new OsColorTransition(150, [this] { if (face_) face_->update(); }, this);
  auto* face = new OsFilterPillFace(this);
  face_ = face;
  face_->setAccessibleName(accessibleLabel());
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  if (look_.mode == OsFilterPillMode::toggle) {
    v->addWidget(face_);
  } else {
    face_->setObjectName(look_.menuKey);
    face_->setToolTip(look_.label);
    controller_ = new PopupMenuController(this);
    PopupMenu::Options o;
    o.showArrow = false;
    o.verticalMargin = 0;
    o.position = PreferredPosition::bottom;
    o.constrainToViewport = true;
    o.keyboardDismissible = true;
    o.menuOnChange = [this](bool showing) {
      if (!showing) {
        menu_.clear();
        menuRows_.clear();
      }
    };
    popup_ = new PopupMenu(face_, controller_, [this] { return buildMenu(); }, o);
    v->setContentsMargins(8, 8, 8, 8);
    v->addWidget(popup_);
  }
  setSizePolicy(look_.accessibleLayout ? QSizePolicy::Preferred : QSizePolicy::Fixed,
                look_.accessibleLayout ? QSizePolicy::Minimum : QSizePolicy::Fixed);
  connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this, [this] {
    sync();
    colors_->setTarget({fillColor(), borderColor(), ringColor()}, true);
  });
  sync();
}

OsFilterPillView::~OsFilterPillView() {
  static_cast<OsFilterPillFace*>(face_)->detach();
  if (controller_) controller_->hideMenu();
}

QString OsFilterPillView::accessibleLabel() const {
  if (look_.semanticLabel) return *look_.semanticLabel;
  if (look_.mode == OsFilterPillMode::toggle || look_.text == look_.label) return look_.label;
  return look_.label + QStringLiteral(": ") + look_.text;
}

QRgb OsFilterPillView::fillColor() const {
  const bool dark = UIKitTheme::isDarkMode(this);
  if (look_.isActive) return osWithAlpha(OstrelTokenTheme::of(this).brand, dark ? 0.16 : 0.10);
  if (hovered_) return dark ? 0xFF292C33 : 0xFFF0F2F7;
  return 0;
}

QRgb OsFilterPillView::borderColor() const {
  const bool dark = UIKitTheme::isDarkMode(this);
  if (look_.isActive) return osWithAlpha(OstrelTokenTheme::of(this).brand, 0.5);
  if (hovered_) return dark ? 0xFF676B73 : 0xFFD2D4D9;
  return UIKitColor::getWebBorderColor(this);
}

QRgb OsFilterPillView::ringColor() const {
  return focused_ ? OstrelTokenTheme::of(this).brand : (OstrelTokenTheme::of(this).brand & 0x00FFFFFFu);
}

QRgb OsFilterPillView::contentColor() const {
  if (look_.isActive) return OstrelTokenTheme::of(this).brandText;
  return hovered_ ? UIKitColor::getTextColor(this) : UIKitColor::getTextColorL600D400(this);
}

void OsFilterPillView::sync() {
  const bool immediate = look_.accessibleLayout && OsMotion::reduced();
  colors_->setTarget({fillColor(), borderColor(), ringColor()}, immediate);
  if (face_) static_cast<OsFilterPillFace*>(face_)->recolour(contentColor());
}

void OsFilterPillView::setHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  sync();
}

void OsFilterPillView::setFocusedPill(bool focused) {
  if (look_.mode != OsFilterPillMode::toggle || focused_ == focused) return;
  focused_ = focused;
  sync();
}

QWidget* OsFilterPillView::openMenu() const { return menu_; }

std::vector<bool> OsFilterPillView::menuRowChecks() const {
  std::vector<bool> out;
  for (QWidget* r : menuRows_) out.push_back(static_cast<FilterMenuRow*>(r)->checked());
  return out;
}

QWidget* OsFilterPillView::buildMenu() {
  menuRows_.clear();
  QWidget* panel = look_.mode == OsFilterPillMode::single ? buildSingleMenu() : buildMultipleMenu();
  panel->setMinimumWidth(std::max(face_->width(), 200));
  menu_ = panel;
  return panel;
}

QWidget* OsFilterPillView::buildSingleMenu() {
  auto* panel = new FilterMenuPanel;
  const QMargins padding(16, 0, 16, 0);
  QPointer<PopupMenuController> ctl(controller_);
  // Closing first: the caller may rebuild (and so delete) this pill from its action.
  auto close = [ctl] {
    if (ctl) ctl->hideMenu();
  };
  if (look_.clearLabel) {
    auto* row = new FilterMenuRow(*look_.clearLabel, std::nullopt, {}, look_.accessibleLayout, padding,
                                  kMenuEntryHeight, [close, cb = look_.onClear] {
                                    close();
                                    cb();
                                  });
    row->setChecked(look_.valueMissing);
    panel->layout()->addWidget(row);
    menuRows_.push_back(row);
  }
  for (int i = 0; i < static_cast<int>(look_.rows.size()); ++i) {
    const auto& r = look_.rows[static_cast<size_t>(i)];
    auto* row = new FilterMenuRow(r.label, r.count, r.countKey, look_.accessibleLayout, padding, kMenuEntryHeight,
                                  [close, cb = look_.onPick, i] {
                                    close();
                                    if (cb) cb(i);
                                  });
    row->setObjectName(r.key);
    row->setChecked(look_.chosen.count(i) > 0);
    panel->layout()->addWidget(row);
    menuRows_.push_back(row);
  }
  return panel;
}

QWidget* OsFilterPillView::buildMultipleMenu() {
  working_ = look_.chosen;
  workingUnmatched_ = look_.unmatchedChosen;
  auto* panel = new FilterMenuPanel;
  panel->setMinimumHeight(kMenuEntryHeight);
  const QMargins padding(16, 12, 16, 12);
  const int minHeight = look_.accessibleLayout ? 48 : 0;
  // The rows change only the working set and report; the menu stays open.
  QPointer<OsFilterPillView> self(this);
  if (look_.clearLabel) {
    auto* row = new FilterMenuRow(*look_.clearLabel, std::nullopt, {}, look_.accessibleLayout, padding, minHeight,
                                  [self, cb = look_.onClear] {
                                    if (self) {
                                      self->working_.clear();
                                      self->workingUnmatched_ = 0;
                                      self->refreshMultipleMenu();
                                    }
                                    cb();
                                  });
    panel->layout()->addWidget(row);
    menuRows_.push_back(row);
  }
  for (int i = 0; i < static_cast<int>(look_.rows.size()); ++i) {
    const auto& r = look_.rows[static_cast<size_t>(i)];
    auto* row = new FilterMenuRow(r.label, r.count, r.countKey, look_.accessibleLayout, padding, minHeight,
                                  [self, cb = look_.onToggle, i] {
                                    if (self) {
                                      if (!self->working_.erase(i)) self->working_.insert(i);
                                      self->refreshMultipleMenu();
                                    }
                                    if (cb) cb(i);
                                  });
    row->setObjectName(r.key);
    panel->layout()->addWidget(row);
    menuRows_.push_back(row);
  }
  refreshMultipleMenu();
  return panel;
}

void OsFilterPillView::refreshMultipleMenu() {
  size_t k = 0;
  if (look_.clearLabel && k < menuRows_.size()) {
    static_cast<FilterMenuRow*>(menuRows_[k++])->setChecked(working_.empty() && workingUnmatched_ == 0);
  }
  for (int i = 0; k < menuRows_.size(); ++i, ++k) {
    static_cast<FilterMenuRow*>(menuRows_[k])->setChecked(working_.count(i) > 0);
  }
}

}  // namespace ostrel_ui_kit

#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr QRgb kSelectedOrange = 0xFFFF5C00;

// The selection mark of the toggle row: a solid check in a circle, or an empty ring.
class ToggleIndicator : public QWidget {
 public:
  explicit ToggleIndicator(const UIKitButtonTypeToggle* owner, QWidget* parent)
      : QWidget(parent), owner_(owner) {
    setFixedSize(20, 20);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRgb c = owner_->indicatorColor();
    if (owner_->isSelected()) {
      paintUIKitIcon(p, QRectF(0, 0, 20, 20), UIKitIcon::fromCodePoint(0xF058, UIKitIconFamily::solid), c);
    } else {
      p.setPen(QPen(QColor::fromRgba(c), 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(0.5, 0.5, 19, 19));
    }
  }

 private:
  const UIKitButtonTypeToggle* owner_;
};

}  // namespace

// ---- icon button ----

UIKitButtonTypeIcon::UIKitButtonTypeIcon(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setAttribute(Qt::WA_Hover);
  setFixedSize(qRound(config_.width), qRound(config_.height));
  osFollowTheme(this);
  const bool enabled = static_cast<bool>(config_.action);
  setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
  setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (config_.icon) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(config_.icon, 0, Qt::AlignCenter);
    config_.icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  if (!config_.tooltip.isEmpty()) tooltip_ = UIKitTooltip::attach(this, {.message = config_.tooltip});
  setAccessibleName(config_.tooltip);
}

UIKitButtonTypeIcon::~UIKitButtonTypeIcon() { delete tooltip_.data(); }

QSize UIKitButtonTypeIcon::sizeHint() const { return QSize(qRound(config_.width), qRound(config_.height)); }

int UIKitButtonTypeIcon::iconKey() const {
  if (!config_.action) return 0;
  return hovered_ ? 1 : 2;
}

QRgb UIKitButtonTypeIcon::haloColor() const {
  if (!config_.action) return 0;
  const bool dark = UIKitTheme::isDarkMode(this);
  if (focused_) return dark ? 0x1FFFFFFF : 0x1F000000;
  if (hovered_) return dark ? 0x0AFFFFFF : 0x0A000000;
  return 0;
}

void UIKitButtonTypeIcon::paintEvent(QPaintEvent*) {
  const QRgb halo = haloColor();
  if (qAlpha(halo) == 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(halo));
  p.setClipRect(rect());
  p.drawEllipse(QRectF(rect()).center(), kHaloRadius, kHaloRadius);
}

void UIKitButtonTypeIcon::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !config_.action) return QWidget::mousePressEvent(e);
  pressing_ = true;
  e->accept();
}

void UIKitButtonTypeIcon::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressing_) return QWidget::mouseReleaseEvent(e);
  pressing_ = false;
  if (tooltip_) tooltip_->hideNow();
  if (rect().contains(e->position().toPoint())) osCallSafely(config_.action);
}

void UIKitButtonTypeIcon::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (config_.action && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
    if (!e->isAutoRepeat()) osCallSafely(config_.action);
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void UIKitButtonTypeIcon::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  update();
  QWidget::enterEvent(e);
}

void UIKitButtonTypeIcon::leaveEvent(QEvent* e) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(e);
}

void UIKitButtonTypeIcon::focusInEvent(QFocusEvent* e) {
  const auto reason = e->reason();
  focused_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::OtherFocusReason;
  update();
  QWidget::focusInEvent(e);
}

void UIKitButtonTypeIcon::focusOutEvent(QFocusEvent* e) {
  focused_ = false;
  update();
  QWidget::focusOutEvent(e);
}

// ---- toggle row ----

UIKitButtonTypeToggle::UIKitButtonTypeToggle(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  osFollowTheme(this);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);  // focusable, but no key activates the row
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(16, 16, 16, 16);
  h->setSpacing(0);
  if (!config_.label.isEmpty()) {
    auto* label = osMakeLabel(config_.label, UIKitTheme::osButton(), UIKitColor::getTextColor(this));
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setMaximumHeight(qCeil(UIKitTheme::osButton().lineHeightPx() * 4));  // at most 4 lines
    h->addWidget(label, 1);
    h->addSpacing(16);
    indicator_ = new ToggleIndicator(this, this);
    h->addWidget(indicator_, 0, Qt::AlignVCenter);
  } else if (config_.child) {
    config_.child->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(config_.child, 1);
  }
  setAccessibleName(config_.label);
}

QRgb UIKitButtonTypeToggle::outlineColor() const {
  if (pressed_) return UIKitColor::getTextColor(this);
  if (config_.selected) return kSelectedOrange;
  return UIKitColor::getWebBorderColor(this);
}

QRgb UIKitButtonTypeToggle::indicatorColor() const {
  if (pressed_) return UIKitColor::getTextColor(this);
  return config_.selected ? kSelectedOrange : UIKitColor::getWebBorderColor(this);
}

void UIKitButtonTypeToggle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double r = box.height() / 2;  // a pill
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor::fromRgba(outlineColor()), 1));
  p.drawRoundedRect(box, r, r);
}

void UIKitButtonTypeToggle::setPressed(bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  update();
  if (indicator_) indicator_->update();
}

void UIKitButtonTypeToggle::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  setPressed(true);
  e->accept();
}

void UIKitButtonTypeToggle::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(e);
  if (rect().contains(e->position().toPoint())) osCallSafely(config_.action);
  setPressed(false);
}

}  // namespace ostrel_ui_kit

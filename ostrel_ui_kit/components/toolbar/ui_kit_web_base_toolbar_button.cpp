#include "ostrel_ui_kit/components/toolbar/ui_kit_web_base_toolbar_button.h"

#include <QEasingCurve>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

UIKitWebBaseToolbarButton::UIKitWebBaseToolbarButton(Options options, QWidget* content, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setAttribute(Qt::WA_Hover);
  connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this, [this] {
    rebuild();
    update();
  });
  animation_ = new QVariantAnimation(this);
  animation_->setEasingCurve(QEasingCurve::Linear);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    value_ = v.toDouble();
    placeContent();
  });
  holdDelay_ = new QTimer(this);
  holdDelay_->setSingleShot(true);
  holdRepeat_ = new QTimer(this);
  connect(holdDelay_, &QTimer::timeout, this, [this] {
    held_ = true;
    osCallSafely(options_.holdAction);
    holdRepeat_->start(std::max(1, options_.holdRepeatMs));
  });
  connect(holdRepeat_, &QTimer::timeout, this, [this] {
    if (!options_.holdAction) return stopHold();
    osCallSafely(options_.holdAction);
  });
  setContent(content);
  apply();
}

UIKitWebBaseToolbarButton::~UIKitWebBaseToolbarButton() { delete tooltip_.data(); }

void UIKitWebBaseToolbarButton::setOptions(Options options) {
  options_ = std::move(options);
  apply();
}

void UIKitWebBaseToolbarButton::setContent(QWidget* content) {
  if (!osAdoptContent(this, content_, content)) return;
  updateGeometry();
  placeContent();
}

void UIKitWebBaseToolbarButton::apply() {
  const bool enabled = isEnabledButton();
  setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
  if (enabled) setCursor(Qt::PointingHandCursor);
  else unsetCursor();
  if (!enabled) {
    if (hasFocus()) clearFocus();
    focusHighlight_ = false;
    pressed_ = false;
    stopHold();
  }
  if (options_.width > 0) {
    setFixedWidth(qRound(options_.width));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  } else {
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  setFixedHeight(qRound(options_.height));
  delete tooltip_.data();
  if (!options_.tooltip.isEmpty()) {
    tooltip_ = UIKitTooltip::attach(this, {.message = options_.tooltip, .preferBelow = true, .waitMs = 400,
                                           .verticalOffset = 32});
  }
  setAccessibleName(options_.tooltip);
  updateGeometry();
  placeContent();
  update();
}

QSize UIKitWebBaseToolbarButton::sizeHint() const {
  const int w = options_.width > 0 ? qRound(options_.width) : (content_ ? content_->sizeHint().width() : 0);
  return QSize(w, qRound(options_.height));
}

QRgb UIKitWebBaseToolbarButton::currentFill() const {
  if (pressed_) return options_.pressedFill;
  if (hovered_) return options_.hoverFill;
  return options_.idleFill;
}

double UIKitWebBaseToolbarButton::contentOffset() const {
  if (!options_.pressOffset || OsMotion::reduced()) return 0;
  static const QEasingCurve curve = osEaseInOut();
  return -2.0 + 2.0 * curve.valueForProgress(std::clamp(value_, 0.0, 1.0));
}

void UIKitWebBaseToolbarButton::placeContent() {
  if (!content_) return;
  content_->setGeometry(QRectF(0, kTopInset + contentOffset(), width(), height() - kTopInset).toAlignedRect());
}

void UIKitWebBaseToolbarButton::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ParentChange) rebuild();
  QWidget::changeEvent(e);
}

void UIKitWebBaseToolbarButton::resizeEvent(QResizeEvent*) { placeContent(); }

void UIKitWebBaseToolbarButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double r = std::min(options_.radius, std::min(width(), height()) / 2.0);
  const QRgb fill = currentFill();
  if (qAlpha(fill) > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fill));
    p.drawRoundedRect(QRectF(rect()), r, r);
  }
  if (focusHighlight_) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(UIKitColor::getPrimary1(this)), 2));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), r, r);
  }
}

void UIKitWebBaseToolbarButton::animateTo(double target, std::function<void()> then) {
  animation_->stop();
  disconnect(animation_, &QVariantAnimation::finished, this, nullptr);
  const int half = std::max(0, options_.pressDurationMs / 2);
  const int ms = static_cast<int>(std::round(half * std::abs(target - value_)));
  if (ms <= 0 || OsMotion::reduced() || !options_.pressOffset) {
    value_ = target;
    placeContent();
    if (then) then();
    return;
  }
  if (then) connect(animation_, &QVariantAnimation::finished, this, [then] { then(); });
  animation_->setStartValue(value_);
  animation_->setEndValue(target);
  animation_->setDuration(ms);
  animation_->start();
}

void UIKitWebBaseToolbarButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !isEnabledButton()) return QWidget::mousePressEvent(e);
  pressed_ = true;
  held_ = false;
  update();
  animateTo(1.0);
  if (options_.holdAction) holdDelay_->start(std::max(0, options_.holdDelayMs));
  e->accept();
}

void UIKitWebBaseToolbarButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(e);
  pressed_ = false;
  const bool wasHeld = held_;
  stopHold();
  update();
  const bool inside = rect().contains(e->position().toPoint());
  // A press that already repeated its hold action is not also a tap.
  if (!inside || wasHeld || !options_.action) {
    animateTo(0.0);
    return;
  }
  const auto action = options_.action;
  QPointer<UIKitWebBaseToolbarButton> self(this);
  const auto finish = [self, action] {
    if (!self) return;
    self->animateTo(0.0);
    if (self->isVisible() && self->options_.action) osCallSafely(action);
  };
  if (animation_->state() == QAbstractAnimation::Running) {
    connect(animation_, &QVariantAnimation::finished, this, finish, Qt::SingleShotConnection);
  } else {
    finish();
  }
}

void UIKitWebBaseToolbarButton::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (isEnabledButton() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
    if (!e->isAutoRepeat()) osCallSafely(options_.action ? options_.action : options_.holdAction);
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void UIKitWebBaseToolbarButton::setHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  update();
  if (options_.onHover) osCallSafely([&] { options_.onHover(hovered); });
}

void UIKitWebBaseToolbarButton::enterEvent(QEnterEvent* e) {
  if (isEnabledButton()) setHovered(true);
  QWidget::enterEvent(e);
}

void UIKitWebBaseToolbarButton::leaveEvent(QEvent* e) {
  setHovered(false);
  QWidget::leaveEvent(e);
}

void UIKitWebBaseToolbarButton::focusInEvent(QFocusEvent* e) {
  const auto reason = e->reason();
  focusHighlight_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                    reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
  update();
  QWidget::focusInEvent(e);
}

void UIKitWebBaseToolbarButton::focusOutEvent(QFocusEvent* e) {
  focusHighlight_ = false;
  update();
  QWidget::focusOutEvent(e);
}

void UIKitWebBaseToolbarButton::stopHold() {
  holdDelay_->stop();
  holdRepeat_->stop();
}

void UIKitWebBaseToolbarButton::hideEvent(QHideEvent* e) {
  animation_->stop();
  stopHold();
  pressed_ = false;
  hovered_ = false;
  value_ = 0;
  placeContent();
  QWidget::hideEvent(e);
}

}  // namespace ostrel_ui_kit

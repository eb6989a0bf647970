#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"

#include <QEasingCurve>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_route.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
UIKitPushButton::UIKitPushButton(const Options& options, QWidget* parent)
    : QWidget(parent), options_(options) {
  setAttribute(Qt::WA_Hover, false);
  osFollowTheme(this);
  rebuildAnimation();
  updateInteractivity();
}

UIKitPushButton::~UIKitPushButton() = default;

void UIKitPushButton::setOptions(const Options& options) {
  const bool durationChanged = options.pressDurationMs != options_.pressDurationMs;
  options_ = options;
  if (durationChanged) rebuildAnimation();
  updateGeometry();
  placeContent();
  update();
}

void UIKitPushButton::setAction(std::function<void()> action) {
  action_ = std::move(action);
  updateInteractivity();
  update();
}

void UIKitPushButton::setContent(QWidget* content) {
  if (!osAdoptContent(this, content_, content)) return;
  updateGeometry();
  placeContent();
}

void UIKitPushButton::rebuildAnimation() {
  // A new duration keeps the current press state: the new animation starts where the old stood.
  const double current = value_;
  if (animation_) {
    animation_->stop();
    animation_->deleteLater();
  }
  animation_ = new QVariantAnimation(this);
  animation_->setEasingCurve(QEasingCurve::Linear);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { setValue(v.toDouble()); });
  connect(animation_, &QVariantAnimation::finished, this, [this] {
    if (tapPending_ && value_ >= 1.0) finishTap();
  });
  value_ = current;
}

void UIKitPushButton::animateTo(double target) {
  animation_->stop();
  const int half = std::max(0, options_.pressDurationMs / 2);
  const int ms = static_cast<int>(std::round(half * std::abs(target - value_)));
  if (ms <= 0 || OsMotion::reduced()) {
    setValue(target);
    if (target >= 1.0 && tapPending_) finishTap();
    return;
  }
  animation_->setStartValue(value_);
  animation_->setEndValue(target);
  animation_->setDuration(ms);
  animation_->start();
}

void UIKitPushButton::setValue(double v) {
  if (v == value_) return;
  value_ = v;
  placeContent();
  update();
}

double UIKitPushButton::faceOffset() const {
  if (!options_.pressOffset) return 0;
  static const QEasingCurve curve = osEaseInOut();
  return -4.0 + 4.0 * curve.valueForProgress(std::clamp(value_, 0.0, 1.0));
}

QRectF UIKitPushButton::faceRect() const {
  return QRectF(0, kRise + faceOffset(), width(), height() - kRise);
}

double UIKitPushButton::horizontalPadding() const {
  if (!options_.contentSizing) return 0;
  return options_.radius == 9999 ? options_.height / 4 : options_.radius;
}

double UIKitPushButton::verticalPadding() const {
  return options_.contentSizing && options_.growVertically ? 8 : 0;
}

QSize UIKitPushButton::sizeHint() const {
  const auto finiteOr0 = [](double v) { return std::isfinite(v) ? v : 0.0; };
  if (!options_.contentSizing) {
    return QSize(qRound(finiteOr0(options_.width)), qRound(options_.height) + kRise);
  }
  const QSize inner = content_ ? content_->sizeHint().expandedTo(QSize(0, 0)) : QSize(0, 0);
  const double w = std::max(finiteOr0(options_.width), inner.width() + 2 * horizontalPadding());
  double h = options_.height;
  if (options_.growVertically) h = std::max(h, inner.height() + 2 * verticalPadding());
  return QSize(qCeil(w), qCeil(h) + kRise);
}

void UIKitPushButton::placeContent() {
  if (!content_) return;
  const QRectF face = faceRect();
  const double hp = horizontalPadding(), vp = verticalPadding();
  content_->setGeometry(face.adjusted(hp, vp, -hp, -vp).toAlignedRect());
}

void UIKitPushButton::resizeEvent(QResizeEvent*) { placeContent(); }

void UIKitPushButton::updateInteractivity() {
  const bool enabled = hasAction();
  setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
  setCursor(enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
  if (!enabled && hasFocus()) clearFocus();
  if (!enabled) focusHighlight_ = false;
}

QRgb UIKitPushButton::focusColor() const {
  const OstrelTokens tokens = OstrelTokenTheme::of(this);
  const QRgb behind = osAlphaBlend(options_.fillColor, UIKitColor::getAppCanvasColor(this));
  if (osContrastRatio(tokens.brand, behind) >= 3.0) return tokens.brand;
  if (osContrastRatio(tokens.brandText, behind) >= 3.0) return tokens.brandText;
  return osContrastRatio(0xFFFFFFFF, behind) >= osContrastRatio(0xFF000000, behind) ? 0xFFFFFFFF
                                                                                    : 0xFF000000;
}

QRgb UIKitPushButton::outlineColor() const {
  if (focusHighlight_) return focusColor();
  if (!options_.bordered) return 0;
  return options_.borderColor.value_or(options_.fillColor);
}

void UIKitPushButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double r = std::min(options_.radius, (height() - kRise) / 2.0);
  const QRectF box(0, kRise, width(), height() - kRise);
  if (qAlpha(options_.baseColor) > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(options_.baseColor));
    p.drawRoundedRect(box, r, r);
  }
  if (focusHighlight_ && hasAction()) p.setOpacity(0.9);
  const QRectF face = faceRect();
  QPainterPath clip;
  clip.addRoundedRect(face, r, r);
  p.setClipPath(clip);
  QRectF fillRect = face;
  if (qAlpha(options_.fillColor) > 0) {
    if (qAlpha(options_.baseColor) > 0) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor::fromRgba(options_.baseColor));
      p.drawRoundedRect(face, r, r);
    }
    fillRect = face.adjusted(1, 1, -1, -1);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(options_.fillColor));
  p.drawRoundedRect(fillRect, r, r);
  const QRgb outline = outlineColor();
  if (qAlpha(outline) > 0) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(outline), 1));
    p.drawRoundedRect(fillRect.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
  }
  if (options_.progress) {
    const double v = std::isfinite(*options_.progress) ? std::clamp(*options_.progress, 0.0, 1.0) : 0.0;
    p.fillRect(QRectF(face.left(), face.top(), face.width() * v, face.height()),
               QColor::fromRgba(0x66141821));
  }
}

void UIKitPushButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !hasAction()) {
    QWidget::mousePressEvent(e);
    return;
  }
  pressing_ = true;
  tapPending_ = false;
  animateTo(1.0);
  e->accept();
}

void UIKitPushButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressing_) {
    QWidget::mouseReleaseEvent(e);
    return;
  }
  pressing_ = false;
  if (!rect().contains(e->position().toPoint()) || !hasAction()) {
    // A cancelled tap: back to rest at once, nothing runs.
    tapPending_ = false;
    animation_->stop();
    setValue(0);
    return;
  }
  tapAction_ = action_;
  tapRoute_ = osRouteOf(this);
  tapHadRoute_ = !tapRoute_.isNull();
  tapPending_ = true;
  if (animation_->state() != QAbstractAnimation::Running && value_ >= 1.0) finishTap();
}

void UIKitPushButton::finishTap() {
  tapPending_ = false;
  const auto action = std::move(tapAction_);
  tapAction_ = nullptr;
  animateTo(0.0);
  // The action of the tap runs only while the button still has one and its route is current.
  if (hasAction() && action && osRouteIsCurrent(tapRoute_, tapHadRoute_)) runAction(action);
}

void UIKitPushButton::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (hasAction() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
    if (!e->isAutoRepeat()) {
      animateTo(0.0);
      runAction(action_);
    }
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void UIKitPushButton::runAction(const std::function<void()>& action) { osCallSafely(action); }

void UIKitPushButton::focusInEvent(QFocusEvent* e) {
  const auto reason = e->reason();
  focusHighlight_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                    reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
  update();
  QWidget::focusInEvent(e);
}

void UIKitPushButton::focusOutEvent(QFocusEvent* e) {
  focusHighlight_ = false;
  update();
  QWidget::focusOutEvent(e);
}

void UIKitPushButton::hideEvent(QHideEvent* e) {
  // Nothing animates while hidden.
  animation_->stop();
  pressing_ = false;
  tapPending_ = false;
  value_ = 0;
  placeContent();
  QWidget::hideEvent(e);
}

bool UIKitPushButton::event(QEvent* e) {
  if (e->type() == QEvent::LayoutRequest) {
    updateGeometry();
    placeContent();
  }
  return QWidget::event(e);
}

}  // namespace ostrel_ui_kit

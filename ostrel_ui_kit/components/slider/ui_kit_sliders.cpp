#include "ostrel_ui_kit/components/slider/ui_kit_sliders.h"

#include <QEasingCurve>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr double kOverlayRadius = 16;

double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

}  // namespace

// ---- video timeline slider ----

UIKitVideoTimelineSlider::UIKitVideoTimelineSlider(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::NoFocus);
  setMinimumHeight(32);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(150);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    t_ = v.toDouble();
    update();
  });
  osFollowTheme(this);
}

UIKitVideoTimelineSlider::~UIKitVideoTimelineSlider() {
  if (bubble_) delete bubble_.data();  // it lives in the window, not under this widget
}

void UIKitVideoTimelineSlider::setProgress(double progress) {
  if (progress == config_.progress) return;
  config_.progress = progress;
  update();
}

double UIKitVideoTimelineSlider::shownProgress() const { return clamp01(config_.progress); }

double UIKitVideoTimelineSlider::progressFromLocalX(double x, double width) {
  if (!(width - 2 * kOverlayRadius > 0)) return 0;
  return clamp01((x - kOverlayRadius) / (width - 2 * kOverlayRadius));
}

QString UIKitVideoTimelineSlider::formatDuration(std::chrono::milliseconds duration) {
  using namespace std::chrono;
  const long long totalSeconds = duration_cast<seconds>(duration).count();
  const long long h = totalSeconds / 3600, totalMinutes = totalSeconds / 60;
  const long long m = totalMinutes - 60 * h, s = totalSeconds - 60 * totalMinutes;
  const QString ss = QString::number(s).rightJustified(2, '0');
  if (h == 0) return QStringLiteral("%1:%2").arg(m).arg(ss);
  return QStringLiteral("%1:%2:%3").arg(h).arg(QString::number(m).rightJustified(2, '0'), ss);
}

double UIKitVideoTimelineSlider::trackHeight() const {
  return 4 + 2 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t_);
}

double UIKitVideoTimelineSlider::thumbRadius() const {
  if (dragging_) return 10;
  return 6 + 2 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t_);
}

QRgb UIKitVideoTimelineSlider::overlayColor() const {
  const QRgb brand = OstrelTokenTheme::of(this).brand;
  return (hovering_ || dragging_) ? osWithAlpha(brand, 0.2) : (brand & 0x00FFFFFFu);
}

QString UIKitVideoTimelineSlider::bubbleText() const {
  if (!config_.totalDuration || !hoverFraction_) return {};
  const double ms = std::round(static_cast<double>(config_.totalDuration->count()) * *hoverFraction_);
  return formatDuration(std::chrono::milliseconds(static_cast<long long>(ms)));
}

void UIKitVideoTimelineSlider::runAnimation() {
  const bool forward = hovering_ || dragging_;
  const double target = forward ? 1.0 : 0.0;
  if (OsMotion::reduced() || !isVisible()) {
    animation_->stop();
    t_ = target;
    update();
    return;
  }
  animation_->stop();
  animation_->setStartValue(t_);
  animation_->setEndValue(target);
  animation_->setDuration(static_cast<int>(150 * std::abs(target - t_)));
  animation_->start();
}

void UIKitVideoTimelineSlider::handleHoverChange(bool hovering) {
  hovering_ = hovering;
  if (!hovering) hoverFraction_.reset();
  runAnimation();
  updateBubble();
}

void UIKitVideoTimelineSlider::updateBubble() {
  const QString text = hovering_ ? bubbleText() : QString();
  QWidget* window = this->window();
  if (text.isEmpty() || !window || window == this) {
    if (bubble_) delete bubble_.data();
    return;
  }
  if (!bubble_) {
    auto* label = new QLabel(window);
    label->setObjectName("timeline-time-bubble");
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = UIKitTheme::osBodySmall().toFont();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel { background: rgba(103,107,115,230); color: white;"
                                        " border-radius: 14px; padding: 6px 10px; }"));
    bubble_ = label;
  }
  auto* label = static_cast<QLabel*>(bubble_.data());
  label->setText(text);
  label->adjustSize();
  const double x = kOverlayRadius + (width() - 2 * kOverlayRadius) * *hoverFraction_;
  const QPoint anchor = mapTo(window, QPoint(qRound(x), height() - 28));
  label->move(anchor.x() - label->width() / 2, anchor.y() - label->height());
  label->show();
  label->raise();
}

void UIKitVideoTimelineSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRgb active = OstrelTokenTheme::of(this).brand;
  const double left = kOverlayRadius, usable = std::max(0.0, width() - 2 * kOverlayRadius);
  const double cy = height() / 2.0, th = trackHeight();
  const double thumbX = left + usable * shownProgress();
  // Square ends, filled from the left whatever the text direction.
  p.fillRect(QRectF(left, cy - th / 2, usable, th), QColor::fromRgba(UIKitColor::getBorder1(this)));
  p.fillRect(QRectF(left, cy - th / 2, thumbX - left, th), QColor::fromRgba(active));
  p.setPen(Qt::NoPen);
  if (qAlpha(overlayColor()) > 0) {
    p.setBrush(QColor::fromRgba(overlayColor()));
    p.drawEllipse(QPointF(thumbX, cy), kOverlayRadius, kOverlayRadius);
  }
  const double r = thumbRadius();
  p.setBrush(QColor(0, 0, 0, 50));  // a soft elevation under the thumb
  p.drawEllipse(QPointF(thumbX, cy + (dragging_ ? 2 : 1)), r, r);
  p.setBrush(QColor::fromRgba(active));
  p.drawEllipse(QPointF(thumbX, cy), r, r);
}

void UIKitVideoTimelineSlider::enterEvent(QEnterEvent* e) {
  handleHoverChange(true);
  QWidget::enterEvent(e);
}

void UIKitVideoTimelineSlider::leaveEvent(QEvent* e) {
  handleHoverChange(false);
  QWidget::leaveEvent(e);
}

void UIKitVideoTimelineSlider::mouseMoveEvent(QMouseEvent* e) {
  const double x = e->position().x();
  if (hovering_ || rect().contains(e->position().toPoint())) {
    hoverFraction_ = progressFromLocalX(x, width());
    if (!hovering_ && !dragging_) handleHoverChange(true);
    updateBubble();
  }
  if (dragging_) {
    lastDragValue_ = progressFromLocalX(x, width());
    if (config_.onChanged) osCallSafely([&] { config_.onChanged(lastDragValue_); });
  }
}

void UIKitVideoTimelineSlider::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragging_ = true;
  runAnimation();
  osCallSafely(config_.onChangeStart);
  lastDragValue_ = progressFromLocalX(e->position().x(), width());
  if (config_.onChanged) osCallSafely([&] { config_.onChanged(lastDragValue_); });
}

void UIKitVideoTimelineSlider::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  // The pointer may have left while dragging; it decides whether the look stays enlarged.
  hovering_ = rect().contains(e->position().toPoint());
  if (!hovering_) hoverFraction_.reset();
  runAnimation();
  updateBubble();
  update();
  if (config_.onChangeEnd) osCallSafely([&] { config_.onChangeEnd(lastDragValue_); });
}

void UIKitVideoTimelineSlider::hideEvent(QHideEvent* e) {
  animation_->stop();
  hovering_ = dragging_ = false;
  hoverFraction_.reset();
  t_ = 0;
  updateBubble();
  QWidget::hideEvent(e);
}

// ---- buttoned range slider ----

ButtonedRangeSlider::ButtonedRangeSlider(double value, std::function<void(double)> onChanged, double minimum,
                                         double maximum, int step, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)), value_(value), min_(minimum), max_(maximum), step_(step) {
  // A bad range or step would divide by zero; such a slider has no positions to move to.
  const bool sound = std::isfinite(min_) && std::isfinite(max_) && max_ > min_ && step_ > 0;
  if (!sound) {
    if (!(max_ >= min_)) max_ = min_;
    if (step_ < 0) step_ = 0;
  }
  divisions_ = sound ? std::max(1, static_cast<int>(std::lround((max_ - min_) / step_))) : 0;
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(4);
  const auto button = [this](const char* icon, void (ButtonedRangeSlider::*slot)()) {
    return new UIKitButton({.style = UIKitButtonStyle::ghost,
                            .size = UIKitButtonSize::xs,
                            .icon = UIKitIconFromString::get(QString::fromLatin1(icon)),
                            .action = [this, slot] { (this->*slot)(); }});
  };
  h->addWidget(button("lightMinus", &ButtonedRangeSlider::decrease), 0, Qt::AlignVCenter);
  slider_ = new QSlider(Qt::Horizontal);
  slider_->setRange(0, divisions_);
  slider_->setFocusPolicy(Qt::NoFocus);
  slider_->setStyleSheet(
      QStringLiteral("QSlider::groove:horizontal { height: 4px; background: #9C9FA6; border-radius: 2px; }"
                     "QSlider::sub-page:horizontal { background: %1; border-radius: 2px; }"
                     "QSlider::handle:horizontal { background: %1; width: 16px; margin: -6px 0; border-radius: 8px; }")
          .arg(QColor::fromRgba(UIKitColor::getServiceReadyColor(this)).name()));
  h->addWidget(slider_, 1, Qt::AlignVCenter);
  h->addWidget(button("lightPlus", &ButtonedRangeSlider::increase), 0, Qt::AlignVCenter);
  setValue(value);
  connect(slider_, &QSlider::valueChanged, this, [this](int position) {
    if (divisions_ == 0) return;
    const double v = min_ + (max_ - min_) * position / divisions_;
    if (v != value_) report(v);
  });
}

void ButtonedRangeSlider::setValue(double value) {
  value_ = value;
  if (divisions_ == 0) return;
  const double f = std::isnan(value) ? 0 : std::clamp((value - min_) / (max_ - min_), 0.0, 1.0);
  const QSignalBlocker block(slider_);
  slider_->setValue(static_cast<int>(std::lround(f * divisions_)));
}

void ButtonedRangeSlider::report(double value) {
  if (onChanged_) osCallSafely([&] { onChanged_(value); });
}

void ButtonedRangeSlider::increase() { report(std::min(value_ + step_, max_)); }

void ButtonedRangeSlider::decrease() { report(std::max(value_ - step_, min_)); }

}  // namespace ostrel_ui_kit

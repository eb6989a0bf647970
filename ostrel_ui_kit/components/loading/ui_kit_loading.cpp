#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"

#include <QEasingCurve>
#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
// ---------------------------------------------------------------- spinner

UIKitLoadingIndicator::UIKitLoadingIndicator(double size, std::optional<QRgb> color, double strokeWidth,
                                             std::optional<QString> semanticsLabel, QWidget* parent)
    : QWidget(parent), size_(size), strokeWidth_(strokeWidth), color_(color) {
  setFixedSize(qCeil(size), qCeil(size));
  osFollowTheme(this);
  spin_ = new QVariantAnimation(this);
  spin_->setStartValue(0.0);
  spin_->setEndValue(1.0);
  spin_->setDuration(1400);
  spin_->setLoopCount(-1);
  connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    phase_ = v.toDouble();
    update();
  });
  connect(&OsMotion::instance(), &OsMotion::changed, this, [this] { sync(); });
  setAccessibleName(semanticsLabel.value_or(OsMotion::reduced() ? QStringLiteral("Loading") : QString()));
}

QRgb UIKitLoadingIndicator::color() const { return color_.value_or(OstrelTokenTheme::of(this).brand); }
QRgb UIKitLoadingIndicator::trackColor() const { return OstrelTokenTheme::of(this).border; }
bool UIKitLoadingIndicator::isSpinning() const { return spin_->state() == QAbstractAnimation::Running; }
QSize UIKitLoadingIndicator::sizeHint() const { return QSize(qCeil(size_), qCeil(size_)); }

void UIKitLoadingIndicator::sync() {
  const bool run = isVisible() && !OsMotion::reduced();
  if (run && !isSpinning()) spin_->start();
  if (!run && isSpinning()) spin_->stop();
  update();
}

void UIKitLoadingIndicator::showEvent(QShowEvent*) { sync(); }
void UIKitLoadingIndicator::hideEvent(QHideEvent*) { spin_->stop(); }

void UIKitLoadingIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double inset = strokeWidth_ / 2;
  const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  p.setPen(QPen(QColor::fromRgba(trackColor()), strokeWidth_));
  p.drawEllipse(r);
  QPen pen(QColor::fromRgba(color()), strokeWidth_, Qt::SolidLine, Qt::FlatCap);
  p.setPen(pen);
  if (OsMotion::reduced()) {
    p.drawArc(r, 90 * 16, -qRound(kStillValue * 360 * 16));
    return;
  }
  // An arc that grows and shrinks while the whole turns.
  const double grow = 0.5 - 0.5 * std::cos(phase_ * 2 * M_PI);
  const double span = 20 + 250 * grow;
  const double start = 90 - phase_ * 720;
  p.drawArc(r, qRound(start * 16), -qRound(span * 16));
}

// ---------------------------------------------------------------- determinate bar

UIKitDeterminateProgress::UIKitDeterminateProgress(double value, std::optional<QRgb> color,
                                                   std::optional<QRgb> backgroundColor, double minHeight,
                                                   QWidget* parent)
    : QWidget(parent), value_(value), color_(color), background_(backgroundColor), minHeight_(minHeight) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(qCeil(minHeight));
  osFollowTheme(this);
}

void UIKitDeterminateProgress::setValue(double value) {
  if (value == value_) return;
  value_ = value;
  update();
}

double UIKitDeterminateProgress::shownValue() const {
  if (!std::isfinite(value_)) return 0;
  return std::clamp(value_, 0.0, 1.0);
}

QRgb UIKitDeterminateProgress::color() const { return color_.value_or(OstrelTokenTheme::of(this).brand); }
QRgb UIKitDeterminateProgress::trackColor() const {
  return background_.value_or(OstrelTokenTheme::of(this).border);
}
QSize UIKitDeterminateProgress::sizeHint() const { return QSize(120, qCeil(minHeight_)); }

void UIKitDeterminateProgress::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  const double r = std::min(999.0, height() / 2.0);
  clip.addRoundedRect(QRectF(rect()), r, r);
  p.setClipPath(clip);
  p.fillRect(rect(), QColor::fromRgba(trackColor()));
  p.fillRect(QRectF(0, 0, width() * shownValue(), height()), QColor::fromRgba(color()));
}

// ---------------------------------------------------------------- loading mark

UIKitLoadingMark::UIKitLoadingMark(double size, const QString& semanticsLabel, QWidget* parent)
    : QWidget(parent), size_(size) {
  setObjectName("ostrel-loading-mark-image");
  setFixedSize(qCeil(size), qCeil(size));
  setAccessibleName(semanticsLabel);
  osFollowTheme(this);
  pulse_ = new QVariantAnimation(this);
  pulse_->setDuration(3200);  // 1600 ms up, 1600 ms down
  pulse_->setLoopCount(-1);
  pulse_->setStartValue(0.0);
  pulse_->setEndValue(1.0);
  connect(pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    static const QEasingCurve curve = osEaseInOut();
    const double t = v.toDouble();
    const double leg = t < 0.5 ? t * 2 : (1 - t) * 2;
    opacity_ = 0.45 + 0.55 * curve.valueForProgress(leg);
    update();
  });
  connect(&OsMotion::instance(), &OsMotion::changed, this, [this] { sync(); });
}

bool UIKitLoadingMark::isPulsing() const { return pulse_->state() == QAbstractAnimation::Running; }
QSize UIKitLoadingMark::sizeHint() const { return QSize(qCeil(size_), qCeil(size_)); }

void UIKitLoadingMark::sync() {
  const bool run = isVisible() && !OsMotion::reduced();
  if (run && !isPulsing()) {
    opacity_ = 0.45;
    pulse_->start();
  } else if (!run) {
    pulse_->stop();
    opacity_ = 1.0;  // still and fully opaque
  }
  update();
}

void UIKitLoadingMark::showEvent(QShowEvent*) { sync(); }
void UIKitLoadingMark::hideEvent(QHideEvent*) { pulse_->stop(); }

void UIKitLoadingMark::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setOpacity(opacity_);
  const QImage mark = getUIKitShape(QStringLiteral("assets/marks/logomarkBlack.svg"),
                                    OstrelTokenTheme::of(this).textPrimary, size_, devicePixelRatioF());
  const QSizeF s = QSizeF(mark.size()) / mark.devicePixelRatio();
  p.drawImage(QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s), mark);
}

// ---------------------------------------------------------------- shimmer driver

UIKitShimmerController::UIKitShimmerController(QWidget* parent) : QWidget(parent) {
  setObjectName("UIKitShimmerController");
  connect(&OsMotion::instance(), &OsMotion::changed, this, [this] {
    syncAnimation();
    Q_EMIT shimmerChanged();
  });
  connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this,
          [this] { Q_EMIT shimmerChanged(); });
}

UIKitShimmerController::~UIKitShimmerController() {
  for (auto* placeholder : findChildren<UIKitShimmerLoading*>()) placeholder->forgetShimmer();
}

UIKitShimmerController* UIKitShimmerController::of(const QWidget* widget) {
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* c = qobject_cast<UIKitShimmerController*>(w)) return c;
  }
  return nullptr;
}

void UIKitShimmerController::subscribeOnAnimation() {
  ++subscribers_;
  syncAnimation();
}

void UIKitShimmerController::unSubscribeFromAnimation() {
  subscribers_ = std::max(0, subscribers_ - 1);
  syncAnimation();
}

bool UIKitShimmerController::isSweeping() const { return sweep_ != nullptr; }

void UIKitShimmerController::syncAnimation() {
  const bool run = subscribers_ >= 1 && !OsMotion::reduced();
  if (run && !sweep_) {
    sweep_ = new QVariantAnimation(this);
    sweep_->setStartValue(-0.5);
    sweep_->setEndValue(1.5);
    sweep_->setDuration(1000);
    sweep_->setLoopCount(-1);
    connect(sweep_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      slide_ = v.toDouble();
      Q_EMIT shimmerChanged();
    });
    sweep_->start();
    sweep_->setCurrentTime(250);  // the first cycle starts from 0
  } else if (!run && sweep_) {
    sweep_->stop();
    delete sweep_;
    sweep_ = nullptr;
    slide_ = 0;
    Q_EMIT shimmerChanged();  // placeholders repaint with the still gradient
  }
}

QLinearGradient UIKitShimmerController::gradient() const {
  const double w = width();
  const double shift = sweep_ ? w * slide_ : 0;
  QLinearGradient g(QPointF(shift, height() / 2.0), QPointF(w + shift, height() / 2.0));
  g.setSpread(QGradient::PadSpread);
  const bool dark = UIKitTheme::isDarkMode(this);
  const QColor edge = QColor::fromRgba(dark ? 0xFF292C33 : 0xFFE6E8ED);
  const QColor mid = QColor::fromRgba(dark ? 0xFF41454D : 0xFFF7F9FC);
  g.setColorAt(0.1, edge);
  g.setColorAt(0.3, mid);
  g.setColorAt(0.4, edge);
  return g;
}

void UIKitShimmerController::changeEvent(QEvent* e) {
  if (e->type() == QEvent::PaletteChange) Q_EMIT shimmerChanged();
  QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- placeholder

UIKitShimmerLoading::UIKitShimmerLoading(QWidget* content, bool isLoading, QWidget* parent)
    : QWidget(parent), content_(content) {
  if (content_) content_->setParent(this);
  setLoading(isLoading);
}

UIKitShimmerLoading::~UIKitShimmerLoading() { detach(); }

QSize UIKitShimmerLoading::sizeHint() const { return content_ ? content_->sizeHint() : QSize(); }

void UIKitShimmerLoading::setLoading(bool loading) {
  if (loading == loading_ && (subscribed_ || !loading)) return;
  loading_ = loading;
  if (content_) {
    // While loading the content only lends its shape; it takes no input.
    content_->setAttribute(Qt::WA_TransparentForMouseEvents, loading);
    content_->setVisible(!loading);
  }
  shape_.reset();
  if (loading) {
    attach();
  } else {
    detach();
  }
  update();
}

void UIKitShimmerLoading::attach() {
  if (subscribed_) return;
  shimmer_ = UIKitShimmerController::of(this);
  if (!shimmer_) return;  // no driver yet: paints the still gradient, attaches when shown
  shimmer_->subscribeOnAnimation();
  connect(shimmer_, &UIKitShimmerController::shimmerChanged, this, [this] {
    if (loading_) update();
  });
  subscribed_ = true;
}

void UIKitShimmerLoading::detach() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (shimmer_) {
    disconnect(shimmer_, nullptr, this, nullptr);
    shimmer_->unSubscribeFromAnimation();
  }
  shimmer_.clear();
}

void UIKitShimmerLoading::forgetShimmer() {
  subscribed_ = false;
  shimmer_.clear();
}

void UIKitShimmerLoading::showEvent(QShowEvent*) {
  if (loading_) attach();
}

void UIKitShimmerLoading::resizeEvent(QResizeEvent*) {
  if (content_) content_->setGeometry(rect());
  shape_.reset();
}

void UIKitShimmerLoading::paintEvent(QPaintEvent*) {
  if (!loading_ || !content_) return;
  const double dpr = devicePixelRatioF();
  if (!shape_ || shape_->size() != size() * dpr) {
    shape_ = std::make_unique<QImage>(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    shape_->setDevicePixelRatio(dpr);
    shape_->fill(Qt::transparent);
    content_->render(shape_.get(), QPoint(), QRegion(), QWidget::DrawChildren);
  }
  QImage frame = *shape_;
  {
    QPainter fp(&frame);
    fp.setCompositionMode(QPainter::CompositionMode_SourceIn);
    if (shimmer_) {
      // The driver's whole box shifted into our coordinates: one continuous band on screen.
      const QPoint offset = mapTo(shimmer_.data(), QPoint(0, 0));
      fp.translate(-offset);
      fp.fillRect(QRect(offset, size()), shimmer_->gradient());
    } else {
      fp.fillRect(rect(), QColor::fromRgba(UIKitTheme::isDarkMode(this) ? 0xFF292C33 : 0xFFE6E8ED));
    }
  }
  QPainter p(this);
  p.drawImage(QPoint(0, 0), frame);
}

}  // namespace ostrel_ui_kit

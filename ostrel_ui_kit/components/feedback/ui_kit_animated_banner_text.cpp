#include "ostrel_ui_kit/components/feedback/ui_kit_animated_banner_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace ostrel_ui_kit {

UIKitAnimatedBannerText::UIKitAnimatedBannerText(const QString& text, const OsTextStyle& style, QRgb color,
                                                 int settleMs, QWidget* parent)
    : QWidget(parent), text_(text), style_(style), color_(color), settleMs_(settleMs) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFont(style_.toFont());
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  settle_ = new QTimer(this);
  settle_->setSingleShot(true);
  connect(settle_, &QTimer::timeout, this, [this] {
    const double over = overflow();
    if (over <= 0) return;
    sweep_->stop();
    sweep_->setStartValue(forward_ ? 0.0 : over);
    sweep_->setEndValue(forward_ ? over : 0.0);
    sweep_->setDuration(sweepMsFor(over));
    sweep_->start();
  });
  sweep_ = new QVariantAnimation(this);
  sweep_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(sweep_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    offset_ = v.toDouble();
    update();
  });
  connect(sweep_, &QVariantAnimation::finished, this, [this] {
    forward_ = !forward_;
    settle_->start(0);
  });
}

void UIKitAnimatedBannerText::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  updateGeometry();
  restart();
}

void UIKitAnimatedBannerText::setColor(QRgb color) {
  color_ = color;
  update();
}

double UIKitAnimatedBannerText::overflow() const {
  return std::max(0.0, QFontMetricsF(font()).horizontalAdvance(text_) - width());
}

bool UIKitAnimatedBannerText::isSweeping() const { return sweep_->state() == QAbstractAnimation::Running; }

int UIKitAnimatedBannerText::sweepMsFor(double overflow) {
  return static_cast<int>(std::clamp(overflow / 40.0, 2.0, 20.0) * 1000);
}

QSize UIKitAnimatedBannerText::sizeHint() const {
  const QFontMetricsF m(font());
  return QSize(static_cast<int>(std::ceil(m.horizontalAdvance(text_))), static_cast<int>(std::ceil(m.height())));
}

QSize UIKitAnimatedBannerText::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void UIKitAnimatedBannerText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(QColor::fromRgba(color_));
  const double over = overflow();
  const double x = over > 0 ? -std::min(offset_, over) : 0;
  p.drawText(QRectF(x, 0, width() + over, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

void UIKitAnimatedBannerText::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  restart();
}

void UIKitAnimatedBannerText::restart() {
  sweep_->stop();
  offset_ = 0;
  forward_ = true;
  if (overflow() > 0) {
    settle_->start(settleMs_);
  } else {
    settle_->stop();
  }
  update();
}

}  // namespace ostrel_ui_kit

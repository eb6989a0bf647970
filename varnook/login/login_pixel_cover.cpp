#include "varnook/login/login_pixel_cover.h"

#include <QApplication>
#include <QEasingCurve>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_login_colors.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace varnook::login {

namespace {

constexpr int kDecodeWidth = 1200;
constexpr double kPi = 3.14159265358979323846;

QColor withAlpha(QRgb color, double alpha) {
  QColor c = QColor::fromRgba(color);
  c.setAlpha(qRound(alpha * 255));
  return c;
}

double eased(double p) {
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return c;
  }();
  return curve.valueForProgress(p);
}

}  // namespace

PixelCoverFrame pixelCoverFrame(double t, int n, const LoginPixelCoverConfig& config) {
  PixelCoverFrame frame;
  frame.drift = (1 - std::cos(2 * kPi * t / config.driftPeriodSeconds)) / 2;
  if (n <= 0) return frame;
  const long long slot = static_cast<long long>(std::floor(t / config.secondsPerImage));
  frame.current = static_cast<int>(((slot % n) + n) % n);
  frame.next = (frame.current + 1) % n;
  const double within = std::fmod(t, config.secondsPerImage);
  const double start = config.secondsPerImage - config.transitionSeconds;
  const double p = std::clamp((within - start) / config.transitionSeconds, 0.0, 1.0);
  frame.wipe = eased(p);
  return frame;
}

QImage pixelTreatment(const QImage& picture, QRgb backdrop, QRgb ink, const LoginPixelCoverConfig& config) {
  if (picture.isNull()) return {};
  const int cell = std::max(1, static_cast<int>(config.shaderParam0));
  const int levels = std::max(1, config.shaderParam1);
  const QImage small = picture.scaled(std::max(1, picture.width() / cell), std::max(1, picture.height() / cell),
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32);
  QImage out(small.size(), QImage::Format_ARGB32);
  const QColor from = QColor::fromRgba(backdrop);
  const QColor to = QColor::fromRgba(ink);
  for (int y = 0; y < small.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(small.constScanLine(y));
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < small.width(); ++x) {
      const double light = qGray(in[x]) / 255.0;
      const double step = std::round(light * levels) / levels * config.shaderParam2 + config.shaderParam3;
      const double f = std::clamp(step, 0.0, 1.0);
      row[x] = qRgb(qRound(from.red() + (to.red() - from.red()) * f), qRound(from.green() + (to.green() - from.green()) * f),
                    qRound(from.blue() + (to.blue() - from.blue()) * f));
    }
  }
  // Drawn back at full size without smoothing, so the cells stay sharp.
  return out.scaled(small.width() * cell, small.height() * cell, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

const std::vector<QString>& loginCoverPictures() {
  static const std::vector<QString> pictures = {
      QStringLiteral("assets/images/login/apollo-kitchen.webp"), QStringLiteral("assets/images/login/robot-manipulation.webp"),
      QStringLiteral("assets/images/login/humanoid-locomotion.webp"), QStringLiteral("assets/images/login/home-robot.webp"),
      QStringLiteral("assets/images/login/factory-robot.webp")};
  return pictures;
}

LoginPixelCover::LoginPixelCover(std::vector<QString> images, LoginPixelCoverConfig config, QWidget* parent)
    : QWidget(parent), images_(std::move(images)), config_(config) {
  setObjectName(QStringLiteral("login-pixel-cover"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(QString());
  timer_.setInterval(33);
  connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  appActive_ = QGuiApplication::applicationState() == Qt::ApplicationActive ||
               QGuiApplication::platformName() == QLatin1String("offscreen");
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    appActive_ = state == Qt::ApplicationActive;
    syncMotion();
  });
  connect(&ostrel_ui_kit::OsMotion::instance(), &ostrel_ui_kit::OsMotion::changed, this, [this] { syncMotion(); });
  loadImages();
}

double LoginPixelCover::animationTime() const {
  return stoppedAt_ + (timer_.isActive() ? running_.elapsed() / 1000.0 : 0.0);
}

void LoginPixelCover::loadImages() {
  treated_.clear();
  const QRgb backdrop = ostrel_ui_kit::OstrelTokenTheme::of(this).brand;
  treatedFor_ = backdrop;
  for (const QString& name : images_) {
    // Asset names are looked up among the app's resources.
    const QString path = name.startsWith(QLatin1String("assets/")) ? QStringLiteral(":/varnook/") + name : name;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > kDecodeWidth) {
      reader.setScaledSize(QSize(kDecodeWidth, size.height() * kDecodeWidth / size.width()));
    }
    const QImage picture = reader.read();
    if (picture.isNull()) {
      ostrel_telemetry::debugPrint("Login editorial image unavailable: " + reader.errorString().toStdString());
      continue;
    }
    treated_.push_back(pixelTreatment(picture, backdrop, ostrel_ui_kit::UIKitLoginColors::heroForeground, config_));
  }
}

void LoginPixelCover::syncMotion() {
  const bool animate = !treated_.empty() && appActive_ && !ostrel_ui_kit::OsMotion::reduced() && isVisible();
  if (animate && !timer_.isActive()) {
    running_.start();
    timer_.start();
  } else if (!animate && timer_.isActive()) {
    stoppedAt_ += running_.elapsed() / 1000.0;
    timer_.stop();
  }
}

void LoginPixelCover::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  syncMotion();
}

void LoginPixelCover::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  syncMotion();
}

bool LoginPixelCover::event(QEvent* event) {
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
    if (ostrel_ui_kit::OstrelTokenTheme::of(this).brand != treatedFor_) loadImages();
  }
  return QWidget::event(event);
}

void LoginPixelCover::paintEvent(QPaintEvent*) {
  const double w = width();
  const double h = height();
  if (w <= 0 || h <= 0) return;
  QPainter painter(this);
  const QRgb backdrop = ostrel_ui_kit::OstrelTokenTheme::of(this).brand;
  painter.fillRect(rect(), QColor::fromRgba(backdrop));
  const int n = static_cast<int>(treated_.size());
  if (n > 0) {
    const PixelCoverFrame frame = pixelCoverFrame(animationTime(), n, config_);
    painter.save();
    painter.translate(w / 2, h / 2);
    const double scale = 1.04 + 0.06 * frame.drift;
    painter.scale(scale, scale);
    painter.translate(-w / 2 + (0.022 * frame.drift - 0.01) * w, -h / 2 + (0.006 - 0.014 * frame.drift) * h);
    const QRectF area(0, 0, w, h);
    const auto draw = [&](const QImage& image) {
      // Cover the area, cropping what does not fit.
      const QSizeF fitted = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
      const QRectF source((image.width() - area.width() * image.width() / fitted.width()) / 2,
                          (image.height() - area.height() * image.height() / fitted.height()) / 2,
                          area.width() * image.width() / fitted.width(), area.height() * image.height() / fitted.height());
      painter.drawImage(area, image, source);
    };
    draw(treated_[frame.current]);
    if (frame.wipe > 0 && n > 1) {
      painter.save();
      painter.setClipRect(QRectF((1 - frame.wipe) * w, 0, frame.wipe * w, h));
      draw(treated_[frame.next]);
      painter.restore();
    }
    painter.restore();
  }
  painter.fillRect(rect(), withAlpha(backdrop, 1 - config_.imageOpacity));
  QLinearGradient scrim(QPointF(0, 0), QPointF(w, 0));
  scrim.setColorAt(0.0, withAlpha(backdrop, 1.0));
  scrim.setColorAt(0.55, withAlpha(backdrop, 0.625));
  scrim.setColorAt(1.0, withAlpha(backdrop, 0.0));
  painter.fillRect(rect(), scrim);
}

}  // namespace varnook::login

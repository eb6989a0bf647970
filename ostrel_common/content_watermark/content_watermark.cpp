#include "ostrel_common/content_watermark/content_watermark.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>
#include <stdexcept>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_common {

namespace {

constexpr double kAngle = -0.4636;
constexpr double kRowPitch = 110;

QFont watermarkFont() {
  QFont font(QStringLiteral("Lexend Deca"));
  font.setPixelSize(12);
  font.setWeight(QFont::DemiBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
  return font;
}

double flooredMod(double a, double m) { return a - m * std::floor(a / m); }

// The line with its soft shadow, top-left at `at`.
void drawLine(QPainter& p, const QPointF& at, const QString& text, QRgb color) {
  const QFontMetricsF metrics(p.font());
  const QPointF baseline = at + QPointF(0, metrics.ascent());
  p.setPen(QColor::fromRgba(0x70000000));
  p.drawText(baseline + QPointF(1, 1), text);
  p.setPen(QColor::fromRgba(color));
  p.drawText(baseline, text);
}

}  // namespace

QString ContentWatermarkIdentity::toString() const {
  return QStringLiteral("ContentWatermarkIdentity(actorLabel: %1, sessionId: %2)").arg(actorLabel, sessionId);
}

QString contentWatermarkActorLabel(const std::optional<QString>& email, const std::optional<QString>& fallback) {
  if (email) {
    const QString e = email->trimmed().toLower();
    const auto at = e.indexOf('@');
    if (!e.isEmpty() && at >= 0 && at == e.lastIndexOf('@') && at != 0 && at != e.size() - 1) return e;
  }
  if (fallback && !fallback->trimmed().isEmpty()) return fallback->trimmed();
  return QStringLiteral("unknown");
}

QString contentWatermarkSessionId(std::int64_t generation, const QString& nonce) {
  return nonce + QStringLiteral("-") + QString::number(generation);
}

QString contentWatermarkNonceText(quint32 value) {
  return QString::number(value & ((1u << 30) - 1), 36).rightJustified(6, '0');
}

QString contentWatermarkRandomNonce() {
  return contentWatermarkNonceText(QRandomGenerator::global()->bounded(1u << 30));
}

QString contentWatermarkLine(const ContentWatermarkIdentity& identity, const QDateTime& utc) {
  const QString when = utc.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  return identity.actorLabel + QStringLiteral(" · ") + identity.sessionId + QStringLiteral(" · ") + when +
         QStringLiteral(" UTC");
}

QPointF contentWatermarkDriftOffset(const QDateTime& utc) {
  const double t = static_cast<double>(utc.toMSecsSinceEpoch()) / 1000.0;
  return {48 * std::sin(2 * M_PI * t / 240), 48 * std::cos(2 * M_PI * t / 328.8)};
}

double contentWatermarkTextWidth(const QString& text) { return QFontMetricsF(watermarkFont()).horizontalAdvance(text); }

void paintTiledContentWatermark(QPainter& p, const QSizeF& size, const QString& text, std::optional<QDateTime> utc) {
  if (!(size.width() > 0) || !(size.height() > 0) || text.isEmpty()) return;
  const QPointF drift = contentWatermarkDriftOffset(utc.value_or(QDateTime::currentDateTimeUtc()));
  const double a = contentWatermarkColumnWidth(text, 230);
  p.save();
  p.setFont(watermarkFont());
  p.setClipRect(QRectF(QPointF(0, 0), size));
  p.translate(size.width() / 2, size.height() / 2);
  p.rotate(kAngle * 180 / M_PI);
  const double ox = flooredMod(drift.x(), a), oy = flooredMod(drift.y(), kRowPitch);
  const double extent = std::max(size.width(), size.height()) * 1.6 + a + kRowPitch;
  for (double y = -extent / 2 + oy - kRowPitch; y < extent / 2; y += kRowPitch) {
    for (double x = -extent / 2 + ox - a; x < extent / 2; x += a) drawLine(p, {x, y}, text, kContentWatermarkColor);
  }
  p.restore();
}

void paintSeamlessContentWatermarkTile(QPainter& p, QRgb color, const QString& text, const QDateTime& utc, int side) {
  if (side <= 0 || text.isEmpty()) return;
  const QPointF drift = contentWatermarkDriftOffset(utc);
  const double s = side, r = s / 3;
  p.save();
  p.setFont(watermarkFont());
  p.setClipRect(QRectF(0, 0, s, s));
  const QFontMetricsF metrics(p.font());
  const double w = metrics.horizontalAdvance(text), h = metrics.height();
  const double ox = flooredMod(drift.x(), s), oy = flooredMod(drift.y(), r);
  for (double y = oy - r; y < s + r; y += r) {
    for (double x = ox - s; x < s + s; x += s) {
      p.save();
      p.translate(x + s / 2, y + r / 2);
      p.rotate(kAngle * 180 / M_PI);
      drawLine(p, {-w / 2, -h / 2}, text, color);
      p.restore();
    }
  }
  p.restore();
}

double contentWatermarkColumnWidth(const QString& text, double minimum) {
  return std::max(minimum, contentWatermarkTextWidth(text) + 48);
}

int contentWatermarkTextureTileSize(const QString& text, int minimumTileSize) {
  if (minimumTileSize <= 0) throw std::invalid_argument("minimumTileSize: must be positive");
  return 64 * static_cast<int>(std::ceil(contentWatermarkColumnWidth(text, minimumTileSize) / 64.0));
}

ContentWatermarkTileRgba buildContentWatermarkTileRgba(const QString& text, int minimumTileSize, QRgb color) {
  const int side = contentWatermarkTextureTileSize(text, minimumTileSize);
  QImage image(side, side, QImage::Format_RGBA8888);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintSeamlessContentWatermarkTile(p, color, text, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), side);
  }
  // RGBA8888 is straight alpha, rows from the top.
  const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
  if (bytes.isEmpty()) throw std::logic_error("Failed to encode content watermark tile to RGBA bytes");
  return {bytes, side};
}

ContentWatermarkRegistry& ContentWatermarkRegistry::instance() {
  static ContentWatermarkRegistry registry;
  return registry;
}

void ContentWatermarkRegistry::publish(const void* publisher, std::optional<ContentWatermarkIdentity> identity,
                                       Clock clock) {
  publisher_ = publisher;
  clock_ = std::move(clock);
  identity_.set(std::move(identity));
}

void ContentWatermarkRegistry::release(const void* publisher) {
  if (publisher != publisher_ || !publisher_) return;
  publisher_ = nullptr;
  clock_ = nullptr;
  identity_.set(std::nullopt);
}

QDateTime ContentWatermarkRegistry::utcNow() const {
  if (clock_) {
    if (auto t = clock_()) return t->toUTC();
  }
  return QDateTime::currentDateTimeUtc();
}

class ContentWatermarkProtectedSurface::Overlay : public QWidget {
 public:
  explicit Overlay(ContentWatermarkProtectedSurface* surface) : QWidget(surface), surface_(surface) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (surface_->line_.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintTiledContentWatermark(p, QSizeF(size()), surface_->line_, surface_->lineTime_);
  }

 private:
  ContentWatermarkProtectedSurface* surface_;
};

class ContentWatermarkProtectedSurface::Placeholder : public QWidget {
 public:
  explicit Placeholder(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebCanvasColor(this)));
    const QRectF icon(width() / 2.0 - 24, height() / 2.0 - 24, 48, 48);
    ostrel_ui_kit::paintUIKitIcon(p, icon, ostrel_ui_kit::UIKitIconFromString::get(QStringLiteral("lightLock")),
                                  ostrel_ui_kit::UIKitColor::getForeground3(this));
  }
};

ContentWatermarkProtectedSurface::ContentWatermarkProtectedSurface(MissingContentWatermarkIdentityPolicy policy,
                                                                   QWidget* content, QWidget* parent)
    : QWidget(parent), policy_(policy), content_(content) {
  if (content_) content_->setParent(this);
  overlay_ = new Overlay(this);
  placeholder_ = new Placeholder(this);
  timer_.setInterval(15'000);
  connect(&timer_, &QTimer::timeout, this, [this] { rebuild(); });
  identitySub_ = ContentWatermarkRegistry::instance().identity().listen(
      [this](const std::optional<ContentWatermarkIdentity>&) { rebuild(); });
  setPolicy(policy);
}

void ContentWatermarkProtectedSurface::setPolicy(MissingContentWatermarkIdentityPolicy policy) {
  policy_ = policy;
  timer_.stop();
  if (policy_ != MissingContentWatermarkIdentityPolicy::notEnforced) timer_.start();
  rebuild();
}

bool ContentWatermarkProtectedSurface::contentShown() const { return content_ && !content_->isHidden(); }

void ContentWatermarkProtectedSurface::rebuild() {
  const auto& registry = ContentWatermarkRegistry::instance();
  const auto& identity = registry.identity().value();
  line_.clear();
  bool show = true;
  if (policy_ != MissingContentWatermarkIdentityPolicy::notEnforced) {
    if (identity) {
      lineTime_ = registry.utcNow();
      line_ = contentWatermarkLine(*identity, lineTime_);
    } else if (policy_ == MissingContentWatermarkIdentityPolicy::obscure) {
      show = false;
    }
  }
  if (content_) content_->setVisible(show);
  placeholder_->setVisible(!show);
  overlay_->setVisible(!line_.isEmpty());
  overlay_->raise();
  overlay_->update();
}

void ContentWatermarkProtectedSurface::resizeEvent(QResizeEvent*) {
  if (content_) content_->setGeometry(rect());
  overlay_->setGeometry(rect());
  placeholder_->setGeometry(rect());
}

}  // namespace ostrel_common

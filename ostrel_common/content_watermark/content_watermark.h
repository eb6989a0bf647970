#pragma once
// The viewer's identity drawn over protected media, so a screenshot names who took it and when:
// the identity and its texts, the drifting tiled line, seamless tiles for GPU and video
// overlays, the protected surface and the process-wide registry of the current identity.
#include <QByteArray>
#include <QDateTime>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/state/value_notifier.h"

class QPainter;

namespace ostrel_common {

struct ContentWatermarkIdentity {
  QString actorLabel;
  QString sessionId;
  bool operator==(const ContentWatermarkIdentity&) const = default;
  QString toString() const;
};

enum class MissingContentWatermarkIdentityPolicy { notEnforced, allowUnwatermarkedAnonymousViewer, obscure };

struct ContentWatermarkTileRgba {
  QByteArray bytes;  // side × side × 4, straight alpha, rows from the top
  int side = 0;
};

constexpr QRgb kContentWatermarkColor = 0x52FFFFFF;

QString contentWatermarkActorLabel(const std::optional<QString>& email, const std::optional<QString>& fallback);
QString contentWatermarkSessionId(std::int64_t generation, const QString& nonce);
QString contentWatermarkRandomNonce();
// The base-36 nonce text of a drawn value.
QString contentWatermarkNonceText(quint32 value);
QString contentWatermarkLine(const ContentWatermarkIdentity& identity, const QDateTime& utc);
QPointF contentWatermarkDriftOffset(const QDateTime& utc);

void paintTiledContentWatermark(QPainter& painter, const QSizeF& size, const QString& text,
                                std::optional<QDateTime> utc = std::nullopt);
void paintSeamlessContentWatermarkTile(QPainter& painter, QRgb color, const QString& text, const QDateTime& utc,
                                       int tileSide);
double contentWatermarkColumnWidth(const QString& text, double minimum);
// Throws std::invalid_argument ("minimumTileSize: must be positive") for a minimum of 0 or less.
int contentWatermarkTextureTileSize(const QString& text, int minimumTileSize);
ContentWatermarkTileRgba buildContentWatermarkTileRgba(const QString& text, int minimumTileSize = 384,
                                                       QRgb color = kContentWatermarkColor);
// The width of the watermark line as drawn.
double contentWatermarkTextWidth(const QString& text);

class ContentWatermarkRegistry {
 public:
  using Clock = std::function<std::optional<QDateTime>()>;
  static ContentWatermarkRegistry& instance();
  const platform::ValueNotifier<std::optional<ContentWatermarkIdentity>>& identity() const { return identity_; }
  void publish(const void* publisher, std::optional<ContentWatermarkIdentity> identity, Clock clock);
  // Only the current publisher's release clears the identity.
  void release(const void* publisher);
  QDateTime utcNow() const;

 private:
  platform::ValueNotifier<std::optional<ContentWatermarkIdentity>> identity_{std::nullopt};
  const void* publisher_ = nullptr;
  Clock clock_;
};

// Shows protected content with the viewer's watermark over it, or hides it when the policy
// demands an identity and none is known. Repaints every 15 s so the line and drift follow the
// clock.
class ContentWatermarkProtectedSurface : public QWidget {
  Q_OBJECT
 public:
  ContentWatermarkProtectedSurface(MissingContentWatermarkIdentityPolicy policy, QWidget* content,
                                   QWidget* parent = nullptr);
  void setPolicy(MissingContentWatermarkIdentityPolicy policy);
  bool contentShown() const;
  bool watermarked() const { return !line_.isEmpty(); }
  const QString& line() const { return line_; }
  bool timerRunning() const { return timer_.isActive(); }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  class Overlay;
  class Placeholder;
  void rebuild();
  MissingContentWatermarkIdentityPolicy policy_;
  QWidget* content_;
  Overlay* overlay_ = nullptr;
  Placeholder* placeholder_ = nullptr;
  QString line_;
  QDateTime lineTime_;
  QTimer timer_;
  platform::Subscription identitySub_;
};

}  // namespace ostrel_common

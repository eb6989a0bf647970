#pragma once
// Keeps the baked watermark tile of GPU-drawn protected content in step with the viewer's
// identity and the clock. A tile is painted in the background whenever the watermark line
// changes (once a minute, or on a new identity); failed builds retry with growing delays; each
// frame learns whether it can draw the current tile, an older tile of the same identity, or must
// hide the content.
#include <QDateTime>
#include <QRectF>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_common/content_watermark/content_watermark.h"
#include "platform/async/alive_guard.h"
#include "platform/async/timer_service.h"
#include "platform/state/subscription.h"

namespace annotation_editor {

enum class ContentWatermarkProtectionMode { obscure, matchingTile, sameIdentityTile };

using ContentWatermarkTilePtr = std::shared_ptr<const ostrel_common::ContentWatermarkTileRgba>;

struct GpuContentProtectionFrame {
  ContentWatermarkProtectionMode mode = ContentWatermarkProtectionMode::obscure;
  std::optional<ostrel_common::ContentWatermarkIdentity> identity;
  ContentWatermarkTilePtr tile;  // compared by object: a new build is a new tile
  std::optional<ostrel_common::ContentWatermarkIdentity> tileIdentity;
  std::optional<QDateTime> utc;  // none without an identity
};

// The delay before retry number `attempt`: 1, 2, 4, then 8 s.
std::chrono::milliseconds contentProtectionRetryDelay(int attempt);

// Disjoint rectangles covering the union of the given ones; earlier rectangles stay whole.
// Rectangles with a non-finite edge and empty ones are skipped.
std::vector<QRectF> nonOverlappingProtectedRects(const std::vector<QRectF>& rects);

using GpuContentProtectionTileBuilder =
    std::function<QCoro::Task<ostrel_common::ContentWatermarkTileRgba>(QString text, int minimumTileSize)>;

// What the state works with; tests replace them.
struct GpuContentProtectionDependencies {
  GpuContentProtectionTileBuilder tileBuilder;                  // buildContentWatermarkTileRgba when empty
  ostrel_common::ContentWatermarkRegistry* registry = nullptr;  // the process-wide one when null
  platform::TimerService* timers = nullptr;                     // the Qt timers when null
};

class GpuContentProtectionState {
 public:
  using TileBuilder = GpuContentProtectionTileBuilder;

  static constexpr int kMinimumTileSize = 384;
  static constexpr std::chrono::seconds kRefreshInterval{15};

  using Dependencies = GpuContentProtectionDependencies;

  explicit GpuContentProtectionState(std::function<void()> requestRender, Dependencies dependencies = {});
  ~GpuContentProtectionState();
  GpuContentProtectionState(const GpuContentProtectionState&) = delete;
  GpuContentProtectionState& operator=(const GpuContentProtectionState&) = delete;

  // What the frame about to be drawn should do; starts a tile build when the line changed.
  GpuContentProtectionFrame prepareFrame();
  void dispose();
  bool isDisposed() const { return disposed_; }
  bool isBuildRunning() const { return buildRunning_; }
  int retryAttempt() const { return retryAttempt_; }

 private:
  using Identity = ostrel_common::ContentWatermarkIdentity;

  void ensureBuilt(const Identity& identity, const QString& text);
  QCoro::Task<> awaitBuild(QCoro::Task<ostrel_common::ContentWatermarkTileRgba> build, Identity identity, QString text);
  void handleBuilt(const Identity& identity, const QString& text, ostrel_common::ContentWatermarkTileRgba tile);
  void handleBuildFailure(const Identity& identity, const QString& text, const std::string& error);
  bool drainPendingBuild();
  bool isRetryTarget(const Identity& identity, const QString& text) const;
  bool isCurrentRegistryTarget(const Identity& identity, const QString& text) const;
  void scheduleRetry();
  void clearRetryState();
  void requestIdentityRefresh();

  std::function<void()> requestRender_;
  TileBuilder tileBuilder_;
  ostrel_common::ContentWatermarkRegistry& registry_;
  platform::TimerService& timers_;
  platform::Subscription identitySub_;
  platform::TimerHandle refreshTimer_;
  platform::TimerHandle retryTimer_;

  ContentWatermarkTilePtr tile_;
  std::optional<QString> tileText_;
  std::optional<Identity> tileIdentity_;
  bool buildRunning_ = false;
  std::optional<Identity> runningIdentity_;
  std::optional<QString> runningText_;
  bool disposed_ = false;
  std::optional<Identity> pendingIdentity_;
  std::optional<QString> pendingText_;
  std::optional<Identity> retryIdentity_;
  std::optional<QString> retryText_;
  int retryAttempt_ = 0;
  platform::AliveGuard alive_;
};

}  // namespace annotation_editor

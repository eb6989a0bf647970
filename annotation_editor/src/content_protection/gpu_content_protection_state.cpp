#include "annotation_editor/src/content_protection/gpu_content_protection_state.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace annotation_editor {

using ostrel_common::ContentWatermarkTileRgba;
using std::chrono::milliseconds;

namespace {

QCoro::Task<ContentWatermarkTileRgba> bakeTile(QString text, int minimumTileSize) {
  auto tile = ostrel_common::buildContentWatermarkTileRgba(text, minimumTileSize);
  co_return tile;
}

bool isEmptyRect(double left, double top, double right, double bottom) { return left >= right || top >= bottom; }

QRectF fromEdges(double left, double top, double right, double bottom) {
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The parts of `a` outside `b`: above, below, left and right of their intersection.
std::vector<QRectF> subtractRect(const QRectF& a, const QRectF& b) {
  const double il = std::max(a.left(), b.left());
  const double it = std::max(a.top(), b.top());
  const double ir = std::min(a.right(), b.right());
  const double ib = std::min(a.bottom(), b.bottom());
  if (isEmptyRect(il, it, ir, ib)) return {a};
  std::vector<QRectF> parts;
  const auto add = [&parts](double l, double t, double r, double b) {
    if (!isEmptyRect(l, t, r, b)) parts.push_back(fromEdges(l, t, r, b));
  };
  add(a.left(), a.top(), a.right(), it);
  add(a.left(), ib, a.right(), a.bottom());
  add(a.left(), it, il, ib);
  add(ir, it, a.right(), ib);
  return parts;
}

}  // namespace

milliseconds contentProtectionRetryDelay(int attempt) {
  milliseconds delay{1000};
  for (int i = 2; i <= attempt; ++i) delay = delay <= milliseconds(4000) ? delay * 2 : milliseconds(8000);
  return std::min(delay, milliseconds(8000));
}

std::vector<QRectF> nonOverlappingProtectedRects(const std::vector<QRectF>& rects) {
  std::vector<QRectF> result;
  for (const auto& rect : rects) {
    const double edges[] = {rect.left(), rect.top(), rect.right(), rect.bottom()};
    if (!std::all_of(std::begin(edges), std::end(edges), [](double v) { return std::isfinite(v); })) continue;
    if (isEmptyRect(rect.left(), rect.top(), rect.right(), rect.bottom())) continue;
    std::vector<QRectF> pieces{rect};
    for (const auto& placed : result) {
      if (pieces.empty()) break;
      std::vector<QRectF> next;
      for (const auto& piece : pieces) {
        auto parts = subtractRect(piece, placed);
        next.insert(next.end(), parts.begin(), parts.end());
      }
      pieces = std::move(next);
    }
    result.insert(result.end(), pieces.begin(), pieces.end());
  }
  return result;
}

GpuContentProtectionState::GpuContentProtectionState(std::function<void()> requestRender, Dependencies dependencies)
    : requestRender_(std::move(requestRender)),
      tileBuilder_(dependencies.tileBuilder ? std::move(dependencies.tileBuilder) : TileBuilder(bakeTile)),
      registry_(dependencies.registry ? *dependencies.registry : ostrel_common::ContentWatermarkRegistry::instance()),
      timers_(dependencies.timers ? *dependencies.timers : platform::QtTimerService::instance()) {
  identitySub_ = registry_.identity().listen([this](const auto&) { requestIdentityRefresh(); });
  refreshTimer_ = timers_.periodic(kRefreshInterval, [this] {
    // Only a redraw: the frame it draws asks for the line of a new minute.
    if (registry_.identity().value() && requestRender_) requestRender_();
  });
}

GpuContentProtectionState::~GpuContentProtectionState() { dispose(); }

GpuContentProtectionFrame GpuContentProtectionState::prepareFrame() {
  GpuContentProtectionFrame frame;
  frame.identity = registry_.identity().value();
  std::optional<QString> text;
  if (frame.identity) {
    frame.utc = registry_.utcNow();
    text = ostrel_common::contentWatermarkLine(*frame.identity, *frame.utc);
    ensureBuilt(*frame.identity, *text);
  }
  if (tile_ && tileText_ && tileIdentity_ && frame.identity && text && *tileIdentity_ == *frame.identity) {
    frame.mode = *tileText_ == *text ? ContentWatermarkProtectionMode::matchingTile
                                     : ContentWatermarkProtectionMode::sameIdentityTile;
  }
  frame.tile = tile_;
  frame.tileIdentity = tileIdentity_;
  return frame;
}

void GpuContentProtectionState::ensureBuilt(const Identity& identity, const QString& text) {
  if (disposed_) return;
  if (tile_ && tileText_ == text && tileIdentity_ == identity) return;
  if (buildRunning_) {
    if (runningIdentity_ == identity && runningText_ == text) return;
    pendingIdentity_ = identity;
    pendingText_ = text;
    return;
  }
  if (isRetryTarget(identity, text)) {
    if (retryTimer_.isActive()) return;
  } else {
    clearRetryState();
  }
  buildRunning_ = true;
  runningIdentity_ = identity;
  runningText_ = text;
  std::optional<QCoro::Task<ContentWatermarkTileRgba>> build;
  try {
    build.emplace(tileBuilder_(text, kMinimumTileSize));
  } catch (...) {
    handleBuildFailure(identity, text, ostrel_telemetry::exceptionText(std::current_exception()));
    return;
  }
  platform::runDetached(awaitBuild(std::move(*build), identity, text));
}

QCoro::Task<> GpuContentProtectionState::awaitBuild(QCoro::Task<ContentWatermarkTileRgba> build, Identity identity,
                                                    QString text) {
  auto alive = alive_.token();
  std::optional<ContentWatermarkTileRgba> tile;
  std::string error;
  try {
    auto built = co_await std::move(build);
    tile = std::move(built);
  } catch (...) {
    error = ostrel_telemetry::exceptionText(std::current_exception());
  }
  if (!alive) co_return;
  if (tile) {
    handleBuilt(identity, text, std::move(*tile));
  } else {
    handleBuildFailure(identity, text, error);
  }
}

void GpuContentProtectionState::handleBuilt(const Identity& identity, const QString& text, ContentWatermarkTileRgba tile) {
  buildRunning_ = false;
  runningIdentity_.reset();
  runningText_.reset();
  if (disposed_) return;
  tile_ = std::make_shared<const ContentWatermarkTileRgba>(std::move(tile));
  tileText_ = text;
  tileIdentity_ = identity;
  if (isRetryTarget(identity, text)) clearRetryState();
  drainPendingBuild();
  if (requestRender_) requestRender_();
}

void GpuContentProtectionState::handleBuildFailure(const Identity& identity, const QString& text, const std::string& error) {
  buildRunning_ = false;
  runningIdentity_.reset();
  runningText_.reset();
  if (disposed_) return;
  ostrel_telemetry::debugPrint("GpuContentProtectionState: failed to bake tile: " + error);
  if (drainPendingBuild()) return;
  if (!isCurrentRegistryTarget(identity, text)) {
    // The line has moved on; the next frame asks for the new one.
    clearRetryState();
    if (requestRender_) requestRender_();
    return;
  }
  if (isRetryTarget(identity, text)) {
    ++retryAttempt_;
  } else {
    clearRetryState();
    retryIdentity_ = identity;
    retryText_ = text;
    retryAttempt_ = 1;
  }
  scheduleRetry();
}

bool GpuContentProtectionState::drainPendingBuild() {
  auto identity = std::move(pendingIdentity_);
  auto text = std::move(pendingText_);
  pendingIdentity_.reset();
  pendingText_.reset();
  if (!identity || !text) return false;
  clearRetryState();
  ensureBuilt(*identity, *text);
  return true;
}

bool GpuContentProtectionState::isRetryTarget(const Identity& identity, const QString& text) const {
  return retryIdentity_ == identity && retryText_ == text;
}

bool GpuContentProtectionState::isCurrentRegistryTarget(const Identity& identity, const QString& text) const {
  const auto& current = registry_.identity().value();
  return current == identity && ostrel_common::contentWatermarkLine(identity, registry_.utcNow()) == text;
}

void GpuContentProtectionState::scheduleRetry() {
  retryTimer_.cancel();
  const Identity identity = *retryIdentity_;
  const QString text = *retryText_;
  retryTimer_ = timers_.singleShot(contentProtectionRetryDelay(retryAttempt_), [this, target = identity, line = text] {
    // Copies: forgetting the timer may release this callback.
    const Identity identity = target;
    const QString text = line;
    retryTimer_ = platform::TimerHandle();
    if (disposed_ || !isRetryTarget(identity, text)) return;
    if (isCurrentRegistryTarget(identity, text)) {
      ensureBuilt(identity, text);
    } else {
      clearRetryState();
      if (requestRender_) requestRender_();
    }
  });
}

void GpuContentProtectionState::clearRetryState() {
  retryTimer_.cancel();
  retryIdentity_.reset();
  retryText_.reset();
  retryAttempt_ = 0;
}

void GpuContentProtectionState::requestIdentityRefresh() {
  clearRetryState();
  if (!registry_.identity().value()) {
    pendingIdentity_.reset();
    pendingText_.reset();
  }
  if (requestRender_) requestRender_();
}

void GpuContentProtectionState::dispose() {
  if (disposed_) return;
  disposed_ = true;
  identitySub_ = platform::Subscription();
  refreshTimer_.cancel();
  clearRetryState();
  tile_.reset();
  tileText_.reset();
  tileIdentity_.reset();
  runningIdentity_.reset();
  runningText_.reset();
  pendingIdentity_.reset();
  pendingText_.reset();
}

}  // namespace annotation_editor

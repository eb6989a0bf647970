#pragma once
// One GL context and one offscreen target shared by every 3D viewport of a screen area. Each
// viewport registers a client with the canvas's controller state and is drawn into its own
// rectangle of one frame; render requests are coalesced into at most one frame per event-loop
// turn, plus one follow-up frame per display tick while a frame is in flight.
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/editor_3d/view/cameras_manager.h"
#include "ostrel_common/content_watermark/content_watermark.h"
#include "platform/async/alive_guard.h"
#include "platform/async/timer_service.h"
#include "platform/state/subscription.h"
#include "platform/state/value_notifier.h"

namespace platform::scene3d {
class GlRenderer;
class RenderTarget;
}  // namespace platform::scene3d

namespace annotation_editor {

class Reusable3dCanvasWatermark;
class Reusable3dCanvasControllerStateNotifier;
class Reusable3dCanvasProtectedFlutterRegion;
struct Reusable3dCanvasProtectedFlutterRegionSnapshot;

using Reusable3dCanvasClients = std::vector<std::shared_ptr<Reusable3dCanvasClient>>;
using MissingContentWatermarkIdentityPolicy = ostrel_common::MissingContentWatermarkIdentityPolicy;

// True when a hidden widget lies between the widget and its window: the multi-window layout
// keeps hidden windows alive in the tree, and their viewports must not be drawn.
bool isEffectivelyOffstage(const QWidget* widget);

// Wraps a window (one image of a camera grid, say) so that 3D clients inside it are clipped to
// it even when their own viewport extends beyond it. Nested markers clip to their intersection.
class ReusableCanvasClientWindowClipMarkerView : public QWidget {
 public:
  explicit ReusableCanvasClientWindowClipMarkerView(QWidget* child = nullptr, QWidget* parent = nullptr);
  // The global rectangle of this marker intersected with every enclosing marker; none when they
  // do not overlap.
  std::optional<QRectF> computeWindowLimits() const;
  // The nearest marker enclosing the widget (the widget itself included), or null.
  static const ReusableCanvasClientWindowClipMarkerView* nearest(const QWidget* widget);
};

// A global rectangle in canvas-local coordinates. A converted width within 1e-6 of the global
// one keeps the global width, so rounding in the conversion never shifts a viewport by a pixel.
QRectF globalRectToLocal(const std::function<QPointF(QPointF)>& convertToLocal, const QRectF& global);

// A canvas-local rectangle (y down) in GL space (origin bottom-left, y up).
QRectF localToGl(const QRectF& local, double canvasHeight);

// Calls `perClient` for each client in order, then `finish`; `finish` also runs when an
// exception escapes the loop, before it is rethrown.
void renderProtectedGpuFrame(const Reusable3dCanvasClients& clients, const std::function<void()>& finish,
                             const std::function<void(const Reusable3dCanvasClient&)>& perClient);

class Reusable3dCanvasControllerState {
 public:
  explicit Reusable3dCanvasControllerState(std::shared_ptr<Reusable3dCanvasClients> clients);
  virtual ~Reusable3dCanvasControllerState() = default;
  Reusable3dCanvasControllerState(const Reusable3dCanvasControllerState&) = delete;
  Reusable3dCanvasControllerState& operator=(const Reusable3dCanvasControllerState&) = delete;

  // Sorted by ascending priority; equal priorities keep the order they were added in.
  const Reusable3dCanvasClients& clients() const { return *clients_; }
  // The list itself: the next state takes it over, so early clients are drawn once ready.
  const std::shared_ptr<Reusable3dCanvasClients>& sharedClients() const { return clients_; }

  // Adding never renders by itself; the caller asks for a frame.
  void addClient(std::shared_ptr<Reusable3dCanvasClient> client);
  void addClients(const Reusable3dCanvasClients& clients);
  void removeClient(const std::shared_ptr<Reusable3dCanvasClient>& client);
  void removeClients(const Reusable3dCanvasClients& clients);

 protected:
  virtual void onClientsRemoved() {}

 private:
  std::shared_ptr<Reusable3dCanvasClients> clients_;
};

class InitializingReusable3dCanvasControllerState final : public Reusable3dCanvasControllerState {
 public:
  using Reusable3dCanvasControllerState::Reusable3dCanvasControllerState;
};

// Makes the canvas's GL context current and shows finished frames.
class Reusable3dCanvasGlBridge {
 public:
  virtual ~Reusable3dCanvasGlBridge() = default;
  virtual void activate() = 0;
  // Hands the drawn render target to the screen.
  virtual QCoro::Task<> present() = 0;
};

struct Reusable3dCanvasGpu {
  platform::scene3d::GlRenderer* renderer = nullptr;
  platform::scene3d::RenderTarget* renderTarget = nullptr;
  Reusable3dCanvasGlBridge* bridge = nullptr;
  double pixelRatio = 1;
};

struct ReadyToUseReusable3dCanvasDependencies {
  platform::TimerService* timers = nullptr;                     // the Qt timers when null
  ostrel_common::ContentWatermarkRegistry* registry = nullptr;  // the process-wide one when null
  std::chrono::milliseconds tickInterval{16};                   // one display frame
  // Draws one frame; the GL composition of the clients and the watermark when empty.
  std::function<QCoro::Task<>()> frame;
  bool withWatermark = true;
};

class ReadyToUseReusable3dCanvasControllerState final : public Reusable3dCanvasControllerState {
 public:
  ReadyToUseReusable3dCanvasControllerState(std::shared_ptr<Reusable3dCanvasClients> clients,
                                            std::function<QPointF(QPointF)> convertToLocal, double width,
                                            double height, MissingContentWatermarkIdentityPolicy policy,
                                            Reusable3dCanvasGpu gpu,
                                            ReadyToUseReusable3dCanvasDependencies dependencies = {});
  ~ReadyToUseReusable3dCanvasControllerState() override;

  // Asks for one frame; many requests in one turn give one frame.
  void render();
  void requestNextTickRender();
  void setMissingContentWatermarkIdentityPolicy(MissingContentWatermarkIdentityPolicy policy);
  MissingContentWatermarkIdentityPolicy missingContentWatermarkIdentityPolicy() const { return policy_; }
  void setSize(double width, double height) {
    width_ = width;
    height_ = height;
  }
  void setGpu(Reusable3dCanvasGpu gpu) { gpu_ = gpu; }
  void bindNotifier(Reusable3dCanvasControllerStateNotifier* notifier);
  void dispose();

  double width() const { return width_; }
  double height() const { return height_; }
  bool isRendering() const { return rendering_; }
  bool isDisposed() const { return disposed_; }
  // The rectangles (GL space, logical pixels) the last frame drew clients into.
  const std::vector<QRectF>& lastProtectedGpuRects() const { return protectedGpuRects_; }

 protected:
  void onClientsRemoved() override;

 private:
  bool blocked() const;
  void onTick();
  void startRenderContent();
  QCoro::Task<> renderContent();
  QCoro::Task<> renderContentBody();
  void renderClient(const Reusable3dCanvasClient& client);
  void watermarkPass();
  void protectionEpochChanged();

  std::function<QPointF(QPointF)> convertToLocal_;
  double width_;
  double height_;
  MissingContentWatermarkIdentityPolicy policy_;
  Reusable3dCanvasGpu gpu_;
  ReadyToUseReusable3dCanvasDependencies deps_;
  platform::TimerService& timers_;
  ostrel_common::ContentWatermarkRegistry& registry_;
  std::unique_ptr<Reusable3dCanvasWatermark> watermark_;
  platform::Subscription identitySubscription_;
  platform::TimerHandle ticker_;
  platform::TimerHandle microtask_;
  platform::TimerHandle removalRenderTimer_;
  bool nextTickRenderRequested_ = false;
  bool disposed_ = false;
  bool renderScheduled_ = false;
  bool rendering_ = false;
  Reusable3dCanvasControllerStateNotifier* boundNotifier_ = nullptr;
  std::vector<QRectF> protectedGpuRects_;
  // The scissor rectangles of the protected 2D regions this frame watermarks.
  std::vector<QRectF> regionRects_;
  platform::AliveGuard alive_;
};

// The canvas's current controller state, plus the depth of open protected-canvas transitions
// (a resize or re-initialisation in progress); no frame is drawn while one is open.
class Reusable3dCanvasControllerStateNotifier
    : public platform::ValueNotifier<std::shared_ptr<Reusable3dCanvasControllerState>> {
 public:
  Reusable3dCanvasControllerStateNotifier();
  using Region = std::shared_ptr<Reusable3dCanvasProtectedFlutterRegion>;
  using Snapshots = std::vector<Reusable3dCanvasProtectedFlutterRegionSnapshot>;

  int transitionDepth() const { return transitionDepth_; }
  // Opening a transition withdraws every acknowledgement at once and holds frames back.
  void beginProtectedCanvasTransition();
  // Closing the last open transition invalidates every region and asks for the frame held back.
  void endProtectedCanvasTransition();
  // The ready state, or null while initializing.
  ReadyToUseReusable3dCanvasControllerState* ready() const;

  // Protected 2D regions over the canvas, in registration order.
  const std::vector<Region>& protectedFlutterRegions() const { return regions_; }
  void addProtectedFlutterRegion(const Region& region);
  void removeProtectedFlutterRegion(const Region& region);
  void updateProtectedFlutterRegion(const Region& region, const QRectF& rect);
  void updateProtectedFlutterRegionVisibility(const Region& region, bool offstage);
  void invalidateProtectedFlutterRegionForLayout(const Region& region);
  void invalidateAllProtectedFlutterRegionsForProtectionEpoch(bool requestRender = true);
  void invalidateAllProtectedFlutterRegionsForCanvasEpoch(bool requestRender = true);
  void clearAllProtectedFlutterRegionAcknowledgements();
  // After a frame was presented: acknowledges the regions whose snapshot is still current.
  void commitPublishedProtectedFlutterRegions(const Snapshots& snapshots);

 private:
  void protectedFlutterRegionsChanged(bool requestRender = true);
  void invalidateAll(bool requestRender);

  int transitionDepth_ = 0;
  std::vector<Region> regions_;
};

}  // namespace annotation_editor

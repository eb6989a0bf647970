#pragma once
// Several independent viewports, laid out anywhere in one screen area, drawn by one GPU context
// into one texture shown over the caller's content. Each viewport is a SharedGpuViewportWidget
// that keeps its client's rectangle on its own; renders happen only on request and requests of
// one event-loop turn give one frame. Views that must stay visible above the texture go through
// DrawAboveSharedGpuCanvas.
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/shared_gpu_canvas/rendering_backend.h"
#include "platform/async/alive_guard.h"
#include "platform/state/subscription.h"
#include "platform/state/value_notifier.h"

namespace annotation_editor::shared_gpu_canvas {

class SharedCanvasController {
 public:
  // Chooses, creates and initialises the backend; a failed initialisation disposes it and fails.
  static QCoro::Task<std::unique_ptr<SharedCanvasController>> create(int width, int height, BackendPreference preference,
                                                                     std::function<void()> requestRender,
                                                                     double devicePixelRatio);
  // Throws UnsupportedOperationError "WebGPU is not supported in this browser" for forceWebGPU.
  static QCoro::Task<BackendType> selectBackend(BackendPreference preference);

  SharedCanvasController(std::unique_ptr<RenderingBackend> backend, BackendType type)
      : backend_(std::move(backend)), type_(type) {}
  ~SharedCanvasController();

  RenderingBackend& backend() { return *backend_; }
  BackendType backendType() const { return type_; }
  std::vector<ViewportClient*>& clients() { return clients_; }
  // Draws the laid-out clients (at least one pixel each way) in ascending draw order.
  void renderFrame();
  void unregisterClient(ViewportClient* client);
  void dispose();

 private:
  std::unique_ptr<RenderingBackend> backend_;
  BackendType type_;
  std::vector<ViewportClient*> clients_;
  bool disposed_ = false;
};

// ---- draw-above layer ----

class TopLayerEntry {
 public:
  TopLayerEntry(std::uintptr_t id, QWidget* child, QRectF rect, QSizeF size, double scale)
      : id_(id), child_(child), rect_(rect), size_(size), scale_(scale) {}
  std::uintptr_t id() const { return id_; }
  QWidget* child() const { return child_; }
  const QRectF& rect() const { return rect_; }
  QSizeF size() const { return size_; }
  double scale() const { return scale_; }
  QWidget* home() const { return home_; }
  void setHome(QWidget* home) { home_ = home; }
  // Notifies only when the size or the scale changed; a pure move is followed.
  void updateRect(const QRectF& rect, QSizeF size, double scale);
  void updateChild(QWidget* child);
  [[nodiscard]] platform::Subscription listen(std::function<void()> onChange) const;
  [[nodiscard]] platform::Subscription listenMoves(std::function<void()> onMove) const;

 private:
  std::uintptr_t id_;
  QPointer<QWidget> child_;
  QRectF rect_;
  QSizeF size_;
  double scale_;
  QPointer<QWidget> home_;
  platform::ValueNotifier<int> changes_{0};
  platform::ValueNotifier<int> moves_{0};
};

class TopLayerRegistry {
 public:
  void add(std::shared_ptr<TopLayerEntry> entry);
  void remove(std::uintptr_t id);
  void dispose();
  bool isDisposed() const { return disposed_; }
  const std::vector<std::shared_ptr<TopLayerEntry>>& entries() const { return entries_; }
  [[nodiscard]] platform::Subscription listen(std::function<void()> onChange) const;

 private:
  std::vector<std::shared_ptr<TopLayerEntry>> entries_;
  bool disposed_ = false;
  platform::ValueNotifier<int> changes_{0};
};

class SharedGpuCanvasView : public QWidget {
  friend class DrawAboveSharedGpuCanvas;

 public:
  using OnControllerReady = std::function<void(SharedCanvasController&, std::function<void()> requestRender, QRectF)>;
  SharedGpuCanvasView(BackendPreference preference, QWidget* child, OnControllerReady onControllerReady = nullptr,
                      QWidget* parent = nullptr);
  ~SharedGpuCanvasView() override;

  static SharedGpuCanvasView* canvasOf(const QWidget* widget);
  static std::function<void()> requestRenderOfOrNull(const QWidget* widget);
  static SharedCanvasController* controllerOfOrNull(const QWidget* widget);
  static std::optional<QRectF> canvasRectOfOrNull(const QWidget* widget);
  static TopLayerRegistry* topLayerRegistryOf(const QWidget* widget);

  bool initialized() const { return initialized_; }
  const std::optional<std::string>& error() const { return error_; }
  int framesRendered() const { return frames_; }
  QSize physicalSize() const { return QSize(physicalWidth_, physicalHeight_); }
  // The canvas's rectangle changed (global logical pixels); called by its geometry events.
  void handleRectChanged(const QRectF& rect);
  void scheduleRender();

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Texture;
  QCoro::Task<> initializeCanvas(QRectF rect);
  void showError();
  void layoutChildren();
  void rebuildTopLayer();

  BackendPreference preference_;
  QWidget* child_;
  OnControllerReady onControllerReady_;
  std::unique_ptr<SharedCanvasController> controller_;
  bool initialized_ = false;
  bool initializationStarted_ = false;
  std::optional<std::string> error_;
  bool renderScheduled_ = false;
  QRectF canvasRect_;
  int physicalWidth_ = 0, physicalHeight_ = 0;
  int frames_ = 0;
  Texture* texture_ = nullptr;
  QWidget* progress_ = nullptr;
  QWidget* errorView_ = nullptr;
  std::unique_ptr<TopLayerRegistry> topLayer_;
  platform::Subscription topLayerSubscription_;
  struct TopEntry;
  std::vector<std::unique_ptr<TopEntry>> topEntries_;
  platform::AliveGuard alive_;
};

class SharedGpuViewportWidget : public QWidget {
 public:
  SharedGpuViewportWidget(std::shared_ptr<BaseViewportClient> client, QWidget* child, std::string debugLabel,
                          QWidget* parent = nullptr);
  ~SharedGpuViewportWidget() override;
  void setClient(std::shared_ptr<BaseViewportClient> client);
  const std::shared_ptr<BaseViewportClient>& client() const { return client_; }
  bool registered() const { return registered_; }
  // Re-reads the canvas above (after it finished initialising, or a reparent).
  void bindToController();

 protected:
  bool event(QEvent* event) override;

 private:
  void onRectChanged();
  void applyRectToClient();

  std::shared_ptr<BaseViewportClient> client_;
  QWidget* child_;
  std::string debugLabel_;
  SharedCanvasController* controller_ = nullptr;
  std::function<void()> requestRender_;
  bool registered_ = false;
  QRectF lastRect_;
};

// Shows its child above the shared canvas's texture, over its own place in the layout; outside
// a canvas the child is shown in place.
class DrawAboveSharedGpuCanvas : public QWidget {
 public:
  explicit DrawAboveSharedGpuCanvas(QWidget* child, QWidget* parent = nullptr);
  ~DrawAboveSharedGpuCanvas() override;
  QWidget* child() const { return child_; }
  const std::shared_ptr<TopLayerEntry>& entry() const { return entry_; }
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;

 private:
  void bindRegistry();
  void queueMeasure();
  void measure();

  QPointer<QWidget> child_;
  std::shared_ptr<TopLayerEntry> entry_;
  TopLayerRegistry* registry_ = nullptr;
  QPointer<SharedGpuCanvasView> canvas_;
  bool measureQueued_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace annotation_editor::shared_gpu_canvas

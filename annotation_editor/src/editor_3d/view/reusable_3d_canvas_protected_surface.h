#pragma once
// 2D views laid over the shared canvas (plot panels, camera images, waveforms) that hand their
// watermark to the canvas: the view registers its rectangle as a protected region, the canvas
// watermarks that rectangle in its frames, and only once a frame with the watermark over the
// region's current rectangle was presented is the region acknowledged. Until then the view keeps
// its own watermark, so the content is never shown without one.
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/state/subscription.h"
#include "platform/state/value_notifier.h"

namespace annotation_editor {

class ListensUpstreamOffstageWidget;
class Reusable3dCanvasControllerStateNotifier;

class Reusable3dCanvasProtectedFlutterRegion {
 public:
  explicit Reusable3dCanvasProtectedFlutterRegion(std::function<QWidget*()> contextGetter);

  QWidget* context() const { return contextGetter_ ? contextGetter_() : nullptr; }
  const std::optional<QRectF>& rect() const { return rect_; }
  const std::optional<bool>& effectiveOffstage() const { return effectiveOffstage_; }
  bool registered() const { return registered_; }
  int generation() const { return generation_; }
  const std::optional<int>& acknowledgedGeneration() const { return acknowledgedGeneration_; }
  bool disposed() const { return disposed_; }
  // Registered, known to be on stage, and confirmed by a presented frame of its generation.
  bool acknowledged() const {
    return registered_ && effectiveOffstage_ == false && acknowledgedGeneration_ == generation_;
  }

  void invalidate();
  void registerRegion();
  void unregisterRegion();
  bool updateRect(const QRectF& rect);
  bool updateEffectiveOffstage(bool offstage);
  // Takes the frame's confirmation; notifies only when it changed.
  void acknowledge(int generation);
  void clearAcknowledgement();
  void dispose();

  [[nodiscard]] platform::Subscription listen(std::function<void()> onChange) const;

 private:
  void notifyListenersSafely();

  std::function<QWidget*()> contextGetter_;
  std::optional<QRectF> rect_;
  std::optional<bool> effectiveOffstage_;
  bool registered_ = false;
  int generation_ = 0;
  std::optional<int> acknowledgedGeneration_;
  bool disposed_ = false;
  platform::ValueNotifier<int> changes_{0};
};

struct Reusable3dCanvasProtectedFlutterRegionSnapshot {
  std::shared_ptr<Reusable3dCanvasProtectedFlutterRegion> region;
  int generation = 0;
  QRectF scissor;  // GL space: origin bottom-left, logical pixels
};

// The part of a global rectangle (cut to its window when given) inside the canvas, in GL space;
// none for a malformed or empty rectangle, an empty canvas, or nothing left.
std::optional<QRectF> reusable3dCanvasProtectedFlutterSurfaceScissorRect(
    const std::function<QPointF(QPointF)>& convertToLocal, const QRectF& global, const std::optional<QRectF>& windowLimits,
    double canvasHeight, double canvasWidth);

// The snapshots a frame watermarks: one per listed region that is on stage with a usable rectangle.
std::vector<Reusable3dCanvasProtectedFlutterRegionSnapshot> protectedFlutterRegionSnapshots(
    const std::vector<std::shared_ptr<Reusable3dCanvasProtectedFlutterRegion>>& regions,
    const std::function<QPointF(QPointF)>& convertToLocal, double canvasHeight, double canvasWidth);

// The view: `builder` is called with whether the canvas currently watermarks it, each time that
// changes, and its content replaces the previous one.
class Reusable3dCanvasProtectedFlutterSurface : public QWidget {
 public:
  using Builder = std::function<QWidget*(bool canvasWatermarked)>;
  Reusable3dCanvasProtectedFlutterSurface(Builder builder, std::string debugLabel, QWidget* parent = nullptr);
  ~Reusable3dCanvasProtectedFlutterSurface() override;

  const std::shared_ptr<Reusable3dCanvasProtectedFlutterRegion>& region() const { return region_; }
  bool canvasWatermarked() const { return built_ == true; }
  QWidget* content() const { return content_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void syncController();
  void reportRect();
  void rebuild();

  Builder builder_;
  std::string debugLabel_;
  std::shared_ptr<Reusable3dCanvasProtectedFlutterRegion> region_;
  Reusable3dCanvasControllerStateNotifier* notifier_ = nullptr;
  std::unique_ptr<ListensUpstreamOffstageWidget> offstage_;
  platform::Subscription regionSubscription_;
  platform::Subscription notifierSubscription_;
  std::optional<bool> built_;
  QWidget* content_ = nullptr;
};

}  // namespace annotation_editor

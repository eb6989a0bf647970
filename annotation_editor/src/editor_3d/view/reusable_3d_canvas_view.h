#pragma once
// Placed once around a screen area: its content fills the canvas, and one GL surface laid over
// the content (transparent to the pointer) shows the frame every 3D viewport inside draws into.
// The canvas owns the GL context, the renderer and the offscreen target; viewports only register
// clients with its controller state notifier.
#include <QWidget>

#include <memory>

#include "annotation_editor/src/editor_3d/view/draw_above_reusable_3d_canvas_view.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas.h"

namespace annotation_editor {

class Reusable3dCanvasSurface;
class Reusable3dCanvasImageSurface;

class Reusable3dCanvasView : public QWidget {
 public:
  Reusable3dCanvasView(QWidget* child, MissingContentWatermarkIdentityPolicy policy, QWidget* parent = nullptr,
                       ReadyToUseReusable3dCanvasDependencies dependencies = {});
  ~Reusable3dCanvasView() override;

  // The notifier of the nearest canvas enclosing `widget`; throws std::logic_error without one.
  static Reusable3dCanvasControllerStateNotifier& reusable3dCanvasControllerNotifierOf(const QWidget* widget);
  static Reusable3dCanvasControllerStateNotifier* reusable3dCanvasControllerNotifierNullableOf(const QWidget* widget);
  // Whether canvases made from now on draw through an offscreen context and show each frame as
  // an image, on any platform: the only way where there is no windowed GL (the screenshot
  // tools), and one that keeps the top layer visible above the frame, which the windowed GL
  // surface, composed over every widget, does not. Off by default: unit tests drive their
  // canvases by hand.
  static bool& offscreenRenderingEnabled();
  // The nearest canvas enclosing `widget` (the widget itself included), or null.
  static Reusable3dCanvasView* canvasOf(const QWidget* widget);
  // The top-layer registry of the nearest canvas, or null outside a canvas.
  static TopLayerWidgetsRegistry* topLayerWidgetsRegistryOf(const QWidget* widget);
  Reusable3dCanvasTopLayer& topLayer() { return *topLayer_; }

  Reusable3dCanvasControllerStateNotifier& notifier() { return notifier_; }
  void setMissingContentWatermarkIdentityPolicy(MissingContentWatermarkIdentityPolicy policy);
  bool initFailed() const { return initFailed_; }
  // The last frame as shown (for tests and screenshots).
  QImage grabFrame();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class Reusable3dCanvasSurface;
  friend class Reusable3dCanvasImageSurface;
  void initializeGpu();
  void applySize(int deviceWidth, int deviceHeight);
  void fail(const std::string& what);
  void releaseGpuResources();
  QPointF convertToLocal(QPointF global) const { return mapFromGlobal(global); }

  QWidget* child_;
  MissingContentWatermarkIdentityPolicy policy_;
  ReadyToUseReusable3dCanvasDependencies dependencies_;
  Reusable3dCanvasControllerStateNotifier notifier_;
  Reusable3dCanvasSurface* surface_;
  // Without windowed GL (the offscreen platform of tests and screenshots) frames are drawn with
  // an offscreen context and shown as an image, when the display offers one.
  Reusable3dCanvasImageSurface* imageSurface_ = nullptr;
  Reusable3dCanvasGlBridge* bridge_ = nullptr;
  std::unique_ptr<Reusable3dCanvasTopLayer> topLayer_;
  std::unique_ptr<platform::scene3d::GlRenderer> renderer_;
  std::unique_ptr<platform::scene3d::RenderTarget> renderTarget_;
  double appliedPixelRatio_ = 1;
  bool initDone_ = false;
  bool initFailed_ = false;
  bool gpuResourcesReleased_ = false;
};

}  // namespace annotation_editor

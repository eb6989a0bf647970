#pragma once
// What the shared GPU canvas draws and through what: viewport clients (a rectangle of the canvas
// in physical pixels, a camera, renderables and a clear colour) drawn by one rendering backend.
// Only the OpenGL backend exists here; the WebGPU path reports itself unavailable.
#include <QColor>
#include <QMatrix4x4>
#include <QRect>
#include <QRectF>
#include <QVector3D>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "annotation_editor/src/shared_gpu_canvas/shared_canvas_cameras.h"

namespace annotation_editor::shared_gpu_canvas {

enum class BackendPreference { automatic, forceWebGPU, forceWebGL };
enum class BackendType { webgpu, webgl };

// An operation this target does not offer.
class UnsupportedOperationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RenderableDescriptor {
 public:
  virtual ~RenderableDescriptor() = default;
};

// A line strip through `points`, placed by `transform`. Points are compared by list identity: a
// caller hands over a new list whenever the points change.
class PolylineDescriptor final : public RenderableDescriptor {
 public:
  using Points = std::shared_ptr<const std::vector<QVector3D>>;
  PolylineDescriptor(Points points, QColor color, QMatrix4x4 transform = QMatrix4x4())
      : transform(transform), points(std::move(points)), color(color) {}
  QMatrix4x4 transform;
  bool visible = true;
  int renderOrder = 0;
  Points points;
  QColor color;
};

using Camera = std::variant<std::shared_ptr<PerspectiveCamera>, std::shared_ptr<OrthographicCamera>>;

class ViewportClient {
 public:
  virtual ~ViewportClient() = default;
  virtual std::string id() const = 0;
  // Physical pixels from the canvas's top-left corner.
  virtual QRect viewport() const = 0;
  virtual Camera camera() const = 0;
  virtual std::vector<std::shared_ptr<const RenderableDescriptor>> renderables() const = 0;
  virtual QColor clearColor() const = 0;
  virtual int drawOrder() const { return 0; }
};

class BaseViewportClient : public ViewportClient {
 public:
  QRect viewport() const override { return QRect(static_cast<int>(x), static_cast<int>(y), width, height); }
  // Canvas-relative logical rectangle to physical pixels; the camera is fitted when the pixel
  // size changed and is positive (a pure move leaves it alone).
  void updateViewportFromLogicalRect(const QRectF& rect, double devicePixelRatio);

  double x = 0, y = 0;
  int width = 0, height = 0;
};

class RenderingBackend {
 public:
  virtual ~RenderingBackend() = default;
  virtual QCoro::Task<> initialize(int width, int height, double devicePixelRatio) = 0;
  virtual void resize(int width, int height) = 0;
  // Clients are filtered and sorted by the canvas.
  virtual void renderClients(const std::vector<ViewportClient*>& clients) = 0;
  virtual void clientRemoved(const ViewportClient& client) = 0;
  virtual void dispose() = 0;
  // The last frame as shown (the texture the canvas displays).
  virtual const QImage* frame() const = 0;
};

// False on this target.
QCoro::Task<bool> isWebGPUSupported();
// Throws UnsupportedOperationError for WebGPU.
QCoro::Task<std::unique_ptr<RenderingBackend>> createBackend(BackendType type, std::function<void()> requestRender);

}  // namespace annotation_editor::shared_gpu_canvas

#pragma once
// The shared GPU canvas's OpenGL backend: one offscreen GL context drawing into one texture
// through the scene-graph renderer. Each viewport client gets a small scene (a renderer camera
// mirroring its own camera, one line per renderable) drawn into its rectangle, and the content
// watermark goes over every client's rectangle afterwards, also when drawing a client failed.
#include <QImage>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "annotation_editor/src/content_protection/gpu_content_protection_state.h"
#include "annotation_editor/src/shared_gpu_canvas/rendering_backend.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/objects.h"

class QOpenGLContext;
class QOffscreenSurface;

namespace platform::scene3d {
class GlRenderer;
class RenderTarget;
}  // namespace platform::scene3d

namespace annotation_editor {
class Reusable3dCanvasWatermark;
}

namespace annotation_editor::shared_gpu_canvas {

// The GPU objects of one polyline: reused for whatever descriptor sits at its index next frame.
class WebGLPolylineHandle {
 public:
  static std::unique_ptr<WebGLPolylineHandle> create(platform::scene3d::Scene& scene,
                                                     std::shared_ptr<const PolylineDescriptor> descriptor);
  // Touches only what changed: the matrix by value, the colour by value, the points by list.
  void applyUpdate(std::shared_ptr<const PolylineDescriptor> descriptor);
  void dispose();
  const std::shared_ptr<platform::scene3d::LineSegments>& line() const { return line_; }
  int pointUploads() const { return pointUploads_; }
  int matrixWrites() const { return matrixWrites_; }

 private:
  void setPoints(const PolylineDescriptor::Points& points);
  void setMatrix(const QMatrix4x4& transform);

  std::shared_ptr<const PolylineDescriptor> descriptor_;
  std::shared_ptr<platform::scene3d::LineSegments> line_;
  std::shared_ptr<platform::scene3d::BufferGeometry> geometry_;
  std::shared_ptr<platform::scene3d::ShaderMaterial> material_;
  int pointUploads_ = 0;
  int matrixWrites_ = 0;
};

// Exact, entry by entry; an entry that is not a number never equals.
bool matricesEqual(const QMatrix4x4& a, const QMatrix4x4& b);
// A client viewport (physical pixels from the top-left) in texture coordinates (origin bottom-left).
QRect textureRect(const QRect& viewport, int textureHeight);

class WebGLBackend final : public RenderingBackend {
 public:
  explicit WebGLBackend(std::function<void()> requestRender, GpuContentProtectionDependencies watermark = {});
  ~WebGLBackend() override;

  QCoro::Task<> initialize(int width, int height, double devicePixelRatio) override;
  void resize(int width, int height) override;
  void renderClients(const std::vector<ViewportClient*>& clients) override;
  void clientRemoved(const ViewportClient& client) override;
  void dispose() override;
  const QImage* frame() const override { return frame_.isNull() ? nullptr : &frame_; }

  bool isInitialized() const { return initialized_; }
  std::size_t handleCount(const std::string& clientId) const;
  WebGLPolylineHandle* handle(const std::string& clientId, std::size_t index) const;
  // Without drawing (for callers that only keep the client data current).
  void syncClientData(const ViewportClient& client);

 private:
  struct ClientData {
    std::shared_ptr<platform::scene3d::Scene> scene = std::make_shared<platform::scene3d::Scene>();
    std::shared_ptr<platform::scene3d::Camera> camera;
    std::vector<std::unique_ptr<WebGLPolylineHandle>> handles;
  };
  void requireInitialized() const;
  void syncCamera(const Camera& own, ClientData& data);
  void syncRenderables(const std::vector<std::shared_ptr<const RenderableDescriptor>>& descriptors, ClientData& data);
  void renderClient(const ViewportClient& client);
  static void freeClientData(ClientData& data);

  std::function<void()> requestRender_;
  std::unique_ptr<Reusable3dCanvasWatermark> watermark_;
  bool initialized_ = false;
  bool disposed_ = false;
  std::unique_ptr<QOpenGLContext> context_;
  std::unique_ptr<QOffscreenSurface> surface_;
  std::unique_ptr<platform::scene3d::GlRenderer> renderer_;
  std::unique_ptr<platform::scene3d::RenderTarget> texture_;
  std::map<std::string, ClientData> clients_;
  int width_ = 0, height_ = 0;
  double pixelRatio_ = 1;
  QImage frame_;
};

}  // namespace annotation_editor::shared_gpu_canvas

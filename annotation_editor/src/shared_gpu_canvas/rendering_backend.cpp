#include "annotation_editor/src/shared_gpu_canvas/rendering_backend.h"

#include "annotation_editor/src/shared_gpu_canvas/webgl/webgl_backend.h"

namespace annotation_editor::shared_gpu_canvas {

void BaseViewportClient::updateViewportFromLogicalRect(const QRectF& rect, double devicePixelRatio) {
  x = rect.left() * devicePixelRatio;
  y = rect.top() * devicePixelRatio;
  const int newWidth = static_cast<int>(rect.width() * devicePixelRatio);
  const int newHeight = static_cast<int>(rect.height() * devicePixelRatio);
  const bool resized = newWidth != width || newHeight != height;
  width = newWidth;
  height = newHeight;
  if (!resized || width <= 0 || height <= 0) return;
  const auto own = camera();
  if (const auto* ortho = std::get_if<std::shared_ptr<OrthographicCamera>>(&own); ortho && *ortho) {
    (*ortho)->updateViewport(width, height);
  } else if (const auto* perspective = std::get_if<std::shared_ptr<PerspectiveCamera>>(&own); perspective && *perspective) {
    (*perspective)->updateAspect(static_cast<double>(width) / height);
  }
}

QCoro::Task<bool> isWebGPUSupported() { co_return false; }

QCoro::Task<std::unique_ptr<RenderingBackend>> createBackend(BackendType type, std::function<void()> requestRender) {
  if (type == BackendType::webgpu) throw UnsupportedOperationError("WebGPU is only available on web platforms");
  std::unique_ptr<RenderingBackend> backend = std::make_unique<WebGLBackend>(std::move(requestRender));
  co_return backend;
}

}  // namespace annotation_editor::shared_gpu_canvas

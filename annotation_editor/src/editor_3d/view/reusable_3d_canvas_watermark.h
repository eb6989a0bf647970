#pragma once
// Draws the viewer-identity watermark into the shared 3D canvas, on the GPU, over exactly the
// rectangles a frame protects. The tile comes from the content protection state and is uploaded
// once as a repeating texture that drifts slowly with time; whenever no tile of the current
// identity is available the rectangles are painted opaque black instead, never left bare.
#include <QPointF>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

#include "annotation_editor/src/content_protection/gpu_content_protection_state.h"

class QOpenGLShaderProgram;

namespace annotation_editor {

// How the repeating tile is laid over a canvas: texture coordinates are uv × repeat + offset, uv
// spanning the canvas, so one tile pixel covers one logical pixel and the pattern is anchored to
// the canvas rather than to the rectangles. The offset is the drift in tiles, reduced to [0, 1).
struct WatermarkTextureTransform {
  QPointF offset;
  QPointF repeat;
  bool operator==(const WatermarkTextureTransform&) const = default;
};
WatermarkTextureTransform watermarkTextureTransform(QPointF drift, int tileSize, int canvasWidth, int canvasHeight);

class Reusable3dCanvasWatermark {
 public:
  // `onChange` is called whenever a new tile or identity wants a frame; it must only request one.
  explicit Reusable3dCanvasWatermark(std::function<void()> onChange, GpuContentProtectionDependencies dependencies = {});
  ~Reusable3dCanvasWatermark();
  Reusable3dCanvasWatermark(const Reusable3dCanvasWatermark&) = delete;
  Reusable3dCanvasWatermark& operator=(const Reusable3dCanvasWatermark&) = delete;

  // Draws into the current GL context's framebuffer. `glRects` are disjoint, in GL window
  // coordinates (origin bottom-left). Viewport, scissor and scissor test are left as found.
  void renderOnto(const std::vector<QRect>& glRects, int canvasHeight, int canvasWidth);
  // Frees the GPU objects; the GL context that drew must be current.
  void dispose();

  bool isDisposed() const { return disposed_; }
  const ContentWatermarkTilePtr& installedTile() const { return installedTile_; }

 private:
  struct Gl;
  void installTile(const ContentWatermarkTilePtr& tile);
  void releaseGl();

  GpuContentProtectionState protection_;
  std::unique_ptr<Gl> gl_;
  unsigned tileTexture_ = 0;
  int tileSize_ = 0;
  ContentWatermarkTilePtr installedTile_;
  bool disposed_ = false;
};

}  // namespace annotation_editor

#pragma once
// Draws a scene through a camera with OpenGL 3.3 core, into the current framebuffer or into a
// render target. Programs are compiled once per cache key; buffers are uploaded when their
// attribute's version changes. Must be used on the thread of its GL context, with it current.
#include <QImage>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/scene3d/camera.h"
#include "platform/scene3d/objects.h"

class QOpenGLFunctions_3_3_Core;
class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;

namespace platform::scene3d {

// An offscreen colour + depth target. Its GL objects are made on first use by a renderer.
class RenderTarget {
 public:
  RenderTarget(int width, int height);
  ~RenderTarget();
  int width() const { return width_; }
  int height() const { return height_; }
  QOpenGLFramebufferObject* framebuffer();

 private:
  int width_;
  int height_;
  std::unique_ptr<QOpenGLFramebufferObject> fbo_;
};

struct RendererInfo {
  int programs = 0;
  int buffers = 0;
  int drawCalls = 0;  // of the last render
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  // Resolves the GL 3.3 core functions of the current context; false when it has none.
  bool initialize();
  // Frees every program and buffer; the context must be current.
  void releaseResources();

  void setClearColor(const Vec4& rgba) { clearColor_ = rgba; }
  void setViewport(int x, int y, int width, int height);
  void setScissor(int x, int y, int width, int height);
  void setScissorTest(bool enabled);
  // Null renders into the context's default framebuffer.
  void setRenderTarget(RenderTarget* target);
  void clear(bool color = true, bool depth = true, bool stencil = true);
  void render(Object3D& scene, Camera& camera);
  // The target's pixels, rows from the top.
  QImage readPixels(RenderTarget& target);
  const RendererInfo& info() const { return info_; }
  // The key of the program a drawable needs (material key plus per-draw features).
  static std::string programKeyFor(const Drawable& drawable);

 private:
  struct GpuBuffer {
    unsigned id = 0;
    std::uint64_t version = 0;
    std::weak_ptr<BufferAttribute> owner;
  };
  QOpenGLShaderProgram* programFor(const Drawable& drawable);
  unsigned bufferFor(const std::shared_ptr<BufferAttribute>& attribute, bool index);
  void draw(Drawable& drawable, Camera& camera);
  void bindAttribute(unsigned program, const char* name, const std::shared_ptr<BufferAttribute>& attribute,
                     bool instanced, std::vector<int>& enabled);
  void setUniforms(unsigned program, const Drawable& drawable, const Camera& camera);

  QOpenGLFunctions_3_3_Core* gl_ = nullptr;
  unsigned vao_ = 0;
  Vec4 clearColor_ = Vec4(0, 0, 0, 1);
  int viewportHeight_ = 1;
  float maxLineWidth_ = 1;
  RenderTarget* target_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<QOpenGLShaderProgram>> programs_;
  std::unordered_map<const BufferAttribute*, GpuBuffer> buffers_;
  RendererInfo info_;
};

}  // namespace platform::scene3d

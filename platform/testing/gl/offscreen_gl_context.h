#pragma once
// A current OpenGL 3.3 core context on an offscreen surface, for GL tests (run under xvfb).
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace platform::testing {

class OffscreenGlContext {
 public:
  // False when the display offers no GL 3.3 core context.
  bool makeCurrent() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    context_.setFormat(format);
    if (!context_.create()) return false;
    surface_.setFormat(context_.format());
    surface_.create();
    return context_.makeCurrent(&surface_);
  }
  void doneCurrent() { context_.doneCurrent(); }

 private:
  QOpenGLContext context_;
  QOffscreenSurface surface_;
};

}  // namespace platform::testing

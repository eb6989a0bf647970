#include "platform/scene3d/scene_gl_widget.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace platform::scene3d {

SceneGlWidget::SceneGlWidget(QWidget* parent) : QOpenGLWidget(parent) {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);  // polyline fills mark where points are skipped
  setFormat(format);
}

SceneGlWidget::~SceneGlWidget() {
  // GL objects go with the context they were made in.
  if (ready_ && context()) {
    makeCurrent();
    renderer_.releaseResources();
    doneCurrent();
  }
}

void SceneGlWidget::initializeGL() { ready_ = renderer_.initialize(); }

void SceneGlWidget::resizeGL(int w, int h) {
  if (auto* perspective = dynamic_cast<PerspectiveCamera*>(camera_.get()); perspective && h > 0) {
    perspective->aspect = static_cast<double>(w) / h;
    perspective->updateProjectionMatrix();
  }
}

void SceneGlWidget::paintGL() {
  if (!ready_) return;
  const qreal ratio = devicePixelRatioF();
  renderer_.setRenderTarget(nullptr);
  renderer_.setViewport(0, 0, static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
  renderer_.setClearColor(clearColor_);
  renderer_.clear();
  if (scene_ && camera_) renderer_.render(*scene_, *camera_);
}

}  // namespace platform::scene3d

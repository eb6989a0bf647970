#pragma once
// A widget that shows a scene through a camera with the GL renderer (OpenGL 3.3 core).
#include <QOpenGLWidget>
#include <memory>

#include "platform/scene3d/gl_renderer.h"

namespace platform::scene3d {

class SceneGlWidget : public QOpenGLWidget {
 public:
  explicit SceneGlWidget(QWidget* parent = nullptr);
  ~SceneGlWidget() override;
  void setScene(std::shared_ptr<Scene> scene) { scene_ = std::move(scene); }
  // A perspective camera follows the widget's aspect.
  void setCamera(std::shared_ptr<Camera> camera) { camera_ = std::move(camera); }
  void setClearColor(const Vec4& rgba) { clearColor_ = rgba; }
  const GlRenderer& renderer() const { return renderer_; }

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;

 private:
  std::shared_ptr<Scene> scene_;
  std::shared_ptr<Camera> camera_;
  GlRenderer renderer_;
  Vec4 clearColor_ = Vec4(0, 0, 0, 1);
  bool ready_ = false;
};

}  // namespace platform::scene3d

#include "annotation_editor/src/shared_gpu_canvas/shared_canvas_cameras.h"

#include <gtest/gtest.h>

namespace annotation_editor::shared_gpu_canvas {
namespace {

void expectNear(const QVector3D& actual, const QVector3D& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-5);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-5);
  EXPECT_NEAR(actual.z(), expected.z(), 1e-5);
}

TEST(SharedCanvasPerspectiveCamera, ProjectionAtOnceViewAfterTheFirstChange) {
  PerspectiveCamera camera;
  EXPECT_TRUE(camera.viewMatrix().isIdentity());
  EXPECT_TRUE(camera.combinedMatrix().isIdentity());
  const auto& p = camera.projectionMatrix();
  const double t = std::tan(0.4);
  EXPECT_NEAR(p(0, 0), 1 / t, 1e-5);
  EXPECT_NEAR(p(1, 1), 1 / t, 1e-5);
  EXPECT_NEAR(p(2, 2), -1.002002002002002, 1e-6);
  EXPECT_NEAR(p(2, 3), -0.20020020020020018, 1e-6);
  EXPECT_EQ(p(3, 2), -1);
  EXPECT_EQ(p(3, 3), 0);

  camera.updateAspect(2);
  EXPECT_NEAR(camera.projectionMatrix()(0, 0), 1 / (2 * t), 1e-5);
  EXPECT_FALSE(camera.combinedMatrix().isIdentity());
  EXPECT_TRUE(camera.viewMatrix().isIdentity());

  // A look-at from (0, 0, 10) to the origin: the target lands 10 units in front, the camera at 0.
  camera.setTarget(QVector3D(0, 0, 0));
  expectNear(camera.viewMatrix().map(QVector3D(0, 0, 0)), QVector3D(0, 0, -10));
  camera.setPosition(QVector3D(5, 0, 0));
  expectNear(camera.viewMatrix().map(QVector3D(5, 0, 0)), QVector3D(0, 0, 0));
  expectNear(camera.viewMatrix().map(QVector3D(0, 0, 0)), QVector3D(0, 0, -5));
  expectNear(camera.viewMatrix().map(QVector3D(5, 1, 0)), QVector3D(0, 1, 0));  // up stays up
  EXPECT_TRUE(qFuzzyCompare(camera.combinedMatrix(), camera.projectionMatrix() * camera.viewMatrix()));
  // The target projects to the centre of the view.
  expectNear(camera.combinedMatrix().map(QVector3D(0, 0, 0)) * QVector3D(1, 1, 0), QVector3D(0, 0, 0));
}

TEST(SharedCanvasOrthographicCamera, FrustumFollowsTheViewportAspect) {
  OrthographicCamera camera(-10);
  EXPECT_TRUE(camera.combinedMatrix().isIdentity());
  EXPECT_EQ(camera.top(), 1.5f);

  camera.updateViewport(800, 400);
  EXPECT_EQ(camera.left(), -2);
  EXPECT_EQ(camera.right(), 2);
  EXPECT_EQ(camera.top(), 1);
  EXPECT_EQ(camera.bottom(), -1);
  // The frustum's corners map to the corners of clip space, whatever the depth within it.
  expectNear(camera.combinedMatrix().map(QVector3D(2, 1, 5)) * QVector3D(1, 1, 0), QVector3D(1, 1, 0));
  expectNear(camera.combinedMatrix().map(QVector3D(-2, -1, 0)) * QVector3D(1, 1, 0), QVector3D(-1, -1, 0));
  // Near −10 and far 10 from the camera at z = 10: z = 20 is the near plane, z = 0 the far one.
  EXPECT_NEAR(camera.combinedMatrix().map(QVector3D(0, 0, 20)).z(), -1, 1e-6);
  EXPECT_NEAR(camera.combinedMatrix().map(QVector3D(0, 0, 0)).z(), 1, 1e-6);

  const auto before = camera.combinedMatrix();
  camera.updateViewport(0, 400);
  EXPECT_EQ(camera.combinedMatrix(), before);
  camera.updateViewport(400, 800);
  EXPECT_EQ(camera.top(), 4);
}

}  // namespace
}  // namespace annotation_editor::shared_gpu_canvas

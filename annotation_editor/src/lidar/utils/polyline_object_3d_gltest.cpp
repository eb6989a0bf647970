// Draws polylines on the real GL stack: the wall band stands on its edge where the camera
// projects it, the vertex markers are discs, and a fill that only marks the stencil keeps the
// point cloud from drawing the points it covers.
#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/testing/polyline_scene_fixtures.h"
#include "annotation_editor/src/lidar/utils/polyline_object_3d.h"
#include "platform/testing/gl/gl_renderer_test.h"

namespace annotation_editor {
namespace {

using namespace platform::scene3d;

constexpr int kW = 640, kH = 480;

class PolylineObject3dGlTest : public platform::testing::GlRendererTest {
 protected:
  QImage draw(Scene& scene, Camera& camera) {
    RenderTarget target(kW, kH);
    renderer_.setRenderTarget(&target);
    renderer_.clear();
    renderer_.render(scene, camera);
    QImage image = renderer_.readPixels(target);
    renderer_.setRenderTarget(nullptr);
    return image;
  }

  static QPoint pixelOf(const Vec3& world, const Camera& camera) {
    const Vec3 ndc = project(world, camera);
    return QPoint(static_cast<int>((ndc.x() * 0.5 + 0.5) * kW), static_cast<int>((-ndc.y() * 0.5 + 0.5) * kH));
  }
};

TEST_F(PolylineObject3dGlTest, WallBandStandsOnItsEdge) {
  auto scene = std::make_shared<Scene>();
  scene->background = Vec4(0, 0, 0, 1);
  auto line = testing::polylineThrough({{-1, 0, 0}, {1, 0, 0}}, QUuid::createUuid());
  scene->add(std::make_shared<PolylineObject3d>(testing::figureOf(line), testing::settings({.height = 0.5, .opacity = 1}),
                                                false, PolylineObject3d::Options{}));

  // From the side, a little above the edge, z up.
  PerspectiveCamera camera(50, double(kW) / kH, 0.1, 100);
  camera.up = vec3(0, 0, 1);
  camera.position = vec3(0, -4, 0.25);
  camera.lookAt(vec3(0, 0, 0.25));
  camera.updateMatrixWorld();
  const QImage image = draw(*scene, camera);

  const QColor yellow(255, 255, 0);
  for (const Vec3& inside : {vec3(0, 0, 0.25), vec3(-0.8f, 0, 0.1f), vec3(0.8f, 0, 0.4f)}) {
    const QPoint px = pixelOf(inside, camera);
    EXPECT_EQ(QColor(image.pixel(px)), yellow) << px.x() << "," << px.y();
  }
  // Nothing below the edge, above the band or beyond its ends.
  for (const Vec3& outside : {vec3(0, 0, -0.1f), vec3(0, 0, 0.6f), vec3(1.2f, 0, 0.25f)}) {
    const QPoint px = pixelOf(outside, camera);
    EXPECT_EQ(QColor(image.pixel(px)), QColor(0, 0, 0)) << px.x() << "," << px.y();
  }
}

TEST_F(PolylineObject3dGlTest, HiddenFillMasksThePointsUnderItAndMarkersAreDiscs) {
  auto scene = std::make_shared<Scene>();
  scene->background = Vec4(0, 0, 0, 1);
  auto square = testing::squarePolyline(QUuid::createUuid(), -1, -1, 0, 2);
  auto polyline = std::make_shared<PolylineObject3d>(
      testing::figureOf(square), testing::settings({.enabled = false, .hidePointsUnderPolylines = true}), true,
      PolylineObject3d::Options{});
  scene->add(polyline);

  // Points below the polyline, drawn after it and only where the stencil is not 1.
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", std::make_shared<BufferAttribute>(std::vector<float>{0, 0, -1, 2.5, 0, -1}, 3));
  auto material = std::make_shared<PointsMaterial>();
  material->size = 6;
  material->sizeAttenuation = false;
  material->stencilWrite = true;
  material->stencilWriteMask = 0;
  material->stencilRef = 1;
  material->stencilFunc = kNotEqualStencilFunc;
  material->transparent = true;
  material->depthTest = false;
  auto points = std::make_shared<Points>(geometry, material);
  points->renderOrder = 1;
  scene->add(points);

  // From above, x to the right and y up in the image.
  PerspectiveCamera camera(50, double(kW) / kH, 0.1, 100);
  camera.up = vec3(0, 1, 0);
  camera.position = vec3(0, 0, 8);
  camera.lookAt(vec3(0, 0, 0));
  camera.updateMatrixWorld();
  const QImage image = draw(*scene, camera);

  EXPECT_EQ(QColor(image.pixel(pixelOf(vec3(0, 0, -1), camera))), QColor(0, 0, 0));
  EXPECT_EQ(QColor(image.pixel(pixelOf(vec3(2.5f, 0, -1), camera))), QColor(255, 255, 255));
  // The fill draws no colour of its own.
  EXPECT_EQ(QColor(image.pixel(pixelOf(vec3(0.5f, 0.5f, 0), camera))), QColor(0, 0, 0));

  // A marker: a disc in its default colour inside a white rim, nothing beyond it. Looked at off
  // the two edges that leave the vertex along its row and column.
  const QPoint corner = pixelOf(vec3(1, 1, 0), camera);
  // 0.025 of half the viewport height is 6 pixels: the rim lies 5 to 6 pixels from the centre.
  EXPECT_EQ(QColor(image.pixel(corner + QPoint(-2, 2))), QColor(PolylineObject3d::kPointColorDefault));
  EXPECT_EQ(QColor(image.pixel(corner + QPoint(2, -3))), QColor(PolylineObject3d::kPointColorDefault));
  bool rim = false;
  for (int d = 3; d <= 5; ++d) rim = rim || QColor(image.pixel(corner + QPoint(d, -d))) == QColor(255, 255, 255);
  EXPECT_TRUE(rim);
  EXPECT_EQ(QColor(image.pixel(corner + QPoint(6, -6))), QColor(0, 0, 0));
}

}  // namespace
}  // namespace annotation_editor

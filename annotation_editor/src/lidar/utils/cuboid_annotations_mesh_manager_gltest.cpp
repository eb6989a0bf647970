// Draws one frame's cuboids through the cuboid manager on the real GL stack and checks that their
// edges and heading marks land where the camera projects them, and nothing else is drawn.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>

#include "annotation_editor/src/lidar/utils/cuboid_annotations_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/testing/cuboid_scene_fixtures.h"
#include "platform/scene3d/gl_renderer.h"
#include "platform/testing/gl/offscreen_gl_context.h"

namespace annotation_editor {
namespace {

namespace s3d = platform::scene3d;
using testing::cuboid;
using testing::frame;
using testing::uid;

constexpr int kW = 320, kH = 240;

QPoint pixelOf(const s3d::Vec3& world, const s3d::Camera& camera) {
  const s3d::Vec3 ndc = s3d::project(world, camera);
  return QPoint(static_cast<int>((ndc.x() * 0.5 + 0.5) * kW), static_cast<int>((-ndc.y() * 0.5 + 0.5) * kH));
}

bool sameColor(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 && std::abs(a.blue() - b.blue()) <= 1;
}

// Whether a pixel within one of `at` has this colour (lines are one pixel wide).
bool drawnNear(const QImage& image, QPoint at, const QColor& color) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const QPoint p = at + QPoint(dx, dy);
      if (image.rect().contains(p) && sameColor(QColor(image.pixel(p)), color)) return true;
    }
  }
  return false;
}

TEST(CuboidManagerGl, FrameCuboidEdgesLandWhereTheCameraProjectsThem) {
  platform::testing::OffscreenGlContext gl;
  ASSERT_TRUE(gl.makeCurrent()) << "no GL 3.3 core context";
  s3d::GlRenderer renderer;
  ASSERT_TRUE(renderer.initialize());

  CuboidAnnotationsMeshManagerV2 manager({frame(0)}, true, false, std::nullopt, {}, {},
                                         CuboidAnnotationsMeshManagerOptions{.framesToStage = {frame(0)}});
  manager.setServerColorLookup([](const std::string& label) -> std::optional<QRgb> {
    return label == "bus" ? std::optional<QRgb>(0xFF0000FF) : std::optional<QRgb>(0xFFFF0000);
  });
  const auto car = cuboid({.track = uid(1), .label = "car", .x = -4, .dx = 4, .dy = 2, .dz = 1});
  const auto bus = cuboid({.track = uid(2), .label = "bus", .x = 4, .y = 1, .dx = 2, .dy = 4, .dz = 1});
  manager.replaceAllCuboids({{frame(0), {{car, {}}, {bus, {}}}}});

  auto scene = std::make_shared<s3d::Scene>();
  scene->background = s3d::Vec4(0, 0, 0, 1);
  auto mode = std::make_shared<RecordedRgbVisualizationMode>();
  for (const auto& o : manager.bindToScene(SceneInteractionsProvider::forScene(scene), {{mode}, std::nullopt, mode})) {
    scene->add(o);
  }
  ASSERT_EQ(scene->children().size(), 3u);  // wireframes, faces, pick boxes

  // Straight down onto the boxes, +y up on screen.
  s3d::PerspectiveCamera camera(50, double(kW) / kH, 0.1, 100);
  camera.position = s3d::vec3(0, 0, 20);
  camera.up = s3d::vec3(0, 1, 0);
  camera.lookAt(s3d::vec3(0, 0, 0));
  camera.updateMatrixWorld();
  scene->updateMatrixWorld();

  s3d::RenderTarget target(kW, kH);
  renderer.setRenderTarget(&target);
  renderer.render(*scene, camera);
  const QImage image = renderer.readPixels(target);
  renderer.setRenderTarget(nullptr);
  EXPECT_EQ(renderer.info().drawCalls, 2);  // the pick boxes are never drawn

  const QColor red(255, 0, 0), blue(0, 0, 255), black(0, 0, 0);
  // Middles of the car's back, left and right top edges, and of the bus's.
  for (const auto& p : {s3d::vec3(-6, 0, 0.5), s3d::vec3(-4, 1, 0.5), s3d::vec3(-4, -1, 0.5)}) {
    EXPECT_TRUE(drawnNear(image, pixelOf(p, camera), red)) << p.transpose();
  }
  for (const auto& p : {s3d::vec3(3, 1, 0.5), s3d::vec3(4, 3, 0.5), s3d::vec3(4, -1, 0.5)}) {
    EXPECT_TRUE(drawnNear(image, pixelOf(p, camera), blue)) << p.transpose();
  }
  // The car's chevron crosses x = -4 at a quarter of its width from the centre line.
  EXPECT_TRUE(drawnNear(image, pixelOf(s3d::vec3(-4, 0.5, 0.5), camera), red));
  // Inside the outlines, between the chevron strokes, and outside both boxes nothing is drawn.
  EXPECT_EQ(QColor(image.pixel(pixelOf(s3d::vec3(-4, 0, 0.5), camera))), black);
  EXPECT_EQ(QColor(image.pixel(pixelOf(s3d::vec3(0, -3, 0), camera))), black);
  EXPECT_EQ(QColor(image.pixel(5, 5)), black);

  // Hidden cuboids draw nothing; the dashed selection preview draws its dashes and leaves its gaps.
  manager.onCuboidsVisibilityChanged(false);
  manager.replaceSelectionPreviewCuboid(cuboid({.x = 0, .y = -5, .dx = 6, .dy = 2, .dz = 1}));
  renderer.setRenderTarget(&target);
  renderer.render(*scene, camera);
  const QImage hidden = renderer.readPixels(target);
  renderer.setRenderTarget(nullptr);
  EXPECT_FALSE(drawnNear(hidden, pixelOf(s3d::vec3(-6, 0, 0.5), camera), red));
  const QColor previewColor(111, 193, 224);
  // The top edge from corner 4 at (-3, -6) along +x: dashes of 0.12 m every 0.18 m.
  int dashPixels = 0, gapPixels = 0;
  for (int i = 0; i < 30; ++i) {
    const double along = 0.03 + i * 0.18;  // inside a dash
    dashPixels += drawnNear(hidden, pixelOf(s3d::vec3(-3 + along, -6, 0.5), camera), previewColor) ? 1 : 0;
    const QPoint gap = pixelOf(s3d::vec3(-3 + along + 0.12, -6, 0.5), camera);  // the middle of the gap after it
    gapPixels += sameColor(QColor(hidden.pixel(gap)), previewColor) ? 1 : 0;
  }
  EXPECT_GE(dashPixels, 25);
  EXPECT_LE(gapPixels, 15);  // a solid line would colour every one (gaps are under a pixel wide)

  renderer.releaseResources();
  gl.doneCurrent();
}

}  // namespace
}  // namespace annotation_editor

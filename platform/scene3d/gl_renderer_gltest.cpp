// Renders a generated point cloud and a box offscreen on the real GL stack and checks that their
// pixels land where the camera's projection says.
#include <gtest/gtest.h>


#include "platform/scene3d/gl_renderer.h"
#include "platform/scene3d/scene_gl_widget.h"
#include "platform/testing/gl/offscreen_gl_context.h"

namespace platform::scene3d {
namespace {

class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.makeCurrent()) << "no GL 3.3 core context";
    ASSERT_TRUE(renderer_.initialize());
  }
  void TearDown() override {
    renderer_.releaseResources();
    gl_.doneCurrent();
  }

  // Pixel (column, row from the top) of a world point in a w x h image.
  static QPoint pixelOf(const Vec3& world, const Camera& camera, int w, int h) {
    const Vec3 ndc = project(world, camera);
    return QPoint(static_cast<int>((ndc.x() * 0.5 + 0.5) * w), static_cast<int>((-ndc.y() * 0.5 + 0.5) * h));
  }

  platform::testing::OffscreenGlContext gl_;
  GlRenderer renderer_;
};

TEST_F(GlRendererTest, PointsAndBoxLandWhereTheCameraProjectsThem) {
  constexpr int kW = 320, kH = 240;
  auto scene = std::make_shared<Scene>();
  scene->background = Vec4(0, 0, 0, 1);

  // A 5 x 5 grid of half-float points in the plane x = 0, left of the box.
  std::vector<std::uint16_t> codes;
  const auto half = [](float v) {
    // Exact small integers and halves only: sign, exponent and top mantissa bits.
    if (v == 0) return std::uint16_t{0};
    const std::uint16_t sign = v < 0 ? 0x8000 : 0;
    float a = std::abs(v);
    int e = 0;
    while (a >= 2) { a /= 2; ++e; }
    while (a < 1) { a *= 2; --e; }
    return static_cast<std::uint16_t>(sign | ((e + 15) << 10) | static_cast<int>((a - 1) * 1024));
  };
  std::vector<Vec3> gridPoints;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      const Vec3 p = vec3(0, -3 - i * 0.5, -1 + j * 0.5);
      gridPoints.push_back(p);
      codes.insert(codes.end(), {half(p.x()), half(p.y()), half(p.z())});
    }
  }
  auto pointsGeometry = std::make_shared<BufferGeometry>();
  pointsGeometry->setAttribute("position", BufferAttribute::fromHalfFloats(codes, 3));
  auto pointsMaterial = std::make_shared<PointsMaterial>();
  pointsMaterial->size = 5;
  pointsMaterial->sizeAttenuation = false;
  pointsMaterial->color = vec3(0, 1, 0);
  scene->add(std::make_shared<Points>(pointsGeometry, pointsMaterial));

  auto boxMaterial = std::make_shared<BasicMaterial>();
  boxMaterial->color = vec3(1, 0, 0);
  auto box = std::make_shared<Mesh>(BufferGeometry::box(1, 1, 1), boxMaterial);
  box->position = vec3(0, 2, 0);
  scene->add(box);

  // Looking along -x from x = 10, z up.
  PerspectiveCamera camera(50, double(kW) / kH, 0.1, 100);
  camera.up = vec3(0, 0, 1);
  camera.position = vec3(10, 0, 0);
  camera.lookAt(vec3(0, 0, 0));
  camera.updateMatrixWorld();

  RenderTarget target(kW, kH);
  renderer_.setRenderTarget(&target);
  renderer_.render(*scene, camera);
  const QImage image = renderer_.readPixels(target);
  renderer_.setRenderTarget(nullptr);
  ASSERT_EQ(image.size(), QSize(kW, kH));
  EXPECT_EQ(renderer_.info().drawCalls, 2);

  const QPoint boxPixel = pixelOf(vec3(0.5f, 2, 0), camera, kW, kH);
  EXPECT_EQ(QColor(image.pixel(boxPixel)), QColor(255, 0, 0)) << boxPixel.x() << "," << boxPixel.y();
  // The box is on the right of the image (+y is to the camera's right when it looks along -x).
  EXPECT_GT(boxPixel.x(), kW / 2);
  for (const Vec3& p : gridPoints) {
    const QPoint px = pixelOf(p, camera, kW, kH);
    EXPECT_EQ(QColor(image.pixel(px)), QColor(0, 255, 0)) << px.x() << "," << px.y();
  }
  // Between the grid points and away from the box stays background.
  const QPoint gap = pixelOf(vec3(0, -3.25f, -0.75f), camera, kW, kH);
  EXPECT_EQ(QColor(image.pixel(gap)), QColor(0, 0, 0));
  EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(0, 0, 0));
}

TEST_F(GlRendererTest, ProgramsAreSharedByCacheKeyAndCameraLayersFilterObjects) {
  auto scene = std::make_shared<Scene>();
  auto material = std::make_shared<BasicMaterial>();
  auto a = std::make_shared<Mesh>(BufferGeometry::box(1, 1, 1), material);
  auto b = std::make_shared<Mesh>(BufferGeometry::box(1, 1, 1), material);
  auto onlyLayer1 = std::make_shared<Mesh>(BufferGeometry::box(1, 1, 1), material);
  onlyLayer1->layers.set(1);
  scene->add(a);
  scene->add(b);
  scene->add(onlyLayer1);
  PerspectiveCamera camera;
  camera.position = vec3(0, 0, 5);
  RenderTarget target(16, 16);
  renderer_.setRenderTarget(&target);
  renderer_.render(*scene, camera);
  EXPECT_EQ(renderer_.info().drawCalls, 2);
  EXPECT_EQ(renderer_.info().programs, 1);
  camera.layers.enable(1);
  renderer_.render(*scene, camera);
  EXPECT_EQ(renderer_.info().drawCalls, 3);
  renderer_.setRenderTarget(nullptr);
}

TEST(SceneGlWidget, ShowsTheSceneInAWidget) {
  SceneGlWidget widget;
  widget.resize(64, 64);
  auto scene = std::make_shared<Scene>();
  auto material = std::make_shared<BasicMaterial>();
  material->color = vec3(0, 0, 1);
  scene->add(std::make_shared<Mesh>(BufferGeometry::box(1, 1, 1), material));
  auto camera = std::make_shared<PerspectiveCamera>(50, 1, 0.1, 100);
  camera->position = vec3(0, 0, 3);
  widget.setScene(scene);
  widget.setCamera(camera);
  widget.show();
  const QImage frame = widget.grabFramebuffer();
  ASSERT_FALSE(frame.isNull());
  EXPECT_EQ(QColor(frame.pixel(frame.width() / 2, frame.height() / 2)), QColor(0, 0, 255));
  EXPECT_EQ(QColor(frame.pixel(1, 1)), QColor(0, 0, 0));
}

}  // namespace
}  // namespace platform::scene3d

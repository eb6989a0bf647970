#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/scene3d/camera.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/objects.h"
#include "platform/scene3d/raycaster.h"

namespace platform::scene3d {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(Scene3dMath, EulerRoundTripsThroughQuaternionInEveryOrder) {
  for (const auto order : {EulerOrder::XYZ, EulerOrder::YXZ, EulerOrder::ZXY, EulerOrder::ZYX, EulerOrder::YZX,
                           EulerOrder::XZY}) {
    const Euler e{0.3, -0.7, 1.1, order};
    const Euler back = Euler::fromQuaternion(e.toQuaternion(), order);
    EXPECT_NEAR(back.x, e.x, 1e-9);
    EXPECT_NEAR(back.y, e.y, 1e-9);
    EXPECT_NEAR(back.z, e.z, 1e-9);
  }
  // XYZ is Rx * Ry * Rz: a yaw-only rotation about z turns +x into +y.
  const Vec3 turned = (Euler{0, 0, kPi / 2, EulerOrder::ZYX}.toQuaternion() * Eigen::Vector3d(1, 0, 0)).cast<float>();
  EXPECT_NEAR(turned.y(), 1, 1e-6);
}

TEST(Scene3dMath, RayBoxAndPlane) {
  const Box3f box(vec3(-1, -1, -1), vec3(1, 1, 1));
  struct Case {
    Vec3 origin, direction;
    std::optional<Vec3> hit;
  };
  const Case cases[] = {
      {vec3(-5, 0, 0), vec3(1, 0, 0), vec3(-1, 0, 0)},   // entry point
      {vec3(0, 0, 0), vec3(0, 0, 1), vec3(0, 0, 1)},     // origin inside: exit point
      {vec3(5, 0, 0), vec3(1, 0, 0), std::nullopt},      // box behind the origin
      {vec3(-5, 3, 0), vec3(1, 0, 0), std::nullopt},     // passes beside
  };
  for (const auto& c : cases) {
    const auto hit = Ray{c.origin, c.direction}.intersectBox(box);
    ASSERT_EQ(hit.has_value(), c.hit.has_value());
    if (hit) {
      EXPECT_TRUE(hit->isApprox(*c.hit));
    }
  }
  // A flat box is hit at its plane.
  const Ray down{vec3(0.5, 0.5, 3), vec3(0, 0, -1)};
  EXPECT_TRUE(down.intersectBox(Box3f(vec3(0, 0, 1), vec3(1, 1, 1))).has_value());
  const Plane ground{vec3(0, 0, 1), 0};
  const Ray parallel{vec3(0, 0, 1), vec3(1, 0, 0)};
  const Ray away{vec3(0, 0, 1), vec3(0, 0, 1)};
  const Ray toward{vec3(2, 3, 4), vec3(0, 0, -1)};
  EXPECT_FALSE(parallel.intersectPlane(ground).has_value());
  EXPECT_FALSE(away.intersectPlane(ground).has_value());
  EXPECT_TRUE(toward.intersectPlane(ground)->isApprox(vec3(2, 3, 0)));
}

TEST(Scene3dCamera, PerspectiveProjectsTheViewAxisToTheCentreAndBack) {
  PerspectiveCamera camera(50, 4.0 / 3.0, 0.1, 100);
  camera.position = vec3(0, 0, 10);
  camera.lookAt(vec3(0, 0, 0));
  camera.updateMatrixWorld();
  const Vec3 ndc = project(vec3(0, 0, 0), camera);
  EXPECT_NEAR(ndc.x(), 0, 1e-6);
  EXPECT_NEAR(ndc.y(), 0, 1e-6);
  // A point at the top edge of the vertical field of view lands on y = 1.
  const double top = 10 * std::tan(25 * kPi / 180);
  EXPECT_NEAR(project(vec3(0, top, 0), camera).y(), 1, 1e-5);
  const Vec3 back = unproject(project(vec3(1, 2, 3), camera), camera);
  EXPECT_TRUE(back.isApprox(vec3(1, 2, 3), 1e-4f));
}

TEST(Scene3dCamera, ViewOffsetShiftsTheProjectedWindow) {
  OrthographicCamera camera(-2, 2, 1, -1, 0.1, 10);
  camera.position = vec3(0, 0, 5);
  camera.updateMatrixWorld();
  // Right half of a 200 x 100 image: the point at x = 1 (a quarter in) sits in the window's middle.
  camera.setViewOffset({200, 100, 100, 0, 100, 100});
  EXPECT_NEAR(project(vec3(1, 0, 0), camera).x(), 0, 1e-6);
  camera.clearViewOffset();
  EXPECT_NEAR(project(vec3(1, 0, 0), camera).x(), 0.5, 1e-6);
}

TEST(Scene3dRaycaster, HitsMeshesPointsAndLinesOnSharedLayersSortedByDistance) {
  auto scene = std::make_shared<Scene>();
  auto box = std::make_shared<Mesh>(BufferGeometry::box(2, 2, 2), std::make_shared<BasicMaterial>());
  box->position = vec3(0.3f, 0.1f, -10);  // off the face diagonal: one triangle hit
  auto pointsGeometry = std::make_shared<BufferGeometry>();
  pointsGeometry->setAttribute("position", std::make_shared<BufferAttribute>(std::vector<float>{0, 0, -5, 3, 0, -5}, 3));
  auto points = std::make_shared<Points>(pointsGeometry, std::make_shared<PointsMaterial>());
  auto lineGeometry = std::make_shared<BufferGeometry>();
  lineGeometry->setAttribute("position",
                             std::make_shared<BufferAttribute>(std::vector<float>{-1, 0.2f, -7, 1, 0.2f, -7}, 3));
  auto line = std::make_shared<LineSegments>(lineGeometry, std::make_shared<BasicMaterial>());
  auto hidden = std::make_shared<Mesh>(BufferGeometry::box(2, 2, 2), std::make_shared<BasicMaterial>());
  hidden->position = vec3(0, 0, -3);
  hidden->layers.set(1);
  scene->add(box);
  scene->add(points);
  scene->add(line);
  scene->add(hidden);
  scene->updateMatrixWorld();

  Raycaster raycaster;
  raycaster.params.pointsThreshold = 0.1f;
  raycaster.params.linesThreshold = 0.3f;
  PerspectiveCamera camera(50, 1, 0.1, 100);
  camera.updateMatrixWorld();
  raycaster.setFromCamera(Vec2(0, 0), camera);
  const auto hits = raycaster.intersectObject(*scene);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].object, points.get());
  EXPECT_EQ(hits[0].index, 0);
  EXPECT_EQ(hits[1].object, line.get());
  EXPECT_EQ(hits[2].object, box.get());
  EXPECT_NEAR(hits[2].distance, 9, 1e-5);
  EXPECT_TRUE(hits[2].point.isApprox(vec3(0, 0, -9)));
}

TEST(Scene3dRaycaster, IndexedLineSegmentsFollowTheirIndex) {
  // Vertex 0 and 1 are far off the ray; only the indexed pair (2, 1) crosses it.
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", std::make_shared<BufferAttribute>(
                                         std::vector<float>{5, 5, -5, 1, 0, -5, -1, 0, -5}, 3));
  geometry->setIndex(std::make_shared<BufferAttribute>(std::vector<std::uint16_t>{0, 1, 2, 1}, 1, false));
  auto line = std::make_shared<LineSegments>(geometry, std::make_shared<BasicMaterial>());
  line->updateMatrixWorld();
  Raycaster raycaster;
  raycaster.params.linesThreshold = 0.3f;
  PerspectiveCamera camera(50, 1, 0.1, 100);
  camera.updateMatrixWorld();
  raycaster.setFromCamera(Vec2(0, 0), camera);
  const auto hits = raycaster.intersectObject(*line);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].index, 2);
  EXPECT_TRUE(hits[0].point.isApprox(vec3(0, 0, -5)));
}

TEST(Scene3dGeometry, PlaneFacesPlusZWithCounterClockwiseTriangles) {
  const auto plane = BufferGeometry::plane(2, 4);
  const auto position = plane->attribute("position");
  const auto& index = plane->index();
  ASSERT_EQ(index->count(), 6);
  for (int t = 0; t < 6; t += 3) {
    const Vec3 a = position->getXYZ(static_cast<int>(index->get(t, 0)));
    const Vec3 b = position->getXYZ(static_cast<int>(index->get(t + 1, 0)));
    const Vec3 c = position->getXYZ(static_cast<int>(index->get(t + 2, 0)));
    EXPECT_GT((b - a).cross(c - a).z(), 0);
  }
  plane->computeBoundingBox();
  EXPECT_TRUE(plane->boundingBox()->min.isApprox(vec3(-1, -2, 0)));
  EXPECT_TRUE(plane->boundingBox()->max.isApprox(vec3(1, 2, 0)));
}

TEST(Scene3dRaycaster, InstancedMeshReportsTheInstanceHit) {
  auto mesh = std::make_shared<InstancedMesh>(BufferGeometry::box(1, 1, 1), std::make_shared<BasicMaterial>(), 2);
  mesh->setMatrixAt(0, compose(vec3(5, 0, 0), Quat::Identity(), Vec3::Ones()));
  mesh->setMatrixAt(1, compose(vec3(0.2f, 0.1f, -4), Quat::Identity(), vec3(2, 2, 2)));
  mesh->updateMatrixWorld();
  Raycaster raycaster;
  raycaster.ray = Ray{vec3(0, 0, 0), vec3(0, 0, -1)};
  const auto hits = raycaster.intersectObject(*mesh);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].instanceId, 1);
  EXPECT_NEAR(hits[0].distance, 3, 1e-5);
}

TEST(Scene3dRaycaster, InstancedMeshDrawsAndHitsOnlyItsCountedInstances) {
  auto mesh = std::make_shared<InstancedMesh>(BufferGeometry::box(1, 1, 1), std::make_shared<BasicMaterial>(), 4);
  for (int i = 0; i < 3; ++i) mesh->setMatrixAt(i, compose(vec3(5, 0, 0), Quat::Identity(), Vec3::Ones()));
  mesh->setMatrixAt(3, compose(vec3(0.1f, 0.2f, -4), Quat::Identity(), Vec3::Ones()));
  mesh->updateMatrixWorld();
  Raycaster raycaster;
  raycaster.ray = Ray{vec3(0, 0, 0), vec3(0, 0, -1)};
  mesh->setCount(3);
  EXPECT_EQ(mesh->capacity(), 4);
  EXPECT_TRUE(raycaster.intersectObject(*mesh).empty());
  mesh->setCount(9);
  EXPECT_EQ(mesh->count(), 4);
  ASSERT_EQ(raycaster.intersectObject(*mesh).size(), 1u);
  EXPECT_EQ(raycaster.intersectObject(*mesh)[0].instanceId, 3);
  mesh->setCount(-1);
  EXPECT_EQ(mesh->count(), 0);
}

TEST(Scene3dMaterial, SnippetInjectionAndProgramKeys) {
  EXPECT_EQ(injectAfter("a\n// SNIPPET\nb\n", "// SNIPPET", "x();"), "a\n// SNIPPET\nx();\nb\n");
  EXPECT_THROW(injectAfter("a\nb\n", "// SNIPPET", "x();"), std::invalid_argument);

  ShaderMaterial a, b;
  a.vertexShader = b.vertexShader = "void main() {}";
  a.fragmentShader = b.fragmentShader = "void main() {}";
  EXPECT_EQ(a.programCacheKey(), b.programCacheKey());
  b.onBeforeCompile = [](ShaderSource& s) { s.fragment = injectAfter(s.fragment, "void main", "// mode"); };
  b.customProgramCacheKey = [] { return std::string("mode-2"); };
  EXPECT_NE(a.programCacheKey(), b.programCacheKey());
  EXPECT_NE(b.buildSource(false).fragment.find("// mode"), std::string::npos);
  b.defines["HALF"] = "1";
  EXPECT_NE(b.buildSource(false).vertex.find("#define HALF 1"), std::string::npos);
}

TEST(Scene3dGeometry, HalfFloatAttributesDecodeExactly) {
  // 1.0, -2.0, 65504, +inf, smallest subnormal.
  const std::vector<std::uint16_t> codes{0x3C00, 0xC000, 0x7BFF, 0x7C00, 0x0001, 0};
  auto attribute = BufferAttribute::fromHalfFloats(codes, 3);
  EXPECT_EQ(attribute->count(), 2);
  EXPECT_EQ(attribute->getXYZ(0), vec3(1, -2, 65504));
  EXPECT_TRUE(std::isinf(attribute->get(1, 0)));
  EXPECT_EQ(attribute->get(1, 1), std::ldexp(1.0f, -24));
  EXPECT_EQ(attribute->byteSize(), 12u);
}

}  // namespace
}  // namespace platform::scene3d

#include "ostrel_common/projection/camera_projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ostrel_common/models/lidar_data/lidar_calibration.h"
#include "ostrel_common/projection/three_conversions.h"

namespace ostrel_common {
namespace {

Eigen::Vector4f clipOf(const PinholeCamera& camera, Eigen::Vector3f p) {
  return camera.projectionMatrix * Eigen::Vector4f(p.x(), p.y(), p.z(), 1);
}

TEST(PinholeCameraTest, IntrinsicsPlaceCameraPointsOnTheirPixels) {
  PinholeCamera camera(1000, 500, 500, 250, 500, 500);
  const Eigen::Vector4f centre = clipOf(camera, {0, 0, 10});
  EXPECT_NEAR(centre.x() / centre.w(), 0, 1e-6);
  EXPECT_NEAR(centre.y() / centre.w(), 0, 1e-6);
  const Offset pixel = clipToPixel(clipOf(camera, {1, 0.5f, 10}), 1000, 500);
  EXPECT_NEAR(pixel.x, 550, 1e-3);
  EXPECT_NEAR(pixel.y, 275, 1e-3);
  // Depth: near maps to −1, far to +1; nearer than near is outside the clip volume.
  const Eigen::Vector4f atNear = clipOf(camera, {0, 0, 0.1f});
  EXPECT_NEAR(atNear.z() / atNear.w(), -1, 1e-4);
  const Eigen::Vector4f atFar = clipOf(camera, {0, 0, 2000});
  EXPECT_NEAR(atFar.z() / atFar.w(), 1, 1e-4);
  const Eigen::Vector4f tooNear = clipOf(camera, {0, 0, 0.05f});
  EXPECT_LT(tooNear.z(), -tooNear.w());

  EXPECT_EQ(camera.getViewportTransformParams(), (std::array<double, 4>{1, 1, 0, 0}));
  EXPECT_EQ(camera.getViewportPixelRegion(), (std::array<double, 4>{0, 0, 1000, 500}));
  EXPECT_EQ(camera.projectionSizeAsRect(), Rect::fromLTWH(0, 0, 1000, 500));
}

TEST(PinholeCameraTest, ViewOffsetFillsTheViewportWithItsRectangle) {
  PinholeCamera camera(1000, 500, 500, 250, 500, 500);
  const PinholeCamera::Matrix4 plain = camera.projectionMatrix;
  camera.setViewOffset(1000, 500, 0, 0, 1000, 500);
  EXPECT_TRUE(camera.projectionMatrix.isApprox(plain, 1e-6f));

  // The right half of a 2000 × 1000 viewport: pixel (750, 125) becomes the view's centre.
  camera.setViewOffset(2000, 1000, 1000, 0, 1000, 500);
  EXPECT_EQ(camera.getViewportPixelRegion(), (std::array<double, 4>{500, 0, 500, 250}));
  const std::int64_t revision = camera.projectionRevision();
  camera.setViewOffset(2000, 1000, 1000.00001, 0, 1000, 500);
  EXPECT_EQ(camera.projectionRevision(), revision);
  // The camera-space point on pixel (750, 125) at depth 10.
  const Eigen::Vector4f c = clipOf(camera, {(750 - 500) / 500.f * 10, (125 - 250) / 500.f * 10, 10});
  EXPECT_NEAR(c.x() / c.w(), 0, 1e-5);
  EXPECT_NEAR(c.y() / c.w(), 0, 1e-5);
  const auto params = camera.getViewportTransformParams();
  EXPECT_DOUBLE_EQ(params[0], 2);
  EXPECT_DOUBLE_EQ(params[1], 2);
  EXPECT_DOUBLE_EQ(params[2], -0.5);
  EXPECT_DOUBLE_EQ(params[3], -0.5);

  camera.clearViewOffset();
  EXPECT_TRUE(camera.projectionMatrix.isApprox(plain, 1e-6f));
}

TEST(PinholeCameraTest, UnprojectReturnsTheWorldPointOfAPixel) {
  PinholeCamera camera(1000, 500, 500, 250, 500, 500);
  camera.setExtrinsicParameters(three::vec3(5, 0, 0), Eigen::Quaterniond::Identity());
  camera.updateMatrixWorld();
  camera.setIntrinsicParameters();
  const Eigen::Vector4f clip = camera.getEntireViewportProjectionMatrix() * Eigen::Vector4f(1, 0.5f, 10, 1);
  Eigen::Vector3f ndc = clip.head<3>() / clip.w();
  camera.unproject(ndc);
  EXPECT_NEAR(ndc.x(), 6, 1e-3);
  EXPECT_NEAR(ndc.y(), 0.5, 1e-3);
  EXPECT_NEAR(ndc.z(), 10, 1e-2);
}

TEST(PixelRays, PinholeAndDoubleSphere) {
  LidarCameraImage image;
  image.fx = 400;
  image.fy = 300;
  image.cx = 320;
  image.cy = 240;
  EXPECT_EQ(unprojectPixelPinhole(image, 720, 240), Eigen::Vector3d(1, 0, 1));
  // With distortion the ray solves the distortion model: distorting it gives the pixel back.
  image.k1 = 0.1;
  image.p1 = 0.01;
  const Eigen::Vector3d r = unprojectPixelPinhole(image, 420, 300);
  const double r2 = r.x() * r.x() + r.y() * r.y();
  const double radial = 1 + 0.1 * r2;
  EXPECT_NEAR((r.x() * radial + 2 * 0.01 * r.x() * r.y()) * 400 + 320, 420, 1e-6);
  EXPECT_NEAR((r.y() * radial + 0.01 * (r2 + 2 * r.y() * r.y())) * 300 + 240, 300, 1e-6);

  image.model = CameraModel::doubleSphere;
  image.alpha = 0.6;
  image.xi = 0;
  image.fx = image.fy = 100;
  image.cx = image.cy = 0;
  const auto centre = unprojectPixelToCameraSpace(image, 0, 0);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->z(), 1, 1e-12);
  // r² = 1/(2α − 1) = 5 and beyond: no ray.
  EXPECT_FALSE(unprojectPixelDoubleSphere(image, std::sqrt(5.0) * 100, 0));
  EXPECT_FALSE(unprojectPixelDoubleSphere(image, 300, 0));
  const auto inside = unprojectPixelDoubleSphere(image, 100, 50);
  ASSERT_TRUE(inside);
  EXPECT_NEAR(inside->norm(), 1, 1e-12);
}

PointCloudPolyline::Ptr polyline(std::vector<Eigen::Vector3d> points, std::vector<std::int64_t> connections) {
  auto list = std::make_shared<PointCloudPolyline::Points>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    list->emplace_back(std::int64_t(i), points[i].x(), points[i].y(), points[i].z());
  }
  return PointCloudPolyline::create(std::make_shared<PointCloudPolyline::Connections>(std::move(connections)), 1,
                                    std::nullopt, list, QUuid::createUuid(), QUuid::createUuid());
}

// A camera at the origin looking along +x of the world (camera z), image 1000 × 500.
struct Scene {
  PinholeCamera camera{1000, 500, 500, 250, 500, 500};
  LidarCameraImage image;
  Scene() {
    // Camera-to-world rotation: camera z → world x, camera x → world −y, camera y → world −z.
    Eigen::Matrix3d r;
    r << 0, 0, 1,  //
        -1, 0, 0,  //
        0, -1, 0;
    image.heading = Eigen::Quaterniond(r);
    image.fx = image.fy = 500;
    image.cx = 500;
    image.cy = 250;
    camera.setExtrinsicParameters(three::vec3(0, 0, 0), image.heading);
    camera.updateMatrixWorld();
    camera.setIntrinsicParameters();
  }
  std::vector<Offset> positions(const Polyline2d& p) const {
    std::vector<Offset> out;
    for (const auto& v : p.vertices()) out.push_back(v.position);
    return out;
  }
};

TEST(PolylineProjection, PinholeSegmentsAreClippedToTheImageAndTheNearPlane) {
  Scene s;
  // 0 → 1 in view; 1 → 2 leaves through the right border (world −y is image right); 3 → 4 lies
  // behind the camera; 5 → 6 crosses the near plane; 1 → 7 and −1 → 0 are bad index pairs.
  const auto line = polyline({{10, 0, 0}, {10, -1, 0}, {10, -100, 0}, {-5, 0, 0}, {-6, 1, 0}, {1, -0.05, 0}, {-1, -0.05, 0}},
                             {0, 1, 1, 2, 3, 4, 5, 6, 1, 7, -1, 0});
  const auto projected = projectPolylineToViewportClipped(s.camera, s.image, *line);
  EXPECT_EQ(projected->type(), Polyline2dType::complex);
  EXPECT_EQ(projected->trackingUid(), line->trackingUid());
  const auto pos = s.positions(*projected);
  ASSERT_EQ(pos.size(), 5u);
  EXPECT_NEAR(pos[0].x, 500, 1e-3);
  EXPECT_NEAR(pos[0].y, 250, 1e-3);
  EXPECT_NEAR(pos[1].x, 550, 1e-3);
  EXPECT_NEAR(pos[2].x, 1000, 1e-2);  // cut at the image border
  EXPECT_NEAR(pos[2].y, 250, 1e-3);
  EXPECT_NEAR(pos[3].x, 525, 1e-3);
  EXPECT_NEAR(pos[4].x, 750, 0.5);  // cut at the near plane, depth 0.1
  EXPECT_EQ(projected->adjacencyList().size(), 5u);
  EXPECT_EQ(projected->totalConnectionsCount(), 3);
}

TEST(PolylineProjection, SharedPointsShareVerticesAndDegenerateEdgesAreDropped) {
  Scene s;
  // 0 and 2 lie on one camera ray: they project to the same pixel.
  const auto line = polyline({{10, 0, 0}, {10, -1, 0}, {20, 0, 0}}, {0, 1, 1, 0, 0, 2});
  const auto projected = projectPolylineToViewportClipped(s.camera, s.image, *line);
  EXPECT_EQ(projected->vertices().size(), 2u);
  EXPECT_EQ(projected->totalConnectionsCount(), 2);  // 0 → 1 and 1 → 0, nothing for 0 → 2
  EXPECT_EQ(projectedVertexKey({1.5, -2.0000004}), "1500000_-2000000");
}

TEST(PolylineProjection, DoubleSphereSamplesEndAtTheLastSampleInsideTheImage) {
  Scene s;
  s.image.model = CameraModel::doubleSphere;
  s.image.alpha = 0;  // with ξ = 0 and α = 0 the lens is a pinhole
  s.image.xi = 0;
  const auto line = polyline({{10, 0, 0}, {10, -20, 0}}, {0, 1});
  const auto projected = projectPolylineToViewportClipped(s.camera, s.image, *line);
  const auto pos = s.positions(*projected);
  // Samples at y = −j: pixel x = 500 + 50·j, inside for j ≤ 9.
  ASSERT_EQ(pos.size(), 10u);
  EXPECT_NEAR(pos.back().x, 950, 1e-9);
  EXPECT_EQ(projected->totalConnectionsCount(), 9);
}

TEST(ThreeConversions, ColoursQuaternionsBoxesAndCalibrations) {
  EXPECT_EQ(three::toUiColor({1, 0.5, 0, 1}), QColor(255, 127, 0, 255));
  const Eigen::Quaterniond q(0.5, 0.5, -0.5, 0.5);
  EXPECT_EQ(three::toMathQuaternion(three::toThreeQuaternion(q)).coeffs(), q.coeffs());
  three::Box3 box;
  three::Box3& same = three::toThreeBox3(Box3({1, 2, 3}, {0, 5, -1}), box);
  EXPECT_EQ(&same, &box);
  EXPECT_EQ(box.min, three::vec3(0, 2, -1));

  struct Case {
    LidarCalibrationValues c;
    bool identity;
  };
  for (const Case& k : std::vector<Case>{{{0, 0, 0, 0, 0, 0, 0}, true},
                                         {{0, 0, 0, 0, 0, 0, 1}, true},
                                         {{0, 0, 0, 0, 0, 0, 0.999999}, true},
                                         {{1e-8, 0, 0, 0, 0, 0, 1}, false},
                                         {{0, 0, 0, 0, 0, 0, 1.00000001}, false},
                                         {{0, NAN, 0, 0, 0, 0, 1}, false}}) {
    EXPECT_EQ(k.c.isIdentity(), k.identity) << k.c.dx << " " << k.c.qw;
  }
  const auto heading = three::quat(0, 0, std::sin(0.3), std::cos(0.3));
  const auto [h, p] = applyCalibrationDataToPositionAndHeading(LidarCalibrationValues{1, 2, 3, 0, 0, 0, 1}, heading,
                                                               three::vec3(10, 0, 0), three::vec3(10, 0, 0));
  EXPECT_TRUE(p.isApprox(three::vec3(11, 2, 3)));
  EXPECT_TRUE(h.isApprox(heading));
}

}  // namespace
}  // namespace ostrel_common

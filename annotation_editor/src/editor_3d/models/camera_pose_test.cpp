#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annotation_editor/src/editor_3d/models/camera_pose.h"

namespace annotation_editor {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CameraState, WorldSpaceRotationAddsTheInitialRotation) {
  const CameraState noInitial({0, 0, 0}, Rotation(0.5, 0.5, 0.5), 50);
  EXPECT_FALSE(noInitial.worldSpaceRotation().has_value());
  EXPECT_FALSE(noInitial.worldSpaceQuaternion().has_value());
  const CameraState withInitial = noInitial.copyWith({.initialRotation = Rotation(1, 2, 3)});
  EXPECT_EQ(*withInitial.worldSpaceRotation(), Rotation(1.5, 2.5, 3.5));
  // copyWith without an initial rotation keeps the one set.
  EXPECT_EQ(withInitial.copyWith({.primaryPerspectiveCameraFOV = 60}).initialRotation(), Rotation(1, 2, 3));
  EXPECT_EQ(noInitial, CameraState({0, 0, 0}, Rotation(0.5, 0.5, 0.5), 50));
  EXPECT_NE(noInitial, withInitial);
}

TEST(Rotation, QuaternionTurnsYawAboutItsYAxisAndIsUnit) {
  const Quat q = Rotation(0, 1.0, 0).asQuaternion();
  EXPECT_NEAR(q.y(), std::sin(0.5), 1e-12);
  EXPECT_NEAR(q.w(), std::cos(0.5), 1e-12);
  EXPECT_NEAR(Rotation(0.3, -1.2, 2.0).asQuaternion().norm(), 1, 1e-12);
  EXPECT_EQ(Rotation(1, 2, 3) - Rotation(1, 1, 1), Rotation(0, 1, 2));
  EXPECT_EQ(Rotation(1, 2, 3).copyWith(9), Rotation(9, 2, 3));
}

TEST(CameraNavigationProfile, RefusesNonFiniteOrNonPositiveInput) {
  for (const auto& [target, radius] : std::vector<std::pair<Eigen::Vector3d, double>>{
           {{0, 0, 0}, 0}, {{0, 0, 0}, -1}, {{0, 0, 0}, kNaN}, {{0, 0, 0}, kInf}, {{kNaN, 0, 0}, 1}, {{0, kInf, 0}, 1}}) {
    try {
      CameraNavigationProfile(target, radius);
      ADD_FAILURE() << "accepted radius " << radius;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Navigation requires a finite positive scene radius and finite target.");
    }
  }
}

TEST(CameraNavigationProfile, ReferenceDistanceUnitsPerPixelAndScrollFraction) {
  const CameraNavigationProfile profile({0, 0, 0}, 10);
  EXPECT_DOUBLE_EQ(profile.referenceDistance({0.1, 0, 0}), 0.5);   // raised to 0.05 radii
  EXPECT_DOUBLE_EQ(profile.referenceDistance({30, 40, 0}), 50);
  EXPECT_DOUBLE_EQ(profile.referenceDistance({1e6, 0, 0}), 200);   // lowered to 20 radii
  EXPECT_DOUBLE_EQ(profile.referenceDistance({kInf, 0, 0}), 10);
  EXPECT_DOUBLE_EQ(profile.worldUnitsPerPixel({50, 0, 0}, 90, 100), 50 * 2 * std::tan(M_PI / 4) / 100);
  EXPECT_DOUBLE_EQ(profile.worldUnitsPerPixel({50, 0, 0}, 170, 100), 50 * 2 * std::tan(M_PI / 3) / 100);
  EXPECT_EQ(profile.worldUnitsPerPixel({50, 0, 0}, 90, 0), 0);
  EXPECT_EQ(profile.worldUnitsPerPixel({50, 0, 0}, kNaN, 100), 0);
  EXPECT_EQ(CameraNavigationProfile::scrollFraction(kNaN), 0);
  EXPECT_NEAR(CameraNavigationProfile::scrollFraction(1000), 0.2134, 1e-4);
  EXPECT_NEAR(CameraNavigationProfile::scrollFraction(-1000), -0.2712, 1e-4);
}

TEST(ProjectionModes, EqualityAndPointOfInterestAxes) {
  const Quat quarterTurn(Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitZ()));
  const OrthographicCameraProjectionModeWithPoi poi(Vec3f(1, 2, 3), quarterTurn, 4);
  EXPECT_EQ(poi.zoom(), 1);
  EXPECT_TRUE(poi.poiForwardVector().isApprox(Vec3f(0, 1, 0), 1e-6f));
  EXPECT_TRUE(poi.poiLeftVector().isApprox(Vec3f(-1, 0, 0), 1e-6f));
  EXPECT_EQ(poi, OrthographicCameraProjectionModeWithPoi(Vec3f(1, 2, 3), quarterTurn, 4));
  EXPECT_NE(CameraProjectionMode(poi), CameraProjectionMode(poi.copyWith(2)));
  EXPECT_EQ(CameraProjectionMode(PerspectiveCameraProjectionMode{}), CameraProjectionMode(PerspectiveCameraProjectionMode{}));
  const TopDownOrthographicCameraProjectionMode topDown(1, Vec3f(50, 0, 0), Vec3f(-50, 0, 0));
  EXPECT_EQ(topDown.copyWith(3).top(), topDown.top());
  EXPECT_NE(topDown, topDown.copyWith(3));
}

}  // namespace
}  // namespace annotation_editor

#include "annotation_editor/src/tools/lidar_cuboid/utils/image_rays_cuboid_fitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "annotation_editor/src/tools/lidar_cuboid/models/cuboid_landmarks.h"

namespace annotation_editor {
namespace {

using Eigen::Vector3d;

const PredefinedCuboidDimensions& car() { return *DefaultPredefinedCuboidDimensions::findByKey("vehicle.small_vehicle.sedan"); }

Vector3d offsetOf(const std::string& id) {
  for (const auto& landmark : DefaultCuboidLandmarks::forPreset(car())) {
    if (landmark.id == id) return landmark.localOffsetFor(car());
  }
  ADD_FAILURE() << id;
  return Vector3d::Zero();
}

// Rays from the cameras aimed exactly at the landmarks of a car box at `centre` turned by `yaw`.
std::vector<ImageRayObservation> exactRays(const Vector3d& centre, double yaw, const std::vector<std::string>& ids,
                                           const std::vector<Vector3d>& cameras) {
  const Eigen::Quaterniond q(Eigen::AngleAxisd(yaw, Vector3d::UnitZ()));
  std::vector<ImageRayObservation> out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const Vector3d landmark = centre + q * offsetOf(ids[i]);
    const Vector3d& camera = cameras[i % cameras.size()];
    out.push_back({ids[i], offsetOf(ids[i]), camera, (landmark - camera) * 3.0});
  }
  return out;
}

const std::vector<std::string> kWheels{"car.wheel_fl_ground", "car.wheel_fr_ground", "car.wheel_rl_ground",
                                       "car.wheel_rr_ground"};
const std::vector<Vector3d> kCameras{{0, 0, 1.6}, {2, -1, 1.6}, {1, 9, 1.8}, {-2, 3, 1.5}};

std::string failureOf(const ImageRaysCuboidFitOutcome& outcome) {
  const auto* failure = std::get_if<ImageRaysCuboidFitFailure>(&outcome);
  return failure ? failure->message : "(success)";
}

TEST(ImageRaysCuboidFitter, FindsTheBoxTheRaysWereAimedAt) {
  const Vector3d centre(10, 5, 0.7);
  const auto outcome = ImageRaysCuboidFitter::fit({}, exactRays(centre, 0.3, kWheels, kCameras), 1.4);
  const auto* fit = std::get_if<ImageRaysCuboidFitSuccess>(&outcome);
  ASSERT_TRUE(fit) << failureOf(outcome);
  EXPECT_LT((fit->position - centre).norm(), 1e-4);
  EXPECT_NEAR(fit->yaw, 0.3, 1e-6);
  EXPECT_LT(fit->rmsDistance, 1e-5);
  EXPECT_LT(fit->rmsAngleDegrees, 1e-3);
  EXPECT_GT(fit->meanRange, 5);
  ASSERT_TRUE(fit->yawSensitivity);
  EXPECT_GT(*fit->yawSensitivity, 0.05);
  // The quaternion turns forward (1, 0, 0) into (cos yaw, sin yaw, 0).
  const Vector3d forward = fit->quaternion() * Vector3d::UnitX();
  EXPECT_NEAR(forward.x(), std::cos(0.3), 1e-6);
  EXPECT_NEAR(forward.y(), std::sin(0.3), 1e-6);
  const auto quality = ImageRaysCuboidFitter::qualityForPose(exactRays(centre, 0.3, kWheels, kCameras), centre,
                                                             fit->quaternion());
  ASSERT_TRUE(quality);
  EXPECT_LT(quality->rmsDistance, 1e-5);
}

TEST(ImageRaysCuboidFitter, ReportsTheYawWithinOneTurn) {
  const auto outcome = ImageRaysCuboidFitter::fit({}, exactRays({10, 5, 0.7}, -0.1, kWheels, kCameras), 1.4);
  const auto* fit = std::get_if<ImageRaysCuboidFitSuccess>(&outcome);
  ASSERT_TRUE(fit) << failureOf(outcome);
  EXPECT_NEAR(fit->yaw, 2 * std::numbers::pi - 0.1, 1e-6);
}

TEST(ImageRaysCuboidFitter, ExpectedFailuresSayWhatIsWrong) {
  const Vector3d centre(10, 5, 0.7);
  auto rays = exactRays(centre, 0.3, kWheels, kCameras);
  struct Case {
    const char* name;
    std::vector<ImageRayObservation> rays;
    std::string message;
  };
  auto duplicate = rays;
  duplicate[2].landmarkId = "car.wheel_fl_ground";
  auto zero = rays;
  zero[1].direction = Vector3d::Zero();
  auto notANumber = rays;
  notANumber[1].origin.x() = std::nan("");
  std::vector<ImageRayObservation> parallel;
  for (int i = 0; i < 3; ++i) parallel.push_back({kWheels[i], offsetOf(kWheels[i]), Vector3d(0, 0, i), Vector3d(1, 0, 0)});
  const std::vector<Case> cases{
      {"two rays", {rays[0], rays[1]}, "Need at least 3 rays, got 2."},
      {"duplicate", duplicate, "Landmark \"car.wheel_fl_ground\" was marked more than once."},
      {"zero direction", zero, "Ray for \"car.wheel_fr_ground\" has zero length or non-finite values."},
      {"not a number", notANumber, "Ray for \"car.wheel_fr_ground\" has zero length or non-finite values."},
      {"parallel",
       parallel,
       "The marked rays are too close to parallel to determine a position. Mark points further apart on the object."},
  };
  for (const auto& c : cases) EXPECT_EQ(failureOf(ImageRaysCuboidFitter::fit({}, c.rays, 1.4)), c.message) << c.name;
}

TEST(ImageRaysCuboidFitter, LandmarksBehindTheirCamerasFailTheFit) {
  // Every ray points away from the box the other rays agree on.
  auto rays = exactRays({10, 5, 0.7}, 0.3, kWheels, kCameras);
  for (auto& ray : rays) ray.direction = -ray.direction;
  const auto message = failureOf(ImageRaysCuboidFitter::fit({}, rays, 1.4));
  EXPECT_NE(message.find("behind the camera that marked it"), std::string::npos) << message;
  EXPECT_FALSE(ImageRaysCuboidFitter::qualityForPose(rays, {10, 5, 0.7}, Eigen::Quaterniond::Identity()));
  EXPECT_FALSE(ImageRaysCuboidFitter::qualityForPose({}, {10, 5, 0.7}, Eigen::Quaterniond::Identity()));
}

TEST(ImageRaysCuboidFitter, StandsOnTheGroundOnlyWhereTheGroundAgrees) {
  // A box floating 0.3 above the ground: standing it on the ground moves its centre down.
  const auto rays = exactRays({10, 5, 1.0}, 0.3, kWheels, kCameras);
  const auto onGround = ImageRaysCuboidFitter::fit([](double, double) { return 0.0; }, rays, 1.4);
  const auto* grounded = std::get_if<ImageRaysCuboidFitSuccess>(&onGround);
  ASSERT_TRUE(grounded) << failureOf(onGround);
  EXPECT_NEAR(grounded->position.z(), 0.7, 1e-9);

  // The ground under the final position is 0.2 lower than where the passes stood the box: the
  // grounded solution is dropped for the free one.
  int calls = 0;
  ImageRaysCuboidFitter::fit([&calls](double, double) { return ++calls, 0.0; }, rays, 1.4);
  const int lastCall = calls;
  calls = 0;
  const auto shifted = ImageRaysCuboidFitter::fit(
      [&calls, lastCall](double, double) { return ++calls == lastCall ? -0.2 : 0.0; }, rays, 1.4);
  const auto* free = std::get_if<ImageRaysCuboidFitSuccess>(&shifted);
  ASSERT_TRUE(free) << failureOf(shifted);
  EXPECT_NEAR(free->position.z(), 1.0, 1e-4);
  // No ground at all: the free solution.
  const auto noGround = ImageRaysCuboidFitter::fit([](double, double) { return std::optional<double>(); }, rays, 1.4);
  EXPECT_NEAR(std::get<ImageRaysCuboidFitSuccess>(noGround).position.z(), 1.0, 1e-4);
}

}  // namespace
}  // namespace annotation_editor

#include "annotation_editor/src/tools/lidar_cuboid/utils/image_ray_placement.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/tools/lidar_cuboid/utils/testing/track_fixtures.h"

namespace annotation_editor {
namespace {

using namespace testing;
using Eigen::Vector3d;
using ostrel_common::CuboidTrackEditingMode;

const PredefinedCuboidDimensions& preset(const char* key) { return *DefaultPredefinedCuboidDimensions::findByKey(key); }

CuboidLandmark landmark(const PredefinedCuboidDimensions& p, const std::string& id) {
  for (const auto& l : DefaultCuboidLandmarks::forPreset(p)) {
    if (l.id == id) return l;
  }
  ADD_FAILURE() << id;
  return {};
}

// Marks aimed exactly at the landmarks of a sedan centred at (10, 5, 0.7) turned by 0.3.
std::vector<CapturedCuboidImageRay> sedanMarks(const std::vector<std::string>& ids) {
  const auto& sedan = preset("vehicle.small_vehicle.sedan");
  const Eigen::Quaterniond q(Eigen::AngleAxisd(0.3, Vector3d::UnitZ()));
  const std::vector<Vector3d> cameras{{0, 0, 1.6}, {2, -1, 1.6}, {1, 9, 1.8}, {-2, 3, 1.5}};
  std::vector<CapturedCuboidImageRay> out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto l = landmark(sedan, ids[i]);
    const Vector3d target = Vector3d(10, 5, 0.7) + q * l.localOffsetFor(sedan);
    out.push_back({l, cameras[i % cameras.size()], target - cameras[i % cameras.size()]});
  }
  return out;
}

const QUuid kNewTrack("bbbbbbbb-0000-4000-8000-000000000001");

ImageRayPlacementContext context(const SurfaceResolver* ground = nullptr) {
  return {fk(3), sensorAt(2, 1), ground, CuboidTrackEditingMode::keyFrames, [] { return kNewTrack; }};
}

const std::vector<std::string> kWheels{"car.wheel_fl_ground", "car.wheel_fr_ground", "car.wheel_rl_ground",
                                       "box.top_front_left"};

TEST(ImageRayPlacement, RefitPlacesThePresetBoxInTheActiveFrame) {
  const LidarCuboidInstanceFigureData empty{{}, ostrel_common::AnnotationObject::fromNames("car", "cars")};
  const auto refit = refitImageRayPlacement(empty, sedanMarks(kWheels), preset("vehicle.small_vehicle.sedan"), context());
  ASSERT_TRUE(refit.outcome && std::holds_alternative<ImageRaysCuboidFitSuccess>(*refit.outcome));
  const auto* entry = refit.frames.find(fk(3));
  ASSERT_TRUE(entry);
  const auto& cuboid = entry->cuboid();
  EXPECT_NEAR(cuboid.worldPx(), 10, 1e-3);
  EXPECT_NEAR(cuboid.worldPy(), 5, 1e-3);
  EXPECT_EQ(cuboid.dx(), 4.7);
  EXPECT_EQ(cuboid.objectId(), kNewTrack);
  EXPECT_EQ(cuboid.label(), "car");
  EXPECT_TRUE(cuboid.isKeyFrame());
  EXPECT_EQ(cuboid.editingMode(), CuboidTrackEditingMode::keyFrames);
  EXPECT_EQ(cuboid.sensorPosition(), ostrel_common::three::vec3(2, 1, 0));
  EXPECT_EQ(entry->creationOrigin(), ostrel_common::DatasetObjectEditionOrigin::preset);
  EXPECT_FALSE(refit.seatedPoseUnmeasurable);
  EXPECT_FALSE(refit.seatedQuality);
}

TEST(ImageRayPlacement, TooFewOrFailedMarksLeaveTheActiveFrameEmpty) {
  const LidarCuboidInstanceFigureData placed{track({{3, box({})}, {4, box({})}}), std::nullopt};
  const auto& sedan = preset("vehicle.small_vehicle.sedan");
  const auto two = refitImageRayPlacement(placed, sedanMarks({kWheels[0], kWheels[1]}), sedan, context());
  EXPECT_FALSE(two.outcome);
  EXPECT_FALSE(two.frames.find(fk(3)));
  EXPECT_TRUE(two.frames.find(fk(4)));
  auto twice = sedanMarks(kWheels);
  twice[2].landmark = twice[0].landmark;
  const auto failed = refitImageRayPlacement(placed, twice, sedan, context());
  ASSERT_TRUE(failed.outcome);
  EXPECT_TRUE(std::holds_alternative<ImageRaysCuboidFitFailure>(*failed.outcome));
  EXPECT_FALSE(failed.frames.find(fk(3)));
}

TEST(ImageRayPlacement, StandsThePreviewOnTheReconstructedGround) {
  const GroundSurface flat{40, 40, -5, -5, 1, std::vector<float>(1600, 0.0f), {}};
  const SurfaceResolver ground(nullptr, [flat](const std::optional<LidarFrameKey>&) { return flat; });
  const LidarCuboidInstanceFigureData empty{{}, std::nullopt};
  const auto refit =
      refitImageRayPlacement(empty, sedanMarks(kWheels), preset("vehicle.small_vehicle.sedan"), context(&ground));
  ASSERT_TRUE(refit.frames.find(fk(3)));
  EXPECT_NEAR(refit.frames.find(fk(3))->cuboid().worldPz(), 0.7, 1e-4);
  ASSERT_TRUE(refit.seatedQuality);
  EXPECT_LT(refit.seatedQuality->rmsDistance, 1e-3);
  EXPECT_FALSE(refit.seatedPoseUnmeasurable);
}

TEST(ImageRayPlacement, PresetChangeKeepsOnlyTheMarksTheNewPresetOffers) {
  const auto& sedan = preset("vehicle.small_vehicle.sedan");
  const auto marks = sedanMarks(kWheels);  // three car wheels, then a box corner
  const auto change = imageRayPresetChange(marks, landmark(sedan, "car.wheel_fl_ground"), preset("human.pedestrian"));
  ASSERT_EQ(change.keptRays.size(), 1u);
  EXPECT_EQ(change.keptRays[0].landmark.id, "box.top_front_left");
  EXPECT_EQ(change.droppedPositions, (std::vector<std::size_t>{2, 1, 0}));
  EXPECT_EQ(change.selectedLandmark.id, "ped.feet_center");
  const auto kept = imageRayPresetChange(marks, landmark(sedan, "box.top_front_left"), preset("human.pedestrian"));
  EXPECT_EQ(kept.selectedLandmark.id, "box.top_front_left");
}

}  // namespace
}  // namespace annotation_editor

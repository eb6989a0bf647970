#include "annotation_editor/src/tools/lidar_cuboid/models/predefined_cuboid_dimensions.h"

#include <gtest/gtest.h>

#include <set>

#include "annotation_editor/src/tools/lidar_cuboid/models/cuboid_landmarks.h"

namespace annotation_editor {
namespace {

using Presets = DefaultPredefinedCuboidDimensions;

TEST(PredefinedCuboidDimensions, CatalogueHasItsCategoriesInOrderWithUniqueKeysAndNames) {
  const auto& categories = Presets::categories();
  ASSERT_EQ(categories.size(), 13u);
  EXPECT_EQ(Presets::allPresets().size(), 59u);
  EXPECT_EQ(Presets::allPresets().front().name, "Small Vehicle (Generic)");
  EXPECT_EQ(Presets::allPresets().back().name, "Tree Trunk");
  EXPECT_EQ(categories[12].name, "Vegetation");
  EXPECT_EQ(categories[12].presets.size(), 1u);
  EXPECT_EQ(categories[5].presets.size(), 2u);
  EXPECT_EQ(categories[3].presets.size(), 9u);
  EXPECT_EQ(categories[9].presets.size(), 9u);
  std::set<std::string> keys, names;
  for (const auto& preset : Presets::allPresets()) {
    EXPECT_TRUE(keys.insert(preset.key).second) << preset.key;
    EXPECT_TRUE(names.insert(preset.name).second) << preset.name;
  }
  EXPECT_EQ(&Presets::categories(), &categories);  // built once and shared
}

TEST(PredefinedCuboidDimensions, LookupsAreExactThenByShorterPaths) {
  const auto* sedan = Presets::findByKey("vehicle.small_vehicle.sedan");
  const auto* hatchback = Presets::findByKey("vehicle.small_vehicle.hatchback");
  ASSERT_TRUE(sedan && hatchback);
  EXPECT_EQ(sedan->dimensions, hatchback->dimensions);
  EXPECT_FALSE(*sedan == *hatchback);
  EXPECT_TRUE(Presets::findByKey("vehicle.medium_vehicle.SUV"));
  EXPECT_FALSE(Presets::findByKey("vehicle.medium_vehicle.suv"));
  EXPECT_EQ(Presets::findBestMatch("animal.dog.puppy")->key, "animal.dog");
  EXPECT_EQ(Presets::findBestMatch("vehicle.small_vehicle.taxi")->key, "vehicle.small_vehicle");
  EXPECT_EQ(Presets::findBestMatch("animal")->key, "animal");
  EXPECT_FALSE(Presets::findBestMatch("vehicle.medium_vehicle.suv"));
  EXPECT_FALSE(Presets::findBestMatch(""));
}

TEST(CuboidLandmarks, TemplatesFollowExactKeysThenTheLongestPathPrefix) {
  struct Case {
    const char* key;
    const char* templateKey;
  };
  const Case cases[] = {
      {"vehicle.medium_vehicle.emergency.fire_truck", "bus"},
      {"vehicle.medium_vehicle.SUV", "car"},
      {"human.pedestrian.child", "pedestrian"},
      {"human.wheelchair", "box_only"},
      {"train.train", "box_only"},
      {"vehicle.large_vehicle.truck", "truck"},
      {"vehicle.large_vehicle.vans", "car"},
      {"vehicle.vehicle_with_tow", "box_only"},
      {"vehicle.vehicle_with_tow.towed_object.trailer.boat", "trailer"},
      {"vehicle.small_vehicleX", "box_only"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultCuboidLandmarks::templateForPresetKey(c.key).key, c.templateKey) << c.key;
  const std::pair<const char*, std::size_t> sizes[] = {{"vehicle.small_vehicle", 23}, {"vehicle.large_vehicle.bus", 20},
                                                       {"vehicle.large_vehicle.truck", 13}, {"movable_object.trailer", 10},
                                                       {"vehicle.motorcycle", 12}, {"human.pedestrian", 9},
                                                       {"animal", 8}, {"train.train", 0}};
  for (const auto& [key, size] : sizes) {
    EXPECT_EQ(DefaultCuboidLandmarks::templateForPresetKey(key).landmarks.size(), size) << key;
  }
}

TEST(CuboidLandmarks, PresetsOfferTheirTemplateThenTheBoxLandmarks) {
  const auto& car = *Presets::findByKey("vehicle.small_vehicle.sedan");
  const auto landmarks = DefaultCuboidLandmarks::forPreset(car);
  ASSERT_EQ(landmarks.size(), 23u + 18u);
  EXPECT_EQ(landmarks.front().id, "car.wheel_fl_ground");
  EXPECT_EQ(landmarks.front().category, "Car landmarks (approximate)");
  EXPECT_EQ(landmarks[23].id, "box.bottom_front_left");
  EXPECT_EQ(landmarks.back().category, "Bounding box (exact)");
  EXPECT_EQ(DefaultCuboidLandmarks::defaultLandmarkFor(car).id, "car.wheel_fl_ground");
  const auto& tree = *Presets::findByKey("vegetation.tree.trunk");
  EXPECT_EQ(DefaultCuboidLandmarks::defaultLandmarkFor(tree).id, "box.bottom_front_left");
}

TEST(CuboidLandmarks, LocalOffsetsScaleByTheBoxOrMeasureFromItsFaces) {
  const auto& truck = *Presets::findByKey("vehicle.large_vehicle.truck");
  const auto landmarks = DefaultCuboidLandmarks::forPreset(truck);
  auto offsetOf = [&](std::string_view id) {
    for (const auto& landmark : landmarks) {
      if (landmark.id == id) return landmark.localOffsetFor(truck);
    }
    ADD_FAILURE() << id;
    return Eigen::Vector3d(0, 0, 0);
  };
  EXPECT_DOUBLE_EQ(offsetOf("truck.steer_axle_left_ground").x(), 11 - 1.4);
  EXPECT_DOUBLE_EQ(offsetOf("truck.taillight_left").x(), -11 + 0.05);
  EXPECT_DOUBLE_EQ(offsetOf("truck.taillight_left").y(), 0.42 * 2.6);
  const auto corner = offsetOf("box.top_rear_right");
  EXPECT_EQ(corner, Eigen::Vector3d(-11, -1.3, 0.5 * 4.1));
}

}  // namespace
}  // namespace annotation_editor

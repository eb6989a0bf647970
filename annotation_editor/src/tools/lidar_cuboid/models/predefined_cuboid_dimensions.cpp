#include "annotation_editor/src/tools/lidar_cuboid/models/predefined_cuboid_dimensions.h"

namespace annotation_editor {

namespace {

PredefinedCuboidDimensions preset(std::string key, std::string name, double dx, double dy, double dz) {
  return {std::move(key), std::move(name), Eigen::Vector3d(dx, dy, dz)};
}

std::vector<PredefinedCuboidDimensionsCategory> buildCategories() {
  return {
      {"Small Vehicles",
       {preset("vehicle.small_vehicle", "Small Vehicle (Generic)", 4.7, 1.9, 1.4),
        preset("vehicle.small_vehicle.sedan", "Sedan", 4.7, 1.9, 1.4),
        preset("vehicle.small_vehicle.hatchback", "Hatchback", 4.7, 1.9, 1.4),
        preset("vehicle.small_vehicle.construction", "Small Construction Vehicle", 4.7, 1.9, 1.4)}},
      {"Medium Vehicles",
       {preset("vehicle.medium_vehicle.SUV", "SUV", 5.0, 2.0, 1.8),
        preset("vehicle.medium_vehicle.pick_up", "Pickup Truck", 5.6, 2.0, 1.9),
        preset("vehicle.medium_vehicle.van", "Van / Minivan", 5.0, 2.0, 2.0),
        preset("vehicle.medium_vehicle.construction", "Medium Construction Vehicle", 5.5, 2.2, 2.5)}},
      {"Large Vehicles",
       {preset("vehicle.large_vehicle.bus", "Bus", 12.0, 2.5, 3.8),
        preset("vehicle.large_vehicle.truck", "Semi-Truck", 22.0, 2.6, 4.1),
        preset("vehicle.large_vehicle.vans", "Large Van / Cargo Van", 6.5, 2.2, 2.8),
        preset("vehicle.large_vehicle.construction_vehicle", "Large Construction Vehicle", 8.0, 3.0, 3.5)}},
      {"Emergency Vehicles",
       {preset("vehicle.small_vehicle.emergency.police", "Police Car (Small)", 4.7, 1.9, 1.4),
        preset("vehicle.small_vehicle.emergency.ambulance", "Ambulance (Small)", 4.7, 1.9, 1.4),
        preset("vehicle.medium_vehicle.emergency.police", "Police SUV", 5.0, 2.0, 1.6),
        preset("vehicle.medium_vehicle.emergency.ambulance", "Ambulance (Medium)", 6.0, 2.2, 2.5),
        preset("vehicle.medium_vehicle.emergency.fire_truck", "Fire Truck (Medium)", 7.0, 2.4, 2.8),
        preset("vehicle.medium_vehicle.emergency.school_bus", "School Bus (Short)", 7.5, 2.4, 2.8),
        preset("vehicle.large_vehicle.emergency.ambulance", "Ambulance (Large)", 9.0, 2.5, 3.0),
        preset("vehicle.large_vehicle.emergency.fire_truck", "Fire Truck (Large)", 10.0, 2.5, 3.5),
        preset("vehicle.large_vehicle.emergency.school_bus", "School Bus (Full-size)", 11.0, 2.5, 3.2)}},
      {"Two-Wheelers",
       {preset("vehicle.motorcycle", "Motorcycle (with rider)", 1.8, 0.8, 1.8),
        preset("vehicle.bicycle", "Bicycle (with rider)", 1.75, 0.6, 1.8),
        preset("vehicle.scooter", "Scooter (with rider)", 1.8, 0.6, 1.7)}},
      {"Trains (per carriage)",
       {preset("train.train", "Train Car", 25.0, 3.0, 4.5),
        preset("train.light_rail", "Light Rail Car", 20.0, 2.65, 3.5)}},
      {"Pedestrians & VRUs",
       {preset("human.pedestrian", "Pedestrian (Adult)", 0.7, 0.7, 1.7),
        preset("human.pedestrian.child", "Pedestrian (Child)", 0.5, 0.5, 1.2),
        preset("human.wheelchair", "Wheelchair User", 1.2, 0.7, 1.4),
        preset("human.attached_objects.shopping_carts", "Person with Shopping Cart", 1.0, 0.6, 1.0),
        preset("human.attached_objects.strollers", "Person with Stroller", 1.0, 0.6, 1.0),
        preset("human.attached_objects.hand_trucks", "Person with Hand Truck", 0.5, 0.5, 1.2)}},
      {"Towed Vehicles",
       {preset("vehicle.vehicle_with_tow", "Vehicle with Tow (Combined)", 8.0, 3.0, 3.0),
        preset("vehicle.vehicle_with_tow.towed_object", "Towed Object", 8.0, 3.0, 3.0),
        preset("vehicle.vehicle_with_tow.towed_object.trailer.boat", "Boat Trailer", 8.0, 3.0, 3.0),
        preset("vehicle.vehicle_with_tow.towed_object.trailer.vehicle_bed", "Vehicle Bed Trailer", 8.0, 3.0, 3.0)}},
      {"Movable Objects",
       {preset("movable_object.traffic_cone", "Traffic Cone", 0.3, 0.3, 0.7),
        preset("movable_object.barricade", "Barricade", 2.0, 0.5, 1.0),
        preset("movable_object.dumpster", "Dumpster", 2.0, 1.5, 1.5),
        preset("movable_object.traffic_sign", "Portable Traffic Sign", 0.6, 0.1, 1.2),
        preset("movable_object.trailer", "Small Utility Trailer", 4.0, 2.0, 2.0)}},
      {"Animals",
       {preset("animal", "Animal (Generic)", 1.0, 0.5, 0.7), preset("animal.dog", "Dog", 1.0, 0.4, 0.6),
        preset("animal.cat", "Cat", 0.5, 0.2, 0.3), preset("animal.deer", "Deer", 2.0, 0.6, 1.4),
        preset("animal.cow", "Cow", 2.5, 1.0, 1.5), preset("animal.horse", "Horse", 2.4, 0.8, 1.6),
        preset("animal.bear", "Bear", 2.0, 1.0, 1.2), preset("animal.raccoon", "Raccoon", 0.6, 0.3, 0.3),
        preset("animal.squirrel", "Squirrel", 0.3, 0.1, 0.2)}},
      {"Road Markings",
       {preset("road_marking.arrow.turn", "Turn Arrow (Left/Right)", 2.4, 1.1, 0.01),
        preset("road_marking.arrow.combined", "Combined Arrow (Turn + Straight)", 3.9, 1.1, 0.01),
        preset("road_marking.arrow.through", "Through Arrow (Straight)", 2.9, 0.6, 0.01),
        preset("road_marking.arrow.lane_reduction", "Lane Reduction (Merge)", 5.5, 1.7, 0.01),
        preset("road_marking.arrow.wrong_way", "Wrong Way Arrow", 7.2, 2.1, 0.01)}},
      {"Traffic Lights",
       {preset("traffic_light.vertical_3", "3-Light Vertical", 0.48, 0.6, 1.33),
        preset("traffic_light.vertical_4", "4-Light Vertical", 0.48, 0.6, 1.68),
        preset("traffic_light.doghouse", "Doghouse (5-Light)", 0.48, 0.95, 1.33)}},
      {"Vegetation", {preset("vegetation.tree.trunk", "Tree Trunk", 1.1, 1.1, 9.0)}},
  };
}

}  // namespace

const std::vector<PredefinedCuboidDimensionsCategory>& DefaultPredefinedCuboidDimensions::categories() {
  static const std::vector<PredefinedCuboidDimensionsCategory> categories = buildCategories();
  return categories;
}

const std::vector<PredefinedCuboidDimensions>& DefaultPredefinedCuboidDimensions::allPresets() {
  static const std::vector<PredefinedCuboidDimensions> all = [] {
    std::vector<PredefinedCuboidDimensions> out;
    for (const auto& category : categories()) out.insert(out.end(), category.presets.begin(), category.presets.end());
    return out;
  }();
  return all;
}

const PredefinedCuboidDimensions* DefaultPredefinedCuboidDimensions::findByKey(std::string_view key) {
  for (const auto& preset : allPresets()) {
    if (preset.key == key) return &preset;
  }
  return nullptr;
}

const PredefinedCuboidDimensions* DefaultPredefinedCuboidDimensions::findBestMatch(std::string_view key) {
  while (true) {
    if (const auto* found = findByKey(key)) return found;
    const auto dot = key.rfind('.');
    if (dot == std::string_view::npos) return nullptr;
    key = key.substr(0, dot);
  }
}

}  // namespace annotation_editor

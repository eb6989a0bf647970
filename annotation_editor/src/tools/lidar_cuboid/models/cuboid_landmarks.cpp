#include "annotation_editor/src/tools/lidar_cuboid/models/cuboid_landmarks.h"

#include <utility>

namespace annotation_editor {

namespace {

struct Row {
  const char* id;
  const char* label;
  double x, y, z;
  const char* hint;
  CuboidLandmarkAnchor anchor = CuboidLandmarkAnchor::center;
  double inset = 0;
};

const char* const kBoxOnlyLabel = "Bounding box (exact)";
const char* const kBoxHint = "The extremity of the OBJECT at that corner or face, not of anything it carries";

std::vector<CuboidLandmark> landmarksOf(const char* category, std::initializer_list<Row> rows) {
  std::vector<CuboidLandmark> out;
  for (const auto& r : rows) out.push_back({r.id, r.label, category, r.x, r.y, r.z, r.hint, r.anchor, r.inset});
  return out;
}

CuboidLandmarkTemplate makeTemplate(const char* key, const char* label, std::initializer_list<Row> rows) {
  return {key, label, landmarksOf(label, rows)};
}

// In the truck and trailer templates the anchor and inset place every landmark along the length.
const CuboidLandmarkTemplate& templateNamed(std::string_view name) {
  static const CuboidLandmarkTemplate car = makeTemplate("car", "Car landmarks (approximate)", {
     {"car.wheel_fl_ground", "Front left wheel — ground contact", 0.3, 0.43, -0.5, "Centre of the contact patch — mid-tread, not the outer sidewall"},
     {"car.wheel_fr_ground", "Front right wheel — ground contact", 0.3, -0.43, -0.5, "Centre of the contact patch — mid-tread, not the outer sidewall"},
     {"car.wheel_rl_ground", "Rear left wheel — ground contact", -0.3, 0.43, -0.5, "Centre of the contact patch — mid-tread, not the outer sidewall"},
     {"car.wheel_rr_ground", "Rear right wheel — ground contact", -0.3, -0.43, -0.5, "Centre of the contact patch — mid-tread, not the outer sidewall"},
     {"car.wheel_fl_center", "Front left wheel — centre", 0.3, 0.43, -0.27, "Centre of the hub cap"},
     {"car.wheel_fr_center", "Front right wheel — centre", 0.3, -0.43, -0.27, "Centre of the hub cap"},
     {"car.wheel_rl_center", "Rear left wheel — centre", -0.3, 0.43, -0.27, "Centre of the hub cap"},
     {"car.wheel_rr_center", "Rear right wheel — centre", -0.3, -0.43, -0.27, "Centre of the hub cap"},
     {"car.headlight_left", "Left headlight", 0.46, 0.35, 0.11, "Centre of the lamp lens. Weak landmark — modern units are wide and wrap around"},
     {"car.headlight_right", "Right headlight", 0.46, -0.35, 0.11, "Centre of the lamp lens. Weak landmark — modern units are wide and wrap around"},
     {"car.taillight_left", "Left tail light", -0.46, 0.38, 0.18, "Centre of the lamp lens. Weak landmark — modern units are wide and wrap around"},
     {"car.taillight_right", "Right tail light", -0.46, -0.38, 0.18, "Centre of the lamp lens. Weak landmark — modern units are wide and wrap around"},
     {"car.plate_front", "Front licence plate centre", 0.5, 0, -0.07, "Centre of the plate"},
     {"car.plate_rear", "Rear licence plate centre", -0.5, 0, -0.04, "Centre of the plate"},
     {"car.mirror_left", "Left wing mirror", 0.13, 0.55, 0.25, "Centre of the mirror housing"},
     {"car.mirror_right", "Right wing mirror", 0.13, -0.55, 0.25, "Centre of the mirror housing"},
     {"car.roof_front_left", "Roof front left corner", 0.06, 0.4, 0.5, "Where the windscreen pillar meets the roof line, at the top of the door frame"},
     {"car.roof_front_right", "Roof front right corner", 0.06, -0.4, 0.5, "Where the windscreen pillar meets the roof line, at the top of the door frame"},
     {"car.roof_rear_left", "Roof rear left corner", -0.22, 0.4, 0.5, "Where the rear pillar meets the roof line, at the top of the door frame"},
     {"car.roof_rear_right", "Roof rear right corner", -0.22, -0.4, 0.5, "Where the rear pillar meets the roof line, at the top of the door frame"},
     {"car.windshield_base_center", "Windscreen base centre", 0.1, 0, 0.32, "Centre of the windscreen bottom edge, at the bonnet"},
     {"car.bumper_front_center", "Front bumper centre (ground)", 0.5, 0, -0.5, "Centre line of the car, where the bumper meets the ground shadow"},
     {"car.bumper_rear_center", "Rear bumper centre (ground)", -0.5, 0, -0.5, "Centre line of the car, where the bumper meets the ground shadow"},
  });
  static const CuboidLandmarkTemplate bus = makeTemplate("bus", "Bus / truck landmarks (approximate)", {
     {"bus.wheel_fl_ground", "Front left wheel — ground contact", 0.29, 0.42, -0.5, "Centre of the contact patch — mid-tread, not the outer sidewall"},
     {"bus.wheel_fr_ground", "Front right wheel — ground contact", 0.29, -0.42, -0.5, "Centre of the contact patch — mid-tread, not the outer sidewall"},
     {"bus.wheel_rl_ground", "Rear left wheel — ground contact", -0.21, 0.42, -0.5, "Outer tyre of the dual pair — centre of its contact patch"},
     {"bus.wheel_rr_ground", "Rear right wheel — ground contact", -0.21, -0.42, -0.5, "Outer tyre of the dual pair — centre of its contact patch"},
     {"bus.wheel_fl_center", "Front left wheel — centre", 0.29, 0.42, -0.36, "Centre of the hub"},
     {"bus.wheel_fr_center", "Front right wheel — centre", 0.29, -0.42, -0.36, "Centre of the hub"},
     {"bus.wheel_rl_center", "Rear left wheel — centre", -0.21, 0.42, -0.36, "Centre of the hub of the outer tyre"},
     {"bus.wheel_rr_center", "Rear right wheel — centre", -0.21, -0.42, -0.36, "Centre of the hub of the outer tyre"},
     {"bus.headlight_left", "Left headlight", 0.49, 0.38, -0.29, "Centre of the lamp lens"},
     {"bus.headlight_right", "Right headlight", 0.49, -0.38, -0.29, "Centre of the lamp lens"},
     {"bus.taillight_left", "Left tail light", -0.49, 0.38, -0.24, "Centre of the lamp cluster"},
     {"bus.taillight_right", "Right tail light", -0.49, -0.38, -0.24, "Centre of the lamp cluster"},
     {"bus.mirror_left", "Left wing mirror", 0.44, 0.62, 0.08, "Centre of the mirror glass"},
     {"bus.mirror_right", "Right wing mirror", 0.44, -0.62, 0.08, "Centre of the mirror glass"},
     {"bus.roof_front_left", "Roof front left corner", 0.46, 0.45, 0.5, "Top front corner of the body, directly above the windscreen"},
     {"bus.roof_front_right", "Roof front right corner", 0.46, -0.45, 0.5, "Top front corner of the body, directly above the windscreen"},
     {"bus.roof_rear_left", "Roof rear left corner", -0.46, 0.45, 0.5, "Top rear corner of the body"},
     {"bus.roof_rear_right", "Roof rear right corner", -0.46, -0.45, 0.5, "Top rear corner of the body"},
     {"bus.windshield_base_center", "Windscreen base centre", 0.47, 0, 0.08, "Centre of the windscreen bottom edge"},
     {"bus.front_door_bottom", "Front door — bottom edge", 0.3, 0.5, -0.5, "Centre of the door sill, where it meets the body side"},
  });
  static const CuboidLandmarkTemplate truck = makeTemplate("truck", "Semi-truck landmarks (approximate)", {
     {"truck.steer_axle_left_ground", "Front (steer) left wheel — ground contact", 0, 0.4, -0.5, "Centre of the contact patch — mid-tread, not the outer sidewall", CuboidLandmarkAnchor::front, 1.4},
     {"truck.steer_axle_right_ground", "Front (steer) right wheel — ground contact", 0, -0.42, -0.5, "Centre of the contact patch — mid-tread, not the outer sidewall", CuboidLandmarkAnchor::front, 1.4},
     {"truck.headlight_left", "Left headlight", 0, 0.4, -0.28, "Centre of the lamp lens", CuboidLandmarkAnchor::front, 0.15},
     {"truck.headlight_right", "Right headlight", 0, -0.4, -0.28, "Centre of the lamp lens", CuboidLandmarkAnchor::front, 0.15},
     {"truck.mirror_left", "Left wing mirror", 0, 0.68, 0.06, "Centre of the main (lower) mirror glass", CuboidLandmarkAnchor::front, 1.1},
     {"truck.mirror_right", "Right wing mirror", 0, -0.68, 0.06, "Centre of the main (lower) mirror glass", CuboidLandmarkAnchor::front, 1.1},
     {"truck.cab_roof_front_left", "Cab roof — front left corner", 0, 0.46, 0.45, "Top front corner of the CAB, not the trailer", CuboidLandmarkAnchor::front, 0.35},
     {"truck.cab_roof_front_right", "Cab roof — front right corner", 0, -0.46, 0.45, "Top front corner of the CAB, not the trailer", CuboidLandmarkAnchor::front, 0.35},
     {"truck.bumper_center_ground", "Front bumper centre (ground)", 0, 0, -0.5, "Centre line of the cab, where the bumper meets the ground shadow", CuboidLandmarkAnchor::front, 0},
     {"truck.trailer_axle_left_ground", "Trailer rear left wheel — ground contact", 0, 0.42, -0.5, "Rearmost trailer axle, outer tyre — centre of its contact patch", CuboidLandmarkAnchor::rear, 2.6},
     {"truck.trailer_axle_right_ground", "Trailer rear right wheel — ground contact", 0, -0.42, -0.5, "Rearmost trailer axle, outer tyre — centre of its contact patch", CuboidLandmarkAnchor::rear, 2.6},
     {"truck.taillight_left", "Left tail light", 0, 0.42, -0.26, "Centre of the lamp cluster on the trailer tail", CuboidLandmarkAnchor::rear, 0.05},
     {"truck.taillight_right", "Right tail light", 0, -0.42, -0.26, "Centre of the lamp cluster on the trailer tail", CuboidLandmarkAnchor::rear, 0.05},
  });
  static const CuboidLandmarkTemplate trailer = makeTemplate("trailer", "Trailer landmarks (approximate)", {
     {"trailer.wheel_left_ground", "Left wheel — ground contact", 0, 0.45, -0.5, "Rearmost axle — centre of the contact patch, mid-tread", CuboidLandmarkAnchor::rear, 1.3},
     {"trailer.wheel_right_ground", "Right wheel — ground contact", 0, -0.45, -0.5, "Rearmost axle — centre of the contact patch, mid-tread", CuboidLandmarkAnchor::rear, 1.3},
     {"trailer.tandem_wheel_left_ground", "Left wheel, forward axle (tandem) — ground contact", 0, 0.45, -0.5, "Forward axle of the pair, centre of the contact patch — only if you see two axles", CuboidLandmarkAnchor::rear, 2.3},
     {"trailer.tandem_wheel_right_ground", "Right wheel, forward axle (tandem) — ground contact", 0, -0.45, -0.5, "Forward axle of the pair, centre of the contact patch — only if you see two axles", CuboidLandmarkAnchor::rear, 2.3},
     {"trailer.jockey_wheel_ground", "Jockey wheel — ground contact", 0, 0, -0.5, "Centre of the contact patch under the nose wheel — only when it is lowered", CuboidLandmarkAnchor::front, 0.45},
     {"trailer.wheel_left_center", "Left wheel — centre", 0, 0.45, -0.37, "Centre of the hub", CuboidLandmarkAnchor::rear, 1.3},
     {"trailer.wheel_right_center", "Right wheel — centre", 0, -0.45, -0.37, "Centre of the hub", CuboidLandmarkAnchor::rear, 1.3},
     {"trailer.taillight_left", "Left tail light", 0, 0.42, -0.24, "Centre of the lamp cluster", CuboidLandmarkAnchor::rear, 0.05},
     {"trailer.taillight_right", "Right tail light", 0, -0.42, -0.24, "Centre of the lamp cluster", CuboidLandmarkAnchor::rear, 0.05},
     {"trailer.coupling", "Coupling / hitch (drawbar tip)", 0, 0, -0.3, "The hitch itself, at the very tip of the drawbar", CuboidLandmarkAnchor::front, 0},
  });
  static const CuboidLandmarkTemplate two_wheeler = makeTemplate("two_wheeler", "Two-wheeler landmarks (approximate)", {
     {"moto.wheel_front_ground", "Front wheel — ground contact", 0.42, 0, -0.5, "Centre of the contact patch, on the bike centre line"},
     {"moto.wheel_rear_ground", "Rear wheel — ground contact", -0.42, 0, -0.5, "Centre of the contact patch, on the bike centre line"},
     {"moto.wheel_front_center", "Front wheel — centre", 0.42, 0, -0.33, "Centre of the axle"},
     {"moto.wheel_rear_center", "Rear wheel — centre", -0.42, 0, -0.33, "Centre of the axle"},
     {"moto.handlebar_left", "Left handlebar end", 0.25, 0.45, 0.11, "Outer tip of the grip. Prefer these — the wheels cannot pin heading"},
     {"moto.handlebar_right", "Right handlebar end", 0.25, -0.45, 0.11, "Outer tip of the grip. Prefer these — the wheels cannot pin heading"},
     {"moto.headlight", "Headlight", 0.45, 0, 0.03, "Centre of the lamp"},
     {"moto.taillight", "Tail light", -0.45, 0, 0, "Centre of the lamp"},
     {"moto.seat", "Seat", -0.1, 0, -0.06, "Middle of the seat, on the centre line"},
     {"moto.rider_head_top", "Rider — top of head", -0.05, 0, 0.5, "Top of the helmet"},
     {"moto.rider_shoulder_left", "Rider — left shoulder", -0.08, 0.3, 0.33, "Outer point of the shoulder, at the seam of the sleeve"},
     {"moto.rider_shoulder_right", "Rider — right shoulder", -0.08, -0.3, 0.33, "Outer point of the shoulder, at the seam of the sleeve"},
  });
  static const CuboidLandmarkTemplate pedestrian = makeTemplate("pedestrian", "Pedestrian landmarks (approximate)", {
     {"ped.feet_center", "Feet — ground contact (centre)", 0, 0, -0.5, "Midpoint between the two feet, where they meet the ground"},
     {"ped.foot_left", "Left foot — ground contact", 0, 0.15, -0.5, "Where the heel meets the ground"},
     {"ped.foot_right", "Right foot — ground contact", 0, -0.15, -0.5, "Where the heel meets the ground"},
     {"ped.head_top", "Top of head", 0, 0, 0.5, "Crown of the head — hair, not hat"},
     {"ped.head_center", "Head centre", 0, 0, 0.44, "Middle of the face / head"},
     {"ped.shoulder_left", "Left shoulder", 0, 0.2, 0.35, "Outer point of the shoulder, at the seam of the sleeve"},
     {"ped.shoulder_right", "Right shoulder", 0, -0.2, 0.35, "Outer point of the shoulder, at the seam of the sleeve"},
     {"ped.chest_front", "Chest — front of torso", 0.25, 0, 0.2, "Centre of the chest, on the facing side"},
     {"ped.hip_center", "Hips — centre", 0, 0, 0.06, "Centre of the waist"},
  });
  static const CuboidLandmarkTemplate animal = makeTemplate("animal", "Animal landmarks (approximate)", {
     {"animal.paw_fl_ground", "Front left leg — ground contact", 0.32, 0.3, -0.5, "Where the paw or hoof meets the ground, under the centre of the leg"},
     {"animal.paw_fr_ground", "Front right leg — ground contact", 0.32, -0.3, -0.5, "Where the paw or hoof meets the ground, under the centre of the leg"},
     {"animal.paw_rl_ground", "Rear left leg — ground contact", -0.32, 0.3, -0.5, "Where the paw or hoof meets the ground, under the centre of the leg"},
     {"animal.paw_rr_ground", "Rear right leg — ground contact", -0.32, -0.3, -0.5, "Where the paw or hoof meets the ground, under the centre of the leg"},
     {"animal.nose", "Nose / muzzle", 0.5, 0, 0.3, "Tip of the nose or muzzle"},
     {"animal.head_top", "Top of head", 0.42, 0, 0.5, "Top of the skull, between the ears"},
     {"animal.withers", "Withers / shoulder top", 0.2, 0, 0.5, "Highest point of the shoulders"},
     {"animal.tail_base", "Tail base", -0.5, 0, 0.25, "Where the tail joins the body"},
  });
  static const CuboidLandmarkTemplate box_only{"box_only", kBoxOnlyLabel, {}};
  const std::pair<std::string_view, const CuboidLandmarkTemplate*> all[] = {
      {"car", &car}, {"bus", &bus}, {"truck", &truck}, {"trailer", &trailer}, {"two_wheeler", &two_wheeler},
      {"pedestrian", &pedestrian}, {"animal", &animal}};
  for (const auto& [key, found] : all) {
    if (key == name) return *found;
  }
  return box_only;
}

// Preset keys with a template of their own, ahead of the prefixes.
const std::pair<std::string_view, std::string_view> kExactKeys[] = {
    {"vehicle.large_vehicle.truck", "truck"},
    {"vehicle.vehicle_with_tow", "box_only"},
    {"movable_object.trailer", "trailer"},
    {"vehicle.large_vehicle.vans", "car"},
    {"vehicle.small_vehicle.construction", "box_only"},
    {"vehicle.medium_vehicle.construction", "box_only"},
    {"vehicle.large_vehicle.construction_vehicle", "box_only"},
    {"human.wheelchair", "box_only"},
    {"human.attached_objects.shopping_carts", "box_only"},
    {"human.attached_objects.strollers", "box_only"},
    {"human.attached_objects.hand_trucks", "box_only"},
};

// Key prefixes; the longest match wins, the earlier one on equal length.
const std::pair<std::string_view, std::string_view> kKeyPrefixes[] = {
    {"vehicle.small_vehicle", "car"},
    {"vehicle.medium_vehicle.emergency.fire_truck", "bus"},
    {"vehicle.medium_vehicle.emergency.school_bus", "bus"},
    {"vehicle.medium_vehicle", "car"},
    {"vehicle.large_vehicle", "bus"},
    {"vehicle.vehicle_with_tow.towed_object", "trailer"},
    {"vehicle.motorcycle", "two_wheeler"},
    {"vehicle.bicycle", "two_wheeler"},
    {"vehicle.scooter", "two_wheeler"},
    {"human", "pedestrian"},
    {"animal", "animal"},
};

bool isPathPrefix(std::string_view prefix, std::string_view key) {
  if (key == prefix) return true;
  return key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix && key[prefix.size()] == '.';
}

}  // namespace

Eigen::Vector3d CuboidLandmark::localOffsetFor(const PredefinedCuboidDimensions& preset) const {
  const double length = preset.dimensions.x();
  double x = xFraction * length;
  if (anchor == CuboidLandmarkAnchor::front) x = length / 2 - inset;
  if (anchor == CuboidLandmarkAnchor::rear) x = -length / 2 + inset;
  return {x, yFraction * preset.dimensions.y(), zFraction * preset.dimensions.z()};
}

const std::vector<CuboidLandmark>& DefaultCuboidLandmarks::boxLandmarks() {
  static const std::vector<CuboidLandmark> box = landmarksOf(kBoxOnlyLabel, {
      {"box.bottom_front_left", "Bottom corner — front left", 0.5, 0.5, -0.5, ""},
      {"box.bottom_front_right", "Bottom corner — front right", 0.5, -0.5, -0.5, ""},
      {"box.bottom_rear_left", "Bottom corner — rear left", -0.5, 0.5, -0.5, ""},
      {"box.bottom_rear_right", "Bottom corner — rear right", -0.5, -0.5, -0.5, ""},
      {"box.top_front_left", "Top corner — front left", 0.5, 0.5, 0.5, ""},
      {"box.top_front_right", "Top corner — front right", 0.5, -0.5, 0.5, ""},
      {"box.top_rear_left", "Top corner — rear left", -0.5, 0.5, 0.5, ""},
      {"box.top_rear_right", "Top corner — rear right", -0.5, -0.5, 0.5, ""},
      {"box.face_front_center", "Face centre — front", 0.5, 0, 0, ""},
      {"box.face_rear_center", "Face centre — rear", -0.5, 0, 0, ""},
      {"box.face_left_center", "Face centre — left", 0, 0.5, 0, ""},
      {"box.face_right_center", "Face centre — right", 0, -0.5, 0, ""},
      {"box.face_top_center", "Face centre — top", 0, 0, 0.5, ""},
      {"box.face_bottom_center", "Face centre — bottom (on ground)", 0, 0, -0.5, ""},
      {"box.bottom_front_center", "Bottom edge centre — front", 0.5, 0, -0.5, ""},
      {"box.bottom_rear_center", "Bottom edge centre — rear", -0.5, 0, -0.5, ""},
      {"box.bottom_left_center", "Bottom edge centre — left", 0, 0.5, -0.5, ""},
      {"box.bottom_right_center", "Bottom edge centre — right", 0, -0.5, -0.5, ""},
  });
  return box;
}

const CuboidLandmarkTemplate& DefaultCuboidLandmarks::templateForPresetKey(std::string_view key) {
  for (const auto& [exact, name] : kExactKeys) {
    if (exact == key) return templateNamed(name);
  }
  std::string_view best;
  std::string_view bestName;
  for (const auto& [prefix, name] : kKeyPrefixes) {
    if (isPathPrefix(prefix, key) && prefix.size() > best.size()) {
      best = prefix;
      bestName = name;
    }
  }
  return templateNamed(best.empty() ? "box_only" : bestName);
}

std::vector<CuboidLandmark> DefaultCuboidLandmarks::forPreset(const PredefinedCuboidDimensions& preset) {
  auto out = templateForPreset(preset).landmarks;
  const auto& box = boxLandmarks();
  out.insert(out.end(), box.begin(), box.end());
  return out;
}

CuboidLandmark DefaultCuboidLandmarks::defaultLandmarkFor(const PredefinedCuboidDimensions& preset) {
  return forPreset(preset).front();
}

}  // namespace annotation_editor

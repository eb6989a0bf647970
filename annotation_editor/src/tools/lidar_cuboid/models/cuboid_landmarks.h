#pragma once
// The points of an object an annotator can mark on camera images to place a cuboid: one
// template of landmarks per kind of object, chosen from the preset's key, plus the corners,
// face centres and bottom edge centres of the box that every preset offers.
#include <string>
#include <string_view>
#include <vector>

#include <Eigen/Core>

#include "annotation_editor/src/tools/lidar_cuboid/models/predefined_cuboid_dimensions.h"

namespace annotation_editor {

// Where a landmark's forward position is measured from.
enum class CuboidLandmarkAnchor {
  center,  // a fraction of the length from the box centre
  front,   // `inset` metres back from the front face
  rear,    // `inset` metres forward from the rear face
};

struct CuboidLandmark {
  std::string id;
  std::string label;
  // The label of the template it belongs to; the picker groups by it.
  std::string category;
  // Fractions of the box's length, width and height from its centre along forward, left, up;
  // ±0.5 lies on the faces.
  double xFraction = 0;
  double yFraction = 0;
  double zFraction = 0;
  std::string hint;
  CuboidLandmarkAnchor anchor = CuboidLandmarkAnchor::center;
  double inset = 0;

  // The landmark's offset from the centre of a box of the preset's size, in box coordinates.
  Eigen::Vector3d localOffsetFor(const PredefinedCuboidDimensions& preset) const;

  friend bool operator==(const CuboidLandmark&, const CuboidLandmark&) = default;
};

struct CuboidLandmarkTemplate {
  std::string key;
  std::string label;
  std::vector<CuboidLandmark> landmarks;
};

class DefaultCuboidLandmarks {
 public:
  static const CuboidLandmarkTemplate& templateForPresetKey(std::string_view key);
  static const CuboidLandmarkTemplate& templateForPreset(const PredefinedCuboidDimensions& preset) {
    return templateForPresetKey(preset.key);
  }
  // The template's landmarks followed by the box landmarks.
  static std::vector<CuboidLandmark> forPreset(const PredefinedCuboidDimensions& preset);
  static CuboidLandmark defaultLandmarkFor(const PredefinedCuboidDimensions& preset);
  // The 18 landmarks of the box itself.
  static const std::vector<CuboidLandmark>& boxLandmarks();
};

}  // namespace annotation_editor

#pragma once
// The built-in catalogue of typical object sizes a new or existing cuboid can take in one step,
// grouped by kind of object. Keys are dotted object-class paths, compared case-sensitively.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Eigen/Core>

namespace annotation_editor {

struct PredefinedCuboidDimensions {
  std::string key;
  std::string name;
  // Length (dx), width (dy) and height (dz), in metres.
  Eigen::Vector3d dimensions = Eigen::Vector3d::Zero();

  friend bool operator==(const PredefinedCuboidDimensions& a, const PredefinedCuboidDimensions& b) {
    return a.key == b.key && a.name == b.name && a.dimensions == b.dimensions;
  }
};

struct PredefinedCuboidDimensionsCategory {
  std::string name;
  std::vector<PredefinedCuboidDimensions> presets;
  friend bool operator==(const PredefinedCuboidDimensionsCategory&, const PredefinedCuboidDimensionsCategory&) = default;
};

class DefaultPredefinedCuboidDimensions {
 public:
  // Built on first use, shared and never changed afterwards.
  static const std::vector<PredefinedCuboidDimensionsCategory>& categories();
  // Every preset in catalogue order.
  static const std::vector<PredefinedCuboidDimensions>& allPresets();
  // The first preset whose key equals `key` exactly.
  static const PredefinedCuboidDimensions* findByKey(std::string_view key);
  // `findByKey` of the key, else of the key cut back one dotted segment at a time.
  static const PredefinedCuboidDimensions* findBestMatch(std::string_view key);
};

}  // namespace annotation_editor

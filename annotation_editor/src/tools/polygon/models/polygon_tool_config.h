#pragma once
// What the polygon tool draws in a project's polygon station, as the project builder stores it,
// and the polygon record of practice task configurations.
#include <QPointF>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "ostrel_common/models/polygon/polyline2d_types.h"

namespace annotation_editor {

struct PolygonToolConfig {
  ostrel_common::Polyline2dType type = ostrel_common::Polyline2dType::singleLineClosed;
  PolygonToolConfig copyWith(ostrel_common::Polyline2dType newType) const { return {newType}; }
  friend bool operator==(const PolygonToolConfig&, const PolygonToolConfig&) = default;
};

struct PolygonToolConfigSerializer {
  // {"closed": true|false}; a complex graph has no stored form (std::logic_error).
  static nlohmann::ordered_json toJson(const PolygonToolConfig& config);
  // An open line exactly when "closed" is the boolean false; anything else is a closed line.
  static PolygonToolConfig fromJson(const nlohmann::ordered_json* json);
};

// A practice task's polygon: its vertices and whether it is closed.
struct PracticePolygonData {
  std::vector<QPointF> vertices;
  bool closed = true;
  // "vertices" (objects with "x" and "y"; absent coordinates are 0) and "closed" (default true).
  // A value of the wrong type fails with std::invalid_argument.
  static PracticePolygonData fromJson(const nlohmann::ordered_json& json);
  friend bool operator==(const PracticePolygonData&, const PracticePolygonData&) = default;
};

}  // namespace annotation_editor

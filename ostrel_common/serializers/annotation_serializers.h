#pragma once
// Readers of the server's annotation JSON into the shared geometry models: polygon and polyline
// data (graph form and vertex-list form), run-length image masks and the polyline type name.
// Every failure aborts the read with a typed error from model_errors.h:
//   ArgumentError   a required key absent or a value of the wrong JSON type;
//   FormatException a text that does not parse (number, UUID, polyline type, missing vertices);
//   IndexError      points ending mid-vertex, an edge index outside the vertices, axes below 2.
#include <QUuid>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_common/models/mask/mask_annotation_data.h"
#include "ostrel_common/models/polygon/polyline2d.h"

namespace ostrel_common {

class PolygonDataSerializer {
 public:
  // The vertex-list form when the object has a "vertices" key, the graph form otherwise.
  static Polyline2d::Ptr fromJson(const nlohmann::ordered_json& json,
                                  const std::optional<std::string>& imageUrl = std::nullopt,
                                  const std::optional<QUuid>& objectUid = std::nullopt);
  static std::vector<Polyline2dEdgeClassificationBy> classificationPipelineForImage(
      const std::optional<std::string>& imageUrl);
};

class SegmentationMaskRleSerializer {
 public:
  static SegmentationMaskRle fromJson(const nlohmann::ordered_json& json);
};

class Polyline2dTypeSerializer {
 public:
  static Polyline2dType fromJsonValue(const std::string& value);
};

}  // namespace ostrel_common

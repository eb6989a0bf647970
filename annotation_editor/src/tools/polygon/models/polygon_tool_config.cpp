#include "annotation_editor/src/tools/polygon/models/polygon_tool_config.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace annotation_editor {

using Json = nlohmann::ordered_json;
using ostrel_common::Polyline2dType;

Json PolygonToolConfigSerializer::toJson(const PolygonToolConfig& config) {
  switch (config.type) {
    case Polyline2dType::singleLineClosed: return Json{{"closed", true}};
    case Polyline2dType::singleLineOpen: return Json{{"closed", false}};
    default: break;
  }
  throw std::logic_error("A complex polygon tool configuration has no stored form");
}

PolygonToolConfig PolygonToolConfigSerializer::fromJson(const Json* json) {
  if (json && json->is_object()) {
    const auto closed = json->find("closed");
    if (closed != json->end() && closed->is_boolean() && !closed->get<bool>()) return {Polyline2dType::singleLineOpen};
  }
  return {Polyline2dType::singleLineClosed};
}

namespace {
double coordinate(const Json& vertex, const char* key) {
  const auto it = vertex.find(key);
  if (it == vertex.end() || it->is_null()) return 0;
  if (!it->is_number()) throw std::invalid_argument(std::string("A vertex's \"") + key + "\" must be a number");
  return it->get<double>();
}
}  // namespace

PracticePolygonData PracticePolygonData::fromJson(const Json& json) {
  PracticePolygonData data;
  if (!json.is_object()) throw std::invalid_argument("A practice polygon must be a map");
  if (const auto vertices = json.find("vertices"); vertices != json.end() && !vertices->is_null()) {
    if (!vertices->is_array()) throw std::invalid_argument("\"vertices\" must be a list");
    for (const auto& vertex : *vertices) {
      if (!vertex.is_object()) {
        data.vertices.emplace_back(0, 0);  // read as an empty map
        continue;
      }
      data.vertices.emplace_back(coordinate(vertex, "x"), coordinate(vertex, "y"));
    }
  }
  if (const auto closed = json.find("closed"); closed != json.end() && !closed->is_null()) {
    if (!closed->is_boolean()) throw std::invalid_argument("\"closed\" must be a boolean");
    data.closed = closed->get<bool>();
  }
  return data;
}

}  // namespace annotation_editor

#include "ostrel_common/models/drawing_config/polygon_paint_config.h"

#include <algorithm>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

PolygonPaintConfig PolygonPaintConfig::withUser(bool largeVertices, const CommonUser* user, UserArgs args) {
  PolygonPaintConfig c;
  c.showDirection = !args.forceHideDirection && NullableCommonUserExtensions::shouldShowPolylineArrows(user);
  c.pendingVertexPaintConfig = std::move(args.pendingVertexPaintConfig);
  c.cropFromCameraDistance = args.cropFromCameraDistance;
  c.cropPolygonMask = std::move(args.cropPolygonMask);
  c.highlightDuplicatedPoints = NullableCommonUserExtensions::shouldHighlightDuplicated2dPolylinePoints(user);
  c.largeVertices = largeVertices;
  return c;
}

bool ObjectClassificationPipelineConfiguration::appliesTo(TaskName task) const {
  return tools.empty() || std::find(tools.begin(), tools.end(), task) != tools.end();
}

bool ObjectClassificationPipelineConfiguration::operator==(const ObjectClassificationPipelineConfiguration& o) const {
  if (!(object == o.object) || stations.size() != o.stations.size() || tools != o.tools) return false;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const auto& a = stations[i];
    const auto& b = o.stations[i];
    if (a == b) continue;
    if (!a || !b || !a->equals(*b)) return false;
  }
  return true;
}

std::vector<ObjectClassificationPipelineConfiguration> pipelineForTask(
    const std::vector<ObjectClassificationPipelineConfiguration>& configurations, TaskName task) {
  std::vector<ObjectClassificationPipelineConfiguration> result;
  for (const auto& c : configurations) {
    if (c.appliesTo(task)) result.push_back(c);
  }
  return result;
}

std::vector<nlohmann::ordered_json> JsonMapExtensions::getArrayReturnEmptyOnNull(const nlohmann::ordered_json& map,
                                                                                 const std::string& key) {
  if (!map.is_object()) throw FormatException("Expected a JSON map to read \"" + key + "\" from");
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return {};
  if (!it->is_array()) throw FormatException("Expected a list under \"" + key + "\"");
  std::vector<nlohmann::ordered_json> result;
  result.reserve(it->size());
  for (const auto& element : *it) {
    if (!element.is_object()) throw FormatException("Expected a list of maps under \"" + key + "\"");
    result.push_back(element);
  }
  return result;
}

}  // namespace ostrel_common

#pragma once
// Small values exchanged by the 2D polygon painters, tool states and the classification
// configuration.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ostrel_api/generated/enums.h"
#include "ostrel_common/models/common_user/common_user.h"
#include "ostrel_common/models/pending_vertex/pending_vertex_config.h"
#include "ostrel_common/models/support/annotation_object.h"
#include "ostrel_common/models/support/geometry_2d.h"

namespace ostrel_common {

// The vertex being placed and a function giving its aim point on the canvas.
using PendingVertexPaintConfig = std::pair<PendingVertexConfig, std::function<Offset()>>;

// Named arguments of PolygonPaintConfig::withUser.
struct PolygonPaintUserArgs {
  std::optional<double> cropFromCameraDistance{};
  std::optional<std::vector<Offset>> cropPolygonMask{};
  bool forceHideDirection = false;
  std::optional<PendingVertexPaintConfig> pendingVertexPaintConfig{};
};

// Drawing options of one 2D polygon or polyline, partly from the signed-in user's role.
struct PolygonPaintConfig {
  bool showDirection = false;
  std::optional<PendingVertexPaintConfig> pendingVertexPaintConfig;
  // Vertices whose depth value is greater are left out.
  std::optional<double> cropFromCameraDistance;
  // With at least three points, vertices outside this polygon are left out.
  std::optional<std::vector<Offset>> cropPolygonMask;
  bool highlightDuplicatedPoints = false;
  // Large vertex markers; arrows and dashes sized from the canvas scale (editing on the board).
  bool largeVertices = false;

  using UserArgs = PolygonPaintUserArgs;
  static PolygonPaintConfig withUser(bool largeVertices, const CommonUser* user, UserArgs args = {});
};

// What a busy tool or editor shows with its spinner; a present config shows the indicator.
struct ActivityIndicatorConfig {
  std::optional<std::string> message;
  bool operator==(const ActivityIndicatorConfig&) const = default;
};

// One station of an object's classification tree. The editor defines the concrete stations;
// they compare by value through `equals`.
class FigureClassificationStationConfig {
 public:
  virtual ~FigureClassificationStationConfig() = default;
  virtual bool equals(const FigureClassificationStationConfig& other) const = 0;
};

using TaskName = ostrel_api::ToolTaskName;

struct ObjectClassificationPipelineConfiguration {
  AnnotationObject object;
  std::vector<std::shared_ptr<const FigureClassificationStationConfig>> stations;
  // Empty means every tool.
  std::vector<TaskName> tools;

  bool appliesTo(TaskName task) const;
  bool operator==(const ObjectClassificationPipelineConfiguration& o) const;
};

// The configurations of one task's pipeline: those whose tools are empty or contain the task.
std::vector<ObjectClassificationPipelineConfiguration> pipelineForTask(
    const std::vector<ObjectClassificationPipelineConfiguration>& configurations, TaskName task);

struct JsonMapExtensions {
  // The list of maps under `key`; a new empty list when the key is missing or null. A value that
  // is not a list, or an element that is not a map, fails with FormatException.
  static std::vector<nlohmann::ordered_json> getArrayReturnEmptyOnNull(const nlohmann::ordered_json& map,
                                                                       const std::string& key);
};

}  // namespace ostrel_common

#pragma once
// The stored JSON form of classification answers (under "classifications" of the annotation data
// of cuboids and polylines): reading, writing, and marking what changed against a stored form.
#include <nlohmann/json_fwd.hpp>

#include "annotation_editor/src/common/models/figure_classification_result.h"

namespace annotation_editor {

struct FigureClassificationResultSerializer {
  // Without a configuration nothing is read. Fails with ostrel_common::FormatException on
  // malformed nodes; unknown classifications and labels are skipped.
  static ClassificationForest fromJson(const nlohmann::ordered_json& nodes,
                                       const ostrel_common::ObjectClassificationPipelineConfiguration* configuration);
  static nlohmann::ordered_json toJson(const ClassificationForest& results);
  // Adds "is_changed" to the new nodes, in place, by comparison with the stored ones.
  static void addChangeFlags(nlohmann::ordered_json& newNodes, const nlohmann::ordered_json& oldNodes);
};

}  // namespace annotation_editor

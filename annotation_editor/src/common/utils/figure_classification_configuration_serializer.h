#pragma once
// Reads the object classification configuration a sequence's pipeline carries
// ("classifications", "object_configurations"). The reader returns the whole list or fails with
// a typed error (ostrel_common::FormatException for malformed input, IndexError for a reference
// to something the configuration does not hold, StateError for a filter on a root station).
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "annotation_editor/src/common/models/figure_classification_config.h"

namespace annotation_editor {

// The tool of a server task code ("box", "cuboid 3d", ...); fails with "Cannot parse: " and the
// code for any other text.
ostrel_common::TaskName taskNameFromServerCode(std::string_view code);

struct FigureClassificationConfigurationSerializer {
  static std::vector<ostrel_common::ObjectClassificationPipelineConfiguration> fromJson(const nlohmann::ordered_json& json);
};

}  // namespace annotation_editor

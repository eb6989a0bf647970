#include "ostrel_common/tasks/classification_tool_config.h"

#include <nlohmann/json.hpp>
#include <string>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

nlohmann::json ClassificationToolConfigSerializer::toJson(const ClassificationToolConfig& config) {
  return {{"mode", config.mode == ClassificationToolMode::textInput ? "text" : "labels"}};
}

ClassificationToolConfig ClassificationToolConfigSerializer::fromJson(const nlohmann::json* json) {
  if (!json || json->is_null() || !json->contains("mode") || json->at("mode").is_null()) return {};
  const std::string code = json->at("mode").get<std::string>();
  if (code == "labels") return {ClassificationToolMode::predefinedLabels};
  if (code == "text") return {ClassificationToolMode::textInput};
  throw FormatException("Unknown ClassificationToolMode: " + code);
}

}  // namespace ostrel_common

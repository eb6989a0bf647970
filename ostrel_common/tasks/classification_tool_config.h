#pragma once
// The mode of the classification tool (pick from the configured labels, or type a free text) and
// its JSON form {"mode": "labels" | "text"}, nested by the project builder in a classification
// block's configuration.
#include <nlohmann/json_fwd.hpp>

namespace ostrel_common {

enum class ClassificationToolMode { predefinedLabels, textInput };

struct ClassificationToolConfig {
  ClassificationToolMode mode = ClassificationToolMode::predefinedLabels;
  ClassificationToolConfig copyWith(ClassificationToolMode newMode) const { return {newMode}; }
  bool operator==(const ClassificationToolConfig&) const = default;
};

struct ClassificationToolConfigSerializer {
  static nlohmann::json toJson(const ClassificationToolConfig& config);
  // None, {} and a missing "mode" are predefined labels. A "mode" that is not text is a type
  // error (nlohmann::json::type_error); an unknown code throws FormatException
  // "Unknown ClassificationToolMode: <code>".
  static ClassificationToolConfig fromJson(const nlohmann::json* json);
};

}  // namespace ostrel_common

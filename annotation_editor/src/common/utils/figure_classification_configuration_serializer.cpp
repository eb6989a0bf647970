#include "annotation_editor/src/common/utils/figure_classification_configuration_serializer.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace annotation_editor {

using ostrel_common::FormatException;
using Json = nlohmann::ordered_json;

ostrel_common::TaskName taskNameFromServerCode(std::string_view code) {
  using T = ostrel_common::TaskName;
  static constexpr std::array<std::pair<std::string_view, T>, 12> codes = {{
      {"box", T::box},
      {"crop", T::crop},
      {"cuboid", T::cuboid},
      {"classification", T::classification},
      {"polygon", T::polygon},
      {"image segmentation", T::imageSegmentation},
      {"point cloud segmentation", T::pointCloudSegmentation},
      {"point cloud polyline", T::pointCloudPolyline},
      {"cuboid 3d", T::cuboid3d},
      {"polyline 3d", T::polyline3d},
      {"object mask", T::objectMask},
      {"data collection", T::dataCollection},
  }};
  for (const auto& [text, task] : codes) {
    if (text == code) return task;
  }
  throw FormatException("Cannot parse: " + std::string(code));
}

namespace {

const Json& required(const Json& object, const char* key) {
  if (!object.is_object()) throw FormatException("Expected an object holding \"" + std::string(key) + "\"");
  const auto it = object.find(key);
  if (it == object.end()) throw FormatException("Missing \"" + std::string(key) + "\"");
  return *it;
}

const Json& requiredArray(const Json& object, const char* key) {
  const auto& value = required(object, key);
  if (!value.is_array()) throw FormatException("\"" + std::string(key) + "\" is not a list");
  return value;
}

// An absent or null list reads as empty.
const Json& optionalArray(const Json& object, const char* key) {
  static const Json empty = Json::array();
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return empty;
  if (!it->is_array()) throw FormatException("\"" + std::string(key) + "\" is not a list");
  return *it;
}

std::string requiredText(const Json& object, const char* key) {
  const auto& value = required(object, key);
  if (!value.is_string()) throw FormatException("\"" + std::string(key) + "\" is not a text");
  return value.get<std::string>();
}

std::optional<std::string> optionalText(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw FormatException("\"" + std::string(key) + "\" is not a text");
  return it->get<std::string>();
}

QUuid requiredUuid(const Json& object, const char* key) { return ostrel_common::parseUuid(requiredText(object, key)); }

ClassificationRef classificationFromJson(const Json& json) {
  auto classification = std::make_shared<FigureClassificationBy>();
  classification->classificationByUid = requiredUuid(json, "classification_by_uid");
  classification->classificationByName = requiredText(json, "classification_by_name");
  for (const auto& label : requiredArray(json, "labels_config")) {
    classification->labelsConfig.push_back(std::make_shared<const FigureClassificationLabel>(
        FigureClassificationLabel{requiredUuid(label, "label_uid"), requiredText(label, "label_name")}));
  }
  return classification;
}

StationRef stationFromJson(const std::vector<ClassificationRef>& classifications, const Json& json,
                           const ClassificationRef& upstreamClassification) {
  const auto uid = requiredUuid(json, "classification_by_uid");
  const auto it = std::find_if(classifications.begin(), classifications.end(),
                               [&](const ClassificationRef& c) { return c->classificationByUid == uid; });
  if (it == classifications.end()) {
    throw ostrel_common::IndexError("No element: no classification " + ostrel_common::uuidToText(uid));
  }
  const auto& classification = *it;

  std::vector<StationRef> children;
  for (const auto& child : optionalArray(json, "children")) {
    children.push_back(stationFromJson(classifications, child, classification));
  }

  std::vector<LabelRef> filter;
  for (const auto& entry : optionalArray(json, "upstream_labels_filter")) {
    if (!upstreamClassification) {
      throw ostrel_common::StateError("Upstream classification was not set but upstream labels filter added");
    }
    const auto labelUid = requiredUuid(entry, "label_uid");
    const auto& labels = upstreamClassification->labelsConfig;
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [&](const LabelRef& l) { return l->labelUid == labelUid; });
    if (label == labels.end()) {
      throw ostrel_common::IndexError("No element: no label " + ostrel_common::uuidToText(labelUid));
    }
    filter.push_back(*label);
  }

  const auto scopeText = optionalText(json, "scope");
  const auto scope = scopeText ? annotationScopeFromServerCode(*scopeText) : std::nullopt;
  return std::make_shared<const FigureClassificationStationConfig>(classification, scope.value_or(AnnotationScope::sequence),
                                                                   std::move(filter), std::move(children));
}

}  // namespace

std::vector<ostrel_common::ObjectClassificationPipelineConfiguration> FigureClassificationConfigurationSerializer::fromJson(
    const Json& json) {
  std::vector<ClassificationRef> classifications;
  for (const auto& entry : requiredArray(json, "classifications")) classifications.push_back(classificationFromJson(entry));

  std::vector<ostrel_common::ObjectClassificationPipelineConfiguration> result;
  for (const auto& configuration : requiredArray(json, "object_configurations")) {
    ostrel_common::ObjectClassificationPipelineConfiguration pipeline;
    for (const auto& station : requiredArray(configuration, "classification_tree")) {
      pipeline.stations.push_back(stationFromJson(classifications, station, nullptr));
    }
    auto name = requiredText(configuration, "object_name");
    auto plural = optionalText(configuration, "object_name_plural").value_or(name);
    pipeline.object = ostrel_common::AnnotationObject::fromNames(std::move(name), std::move(plural));
    for (const auto& tool : optionalArray(configuration, "tools")) {
      if (!tool.is_string()) throw FormatException("A tool code is not a text");
      pipeline.tools.push_back(taskNameFromServerCode(tool.get<std::string>()));
    }
    result.push_back(std::move(pipeline));
  }
  return result;
}

}  // namespace annotation_editor

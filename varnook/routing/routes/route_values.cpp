#include "varnook/routing/routes/route_values.h"

#include <nlohmann/json.hpp>

#include "varnook/common/rect_query_param_serializer.h"

namespace varnook::routing {
namespace {

constexpr std::array<std::string_view, 44> kSequenceParamNames{
    "x", "y", "z", "pitch", "roll", "yaw", "canvasViewport", "classes", "cuboids", "hidden",
    "load", "mode", "preview", "size", "taskUid", "workUnitUid", "chunkBox", "unlockFrameCamera",
    "showPointOutsideChunk", "lockedClasses", "visibleClasses", "ceiling", "pageMode",
    "cuboidTrackingUid", "annotationsColorMode", "showSensor", "layout", "layoutTemplate",
    "issueUid", "imageIssueStates", "issueStatuses", "sequenceIssueStates", "cgColumnVisibility",
    "layoutType", "useGpuTextures", "perfLog", "showPointCloudOverlay", "debugRotation",
    "debugPerf", "synthFrames", "imagePanels", "imagePanelDistance", "imagePanelOpacity", "box",
};

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
char toLower(char c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
char toUpper(char c) { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

const std::string* find(const std::optional<DatasetSequenceQueryParams>& params,
                        DatasetSequenceQueryParam param) {
  if (!params) return nullptr;
  for (const auto& [key, value] : *params) {
    if (key == param) return &value;
  }
  return nullptr;
}

// A path segment must be non-empty and hold no "/".
bool isValidSegment(const std::string& text) {
  return !text.empty() && text.find('/') == std::string::npos;
}

}  // namespace

DatasetSettingsMenuId DatasetSettingsMenuIdMapper::stringToDatasetSettingsMenuId(
    const std::optional<std::string>& text) {
  if (!text) return DatasetSettingsMenuId::share;
  if (*text == "visibility" || *text == "dangerZone") return DatasetSettingsMenuId::dangerZone;
  if (*text == "readme") return DatasetSettingsMenuId::readme;
  if (*text == "tags") return DatasetSettingsMenuId::tags;
  if (*text == "industry") return DatasetSettingsMenuId::industry;
  if (*text == "dataSource") return DatasetSettingsMenuId::dataSource;
  return DatasetSettingsMenuId::share;
}

std::string DatasetSettingsMenuIdMapper::datasetSettingsMenuIdToString(DatasetSettingsMenuId section) {
  switch (section) {
    case DatasetSettingsMenuId::share: return "share";
    case DatasetSettingsMenuId::readme: return "readme";
    case DatasetSettingsMenuId::tags: return "tags";
    case DatasetSettingsMenuId::industry: return "industry";
    case DatasetSettingsMenuId::dataSource: return "dataSource";
    case DatasetSettingsMenuId::dangerZone: return "dangerZone";
  }
  return {};
}

ProjectSettingsMenuId ProjectSettingsMenuIdMapper::stringToProjectSettingsMenuId(
    const std::optional<std::string>& text) {
  if (text && *text == "visibility") return ProjectSettingsMenuId::visibility;
  if (text && *text == "maintenance") return ProjectSettingsMenuId::maintenance;
  return ProjectSettingsMenuId::share;
}

std::string ProjectSettingsMenuIdMapper::projectSettingsMenuIdToString(ProjectSettingsMenuId section) {
  switch (section) {
    case ProjectSettingsMenuId::share: return "share";
    case ProjectSettingsMenuId::visibility: return "visibility";
    case ProjectSettingsMenuId::maintenance: return "maintenance";
  }
  return {};
}

std::optional<WindowSplitterMode> windowSplitterModeFromName(std::string_view name) {
  if (name == "vertical") return WindowSplitterMode::vertical;
  if (name == "horizontal") return WindowSplitterMode::horizontal;
  return std::nullopt;
}

std::string windowSplitterModeName(WindowSplitterMode mode) {
  return mode == WindowSplitterMode::vertical ? "vertical" : "horizontal";
}

std::optional<ImageSequenceContext> ImageSequenceContext::tryParse(const std::optional<std::string>& text) {
  if (!text || text->size() > 2048) return std::nullopt;
  const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  const auto textField = [&json](const char* key) -> std::optional<std::string> {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const auto owner = textField("owner");
  const auto dataset = textField("dataset");
  const auto sequenceText = textField("sequence");
  const auto kind = textField("cameraKind");
  if (!owner || !dataset || !sequenceText || !kind) return std::nullopt;
  if (!isValidSegment(*owner) || !isValidSegment(*dataset)) return std::nullopt;
  const auto sequence = common::Uuid::parse(*sequenceText);
  if (!sequence) return std::nullopt;
  const auto camera = json.find("camera");
  if (camera == json.end()) return std::nullopt;
  if (*kind == "index") {
    if (!camera->is_number_integer() || camera->get<std::int64_t>() < 0) return std::nullopt;
    return ImageSequenceContext{*owner, *dataset, *sequence, camera->get<std::int64_t>()};
  }
  if (*kind == "code") {
    if (!camera->is_string() || camera->get<std::string>().empty()) return std::nullopt;
    return ImageSequenceContext{*owner, *dataset, *sequence, camera->get<std::string>()};
  }
  return std::nullopt;
}

std::string ImageSequenceContext::toJsonText() const {
  nlohmann::ordered_json json;
  json["owner"] = owner;
  json["dataset"] = dataset;
  json["sequence"] = sequence.toString();
  if (const auto* index = std::get_if<std::int64_t>(&camera)) {
    json["cameraKind"] = "index";
    json["camera"] = *index;
  } else {
    json["cameraKind"] = "code";
    json["camera"] = std::get<std::string>(camera);
  }
  // Owner and dataset may hold any bytes; replace what is not UTF-8 rather than throw.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string_view datasetSequenceQueryParamName(DatasetSequenceQueryParam param) {
  return kSequenceParamNames[static_cast<std::size_t>(param)];
}

std::string datasetSequenceQueryParamKey(DatasetSequenceQueryParam param) {
  std::string key;
  for (char c : datasetSequenceQueryParamName(param)) {
    if (isUpper(c)) {
      key.push_back('_');
      key.push_back(toLower(c));
    } else {
      key.push_back(c);
    }
  }
  return key;
}

std::string toLowerCamelCase(std::string_view key) {
  bool allUpper = true;
  for (char c : key) {
    if (isLower(c)) allUpper = false;
  }
  std::vector<std::string> words(1);
  for (char c : key) {
    if (c == ' ' || c == '.' || c == '/' || c == '_' || c == '\\' || c == '-') {
      if (!words.back().empty()) words.emplace_back();
      continue;
    }
    if (!allUpper && isUpper(c) && !words.back().empty()) words.emplace_back();
    words.back().push_back(c);
  }
  std::string result;
  bool first = true;
  for (const auto& word : words) {
    if (word.empty()) continue;
    for (std::size_t i = 0; i < word.size(); ++i) {
      result.push_back(!first && i == 0 ? toUpper(word[i]) : toLower(word[i]));
    }
    first = false;
  }
  return result;
}

std::optional<DatasetSequenceQueryParam> datasetSequenceQueryParamFromKey(std::string_view key) {
  const std::string camel = toLowerCamelCase(key);
  for (std::size_t i = 0; i < kSequenceParamNames.size(); ++i) {
    if (kSequenceParamNames[i] == camel) return static_cast<DatasetSequenceQueryParam>(i);
  }
  return std::nullopt;
}

std::optional<DatasetSequenceQueryParams> sequenceParamsFromUriQueryParameters(
    const std::optional<common::QueryParameters>& query) {
  if (!query) return std::nullopt;
  DatasetSequenceQueryParams params;
  for (const auto& [key, values] : query->entries()) {
    if (values.empty()) continue;
    const auto param = datasetSequenceQueryParamFromKey(key);
    if (!param) continue;
    bool replaced = false;
    for (auto& entry : params) {
      if (entry.first == *param) {
        entry.second = values.back();
        replaced = true;
      }
    }
    if (!replaced) params.emplace_back(*param, values.back());
  }
  return params;
}

std::optional<common::QueryParameters> sequenceParamsAsUriQueryParameters(
    const DatasetSequenceQueryParams& params) {
  if (params.empty()) return std::nullopt;
  common::QueryParameters query;
  for (const auto& [param, value] : params) query.set(datasetSequenceQueryParamKey(param), value);
  return query;
}

std::optional<ChunkBox> parseChunkBoxFromQueryParams(const std::optional<DatasetSequenceQueryParams>& params) {
  const std::string* text = find(params, DatasetSequenceQueryParam::chunkBox);
  if (text == nullptr) return std::nullopt;
  ChunkBox box;
  std::string_view rest = *text;
  for (std::size_t i = 0; i < 6; ++i) {
    const std::size_t colon = rest.find(':');
    if ((colon == std::string_view::npos) != (i == 5)) return std::nullopt;
    const auto value = common::parseStrictDouble(rest.substr(0, colon));
    if (!value) return std::nullopt;
    box.values[i] = *value;
    if (colon != std::string_view::npos) rest.remove_prefix(colon + 1);
  }
  return box;
}

std::optional<common::Uuid> parseWorkUnitUidFromQueryParams(
    const std::optional<DatasetSequenceQueryParams>& params) {
  const std::string* text = find(params, DatasetSequenceQueryParam::workUnitUid);
  if (text == nullptr) return std::nullopt;
  return common::Uuid::parse(*text);
}

}  // namespace varnook::routing

#include "annotation_editor/src/common/utils/figure_classification_result_serializer.h"

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

using Json = nlohmann::ordered_json;
using ostrel_common::FormatException;

namespace {

const Json& emptyList() {
  static const Json empty = Json::array();
  return empty;
}

// "children" of a node or frame entry: absent or null is empty; anything else must be a list.
const Json& childrenOf(const Json& node) {
  const auto it = node.find("children");
  if (it == node.end() || it->is_null()) return emptyList();
  if (!it->is_array()) throw FormatException("\"children\" is not a list");
  return *it;
}

// The "frames" of a frame node, or nullptr for a node without them.
const Json* framesOf(const Json& node) {
  const auto it = node.find("frames");
  if (it == node.end() || it->is_null()) return nullptr;
  if (!it->is_array()) throw FormatException("\"frames\" is not a list");
  return &*it;
}

QUuid uuidAt(const Json& node, const char* key) {
  if (!node.is_object()) throw FormatException("A classification node is not an object");
  const auto it = node.find(key);
  if (it == node.end() || !it->is_string()) throw FormatException("\"" + std::string(key) + "\" is not a text");
  return ostrel_common::parseUuid(it->get<std::string>());
}

// Older data named frames by their number, alone or after "frame_".
std::optional<long long> legacyFrameIndex(const std::string& key) {
  const char* begin = key.data();
  const char* end = key.data() + key.size();
  if (begin != end && *begin == '+') ++begin;
  long long value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc() && ptr == end && begin != end) return value;
  static const std::regex framePattern("^frame_(\\d+)$");
  std::smatch match;
  if (std::regex_match(key, match, framePattern)) {
    const auto digits = match[1].str();
    const auto [p, e] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (e == std::errc() && p == digits.data() + digits.size()) return value;
  }
  return std::nullopt;
}

ClassificationForest childResultsFromJson(const Json& nodes, const std::vector<StationRef>& stations,
                                          const std::optional<std::string>& parentFrameKey);

std::optional<FigureClassificationResult> parseLabelInfo(const std::optional<std::string>& frameKey, const Json& json,
                                                         const StationRef& station) {
  const auto labelUid = uuidAt(json, "label_uid");
  const auto& classification = *station->classificationBy();
  for (const auto& label : classification.labelsConfig) {
    if (label->labelUid != labelUid) continue;
    auto children = childResultsFromJson(childrenOf(json), station->children(), frameKey);
    return FigureClassificationResult{label, std::move(children), frameKey, station};
  }
  ostrel_telemetry::debugPrint("Label " + ostrel_common::uuidToText(labelUid) + " not found in classification " +
                               ostrel_common::uuidToText(classification.classificationByUid));
  return std::nullopt;
}

ClassificationForest childResultsFromJson(const Json& nodes, const std::vector<StationRef>& stations,
                                          const std::optional<std::string>& parentFrameKey) {
  if (!nodes.is_array()) throw FormatException("Classification nodes are not a list");
  ClassificationForest results;
  for (const auto& node : nodes) {
    const auto uid = uuidAt(node, "classification_by_uid");
    StationRef station;
    for (const auto& s : stations) {
      if (s && s->classificationBy()->classificationByUid == uid) {
        station = s;
        break;
      }
    }
    if (!station) continue;  // not configured at this level
    const auto* frames = framesOf(node);
    if (!frames) {
      if (auto result = parseLabelInfo(std::nullopt, node, station)) results.push_back(std::move(*result));
      continue;
    }
    for (const auto& entry : *frames) {
      if (!entry.is_object()) throw FormatException("A frame entry is not an object");
      const auto keyIt = entry.find("frameKey");
      if (keyIt == entry.end()) {
        const auto name = entry.find("label_name");
        throw FormatException("Frame key not supplied for frame scoped result. Label name: " +
                              (name == entry.end() ? std::string("null")
                                                   : name->is_string() ? name->get<std::string>() : name->dump()));
      }
      if (!keyIt->is_string()) throw FormatException("Frame key must be string. Frame key: " + keyIt->dump());
      std::string key = keyIt->get<std::string>();
      if (parentFrameKey && *parentFrameKey != key) {
        const auto parentIndex = legacyFrameIndex(*parentFrameKey);
        if (!parentIndex || parentIndex != legacyFrameIndex(key)) continue;  // another frame
        key = *parentFrameKey;
      }
      if (auto result = parseLabelInfo(key, entry, station)) results.push_back(std::move(*result));
    }
  }
  return results;
}

bool isTrue(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

Json labelOf(const Json& object) {
  const auto it = object.find("label_uid");
  return it == object.end() ? Json() : *it;
}

std::string frameKeyOf(const Json& entry) {
  if (!entry.is_object()) throw ostrel_common::ArgumentError("A frame entry is not an object");
  const auto it = entry.find("frameKey");
  if (it == entry.end() || !it->is_string()) throw ostrel_common::ArgumentError("A frame key is not a text");
  return it->get<std::string>();
}

void markAllChanged(Json& node) {
  if (auto it = node.find("frames"); it != node.end() && it->is_array()) {
    for (auto& entry : *it) {
      entry["is_changed"] = true;
      if (auto c = entry.find("children"); c != entry.end() && c->is_array()) {
        for (auto& child : *c) markAllChanged(child);
      }
    }
    return;
  }
  node["is_changed"] = true;
  if (auto c = node.find("children"); c != node.end() && c->is_array()) {
    for (auto& child : *c) markAllChanged(child);
  }
}

void flagChildren(Json& newOwner, const Json* oldOwner) {
  const auto& oldChildren = oldOwner ? childrenOf(*oldOwner) : emptyList();
  auto it = newOwner.find("children");
  if (it == newOwner.end() || !it->is_array() || (it->empty() && oldChildren.empty())) return;
  FigureClassificationResultSerializer::addChangeFlags(*it, oldChildren);
}

bool hasChangedDescendant(const Json& node, const std::optional<std::string>& frameKey) {
  if (const auto* frames = framesOf(node)) {
    for (const auto& entry : *frames) {
      const auto key = frameKeyOf(entry);
      if (frameKey && key != *frameKey) continue;
      if (isTrue(entry, "is_changed")) return true;
      for (const auto& child : childrenOf(entry)) {
        if (hasChangedDescendant(child, key)) return true;
      }
    }
    return false;
  }
  if (isTrue(node, "is_changed")) return true;
  for (const auto& child : childrenOf(node)) {
    if (hasChangedDescendant(child, frameKey)) return true;
  }
  return false;
}

void propagateUpstream(Json& nodes) {
  for (auto& node : nodes) {
    if (auto it = node.find("frames"); it != node.end() && it->is_array()) {
      for (auto& entry : *it) {
        const auto key = frameKeyOf(entry);
        if (!isTrue(entry, "is_changed")) {
          for (const auto& child : childrenOf(entry)) {
            if (hasChangedDescendant(child, key)) {
              entry["is_changed"] = true;
              break;
            }
          }
        }
        if (auto c = entry.find("children"); c != entry.end() && c->is_array()) propagateUpstream(*c);
      }
      continue;
    }
    if (!isTrue(node, "is_changed")) {
      for (const auto& child : childrenOf(node)) {
        if (hasChangedDescendant(child, std::nullopt)) {
          node["is_changed"] = true;
          break;
        }
      }
    }
    if (auto c = node.find("children"); c != node.end() && c->is_array()) propagateUpstream(*c);
  }
}

}  // namespace

ClassificationForest FigureClassificationResultSerializer::fromJson(
    const Json& nodes, const ostrel_common::ObjectClassificationPipelineConfiguration* configuration) {
  if (!configuration) return {};
  std::vector<StationRef> roots;
  for (const auto& station : configuration->stations) {
    if (auto own = std::dynamic_pointer_cast<const FigureClassificationStationConfig>(station)) roots.push_back(own);
  }
  return childResultsFromJson(nodes, roots, std::nullopt);
}

Json FigureClassificationResultSerializer::toJson(const ClassificationForest& results) {
  std::vector<std::pair<QUuid, std::vector<const FigureClassificationResult*>>> groups;
  for (const auto& result : results) {
    const auto uid = result.stationConfig->classificationBy()->classificationByUid;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == uid; });
    if (it == groups.end()) {
      groups.emplace_back(uid, std::vector<const FigureClassificationResult*>{});
      it = std::prev(groups.end());
    }
    it->second.push_back(&result);
  }
  Json nodes = Json::array();
  for (const auto& [uid, group] : groups) {
    const auto& first = *group.front();
    Json node = Json::object();
    node["classification_by_uid"] = ostrel_common::uuidToText(uid);
    node["classification_by_name"] = first.stationConfig->classificationBy()->classificationByName;
    switch (first.stationConfig->scope()) {
      case AnnotationScope::sequence:
        if (first.frameKeyString) throw ostrel_common::StateError("Frame key should not be set for sequence result");
        node["label_uid"] = ostrel_common::uuidToText(first.label->labelUid);
        node["label_name"] = first.label->labelName;
        node["children"] = toJson(first.childResults);
        break;
      case AnnotationScope::frame: {
        Json frames = Json::array();
        for (const auto* result : group) {
          if (!result->frameKeyString) {
            throw ostrel_common::StateError("Frame key must be supplied for frame scope results");
          }
          Json entry = Json::object();
          entry["label_uid"] = ostrel_common::uuidToText(result->label->labelUid);
          entry["label_name"] = result->label->labelName;
          entry["children"] = toJson(result->childResults);
          entry["frameKey"] = *result->frameKeyString;
          frames.push_back(std::move(entry));
        }
        node["frames"] = std::move(frames);
        break;
      }
      case AnnotationScope::asset:
        throw std::logic_error("Not implemented: asset scope classification results");
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}

void FigureClassificationResultSerializer::addChangeFlags(Json& newNodes, const Json& oldNodes) {
  if (!newNodes.is_array() || !oldNodes.is_array()) throw ostrel_common::ArgumentError("Classification nodes are not lists");
  std::map<std::string, const Json*> oldByUid;
  for (const auto& old : oldNodes) {
    if (auto it = old.find("classification_by_uid"); it != old.end()) oldByUid[it->dump()] = &old;
  }
  for (auto& node : newNodes) {
    if (!node.is_object()) throw ostrel_common::ArgumentError("A classification node is not an object");
    const auto uidIt = node.find("classification_by_uid");
    const auto found = uidIt == node.end() ? oldByUid.end() : oldByUid.find(uidIt->dump());
    if (found == oldByUid.end()) {
      markAllChanged(node);
      continue;
    }
    const Json& old = *found->second;
    if (auto framesIt = node.find("frames"); framesIt != node.end()) {
      std::map<std::string, const Json*> oldFrames;
      if (const auto* frames = framesOf(old)) {
        for (const auto& entry : *frames) oldFrames[frameKeyOf(entry)] = &entry;
      }
      if (!framesIt->is_array()) continue;
      for (auto& entry : *framesIt) {
        const auto oldEntry = oldFrames.find(frameKeyOf(entry));
        const Json* previous = oldEntry == oldFrames.end() ? nullptr : oldEntry->second;
        entry["is_changed"] = !previous || labelOf(entry) != labelOf(*previous);
        flagChildren(entry, previous);
      }
      continue;
    }
    node["is_changed"] = labelOf(node) != labelOf(old);
    flagChildren(node, &old);
  }
  propagateUpstream(newNodes);
}

}  // namespace annotation_editor

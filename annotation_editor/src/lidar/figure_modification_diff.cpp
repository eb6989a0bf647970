#include "annotation_editor/src/lidar/figure_modification_diff.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <unordered_map>

#include "annotation_editor/src/common/utils/figure_classification_result_serializer.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace annotation_editor {

namespace {

using ostrel_api::DatasetObjectEditionAction;
using ostrel_api::DatasetObjectEditionObjectType;
using ostrel_common::uuidToText;
using Json = nlohmann::ordered_json;
using Editions = std::vector<DatasetObjectEdition>;

[[noreturn]] void notSupported(const Figure& figure) {
  throw FigureKindNotSupportedError("Modifications of " + figure.describe() + " are not implemented");
}

void setObject(DatasetObjectEdition& edition, const std::optional<AnnotationObject>& object) {
  if (!object) return;
  edition.object_name = object->objectName;
  edition.object_name_plural = object->objectNamePlural;
}

// ---- Point-cloud polylines ----

Json polylineDataJson(const PointCloudPolylineFigure& figure) {
  Json data = ostrel_common::PointCloudPolylineSerializer::toDataJson(figure.polyline());
  data["classifications"] = FigureClassificationResultSerializer::toJson(figure.results());
  return data;
}

DatasetObjectEdition polylineUpsert(const PointCloudPolylineFigure& figure, Json objectData) {
  const auto& polyline = figure.polyline();
  if (!polyline.object()) throw std::invalid_argument("A point cloud polyline without annotation object cannot be saved");
  DatasetObjectEdition edition;
  edition.sequence_uid = uuidToText(polyline.sequenceUid());
  edition.action = DatasetObjectEditionAction::upsert;
  edition.object_uuid = uuidToText(polyline.trackingUid());
  edition.object_type = DatasetObjectEditionObjectType::pointCloudPolyline;
  setObject(edition, polyline.object());
  edition.object_data = ostrel_api::JsonValue(std::move(objectData));
  edition.frame_index = polyline.frameIndex();
  return edition;
}

DatasetObjectEdition polylineDelete(const PointCloudPolylineFigure& figure) {
  DatasetObjectEdition edition;
  edition.sequence_uid = uuidToText(figure.polyline().sequenceUid());
  edition.action = DatasetObjectEditionAction::delete_;
  edition.object_uuid = uuidToText(figure.polyline().trackingUid());
  edition.object_type = DatasetObjectEditionObjectType::pointCloudPolyline;
  return edition;
}

Json buildPolylineDataWithChangeFlags(const PointCloudPolylineFigure& original, const PointCloudPolylineFigure& modified) {
  Json data = polylineDataJson(modified);
  FigureClassificationResultSerializer::addChangeFlags(data["classifications"],
                                                       FigureClassificationResultSerializer::toJson(original.results()));
  return data;
}

// ---- Frames of 3D polylines ----

const std::string* datasetItemOf(const FrameKeyToDatasetItemUid& map, const LidarFrameKey& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

DatasetObjectEdition framePolylineEdition(const std::string& datasetItemUid,
                                          const ostrel_common::PointCloudPolyline& polyline,
                                          DatasetObjectEditionAction action) {
  DatasetObjectEdition edition;
  edition.dataset_item_uid = datasetItemUid;
  edition.action = action;
  edition.duration = 0;
  edition.object_uuid = uuidToText(polyline.trackingUid());
  edition.object_type = DatasetObjectEditionObjectType::polyline3d;
  return edition;
}

DatasetObjectEdition framePolylineUpsert(const std::string& datasetItemUid, const ostrel_common::PointCloudPolyline& polyline,
                                         bool frameClassificationChanged) {
  auto edition = framePolylineEdition(datasetItemUid, polyline, DatasetObjectEditionAction::upsert);
  setObject(edition, polyline.object());
  edition.object_data = ostrel_api::JsonValue(ostrel_common::PointCloudPolylineSerializer::toDataJson(polyline));
  edition.fr_class_changed = frameClassificationChanged;
  return edition;
}

DatasetObjectEdition framePolylineDelete(const std::string& datasetItemUid, const ostrel_common::PointCloudPolyline& polyline) {
  return framePolylineEdition(datasetItemUid, polyline, DatasetObjectEditionAction::delete_);
}

bool changedAt(const std::map<std::string, bool>& changed, const LidarFrameKey& key) {
  auto it = changed.find(key.key);
  return it != changed.end() && it->second;
}

void appendIf(Editions& out, std::optional<DatasetObjectEdition> edition) {
  if (edition) out.push_back(std::move(*edition));
}

// ---- Per kind ----

Editions modificationsForNewFigure(const Figure& figure, const FrameKeyToDatasetItemUid& map) {
  if (const auto* polyline = dynamic_cast<const PointCloudPolylineFigure*>(&figure)) {
    return {polylineUpsert(*polyline, polylineDataJson(*polyline))};
  }
  if (const auto* track = dynamic_cast<const Polyline3dInstanceFigure*>(&figure)) {
    Editions out;
    const auto changed = Polyline3dClassificationDiffUtils::frameClassificationChangedByFrameStringKey({}, track->results());
    for (const auto& [key, frame] : track->data().frames) {
      const auto* item = datasetItemOf(map, key);
      if (!item || frame.polyline->points().empty()) continue;
      out.push_back(framePolylineUpsert(*item, *frame.polyline, changedAt(changed, key)));
    }
    appendIf(out, Polyline3dClassificationDiffUtils::sequenceClassificationUpsert(*track));
    return out;
  }
  notSupported(figure);
}

Editions modificationsForUpdatedFigure(const FrameKeyToDatasetItemUid& map, const Figure& original, const Figure& modified) {
  if (const auto* polyline = dynamic_cast<const PointCloudPolylineFigure*>(&modified)) {
    const auto* before = dynamic_cast<const PointCloudPolylineFigure*>(&original);
    if (!before) notSupported(original);
    return {polylineUpsert(*polyline, buildPolylineDataWithChangeFlags(*before, *polyline))};
  }
  if (const auto* track = dynamic_cast<const Polyline3dInstanceFigure*>(&modified)) {
    const auto* before = dynamic_cast<const Polyline3dInstanceFigure*>(&original);
    if (!before) notSupported(original);
    Editions out;
    const auto changed =
        Polyline3dClassificationDiffUtils::frameClassificationChangedByFrameStringKey(before->results(), track->results());
    for (const auto& [key, frame] : track->data().frames) {
      const auto* item = datasetItemOf(map, key);
      if (!item) continue;
      if (frame.polyline->points().empty()) {
        out.push_back(framePolylineDelete(*item, *frame.polyline));
        continue;
      }
      const bool frameChanged = changedAt(changed, key);
      const auto* old = findFrame(before->data().frames, key);
      if (old && *old == frame && !frameChanged) continue;
      out.push_back(framePolylineUpsert(*item, *frame.polyline, frameChanged));
    }
    for (const auto& [key, frame] : before->data().frames) {
      if (findFrame(track->data().frames, key)) continue;
      if (const auto* item = datasetItemOf(map, key)) out.push_back(framePolylineDelete(*item, *frame.polyline));
    }
    appendIf(out, Polyline3dClassificationDiffUtils::sequenceClassificationUpsert(*track, before));
    return out;
  }
  notSupported(modified);
}

Editions deletionsForDeletedFigure(const Figure& figure, const FrameKeyToDatasetItemUid& map) {
  if (const auto* polyline = dynamic_cast<const PointCloudPolylineFigure*>(&figure)) return {polylineDelete(*polyline)};
  if (const auto* track = dynamic_cast<const Polyline3dInstanceFigure*>(&figure)) {
    Editions out;
    for (const auto& [key, frame] : track->data().frames) {
      if (const auto* item = datasetItemOf(map, key)) out.push_back(framePolylineDelete(*item, *frame.polyline));
    }
    appendIf(out, Polyline3dClassificationDiffUtils::sequenceClassificationDelete(*track));
    return out;
  }
  notSupported(figure);
}

// ---- Classification helpers ----

void collectFrameResults(const ClassificationForest& forest, std::map<std::string, ClassificationForest>& out) {
  for (const auto& result : forest) {
    if (result.frameKeyString) out[*result.frameKeyString].push_back(result);
    collectFrameResults(result.childResults, out);
  }
}

// The sequence-scope answers: results without frame key, each with its sequence-scope subtree.
ClassificationForest sequenceScopeAnswers(const ClassificationForest& forest) {
  ClassificationForest out;
  for (const auto& result : forest) {
    if (result.frameKeyString) continue;
    out.push_back(result.copyWith(sequenceScopeAnswers(result.childResults)));
  }
  return out;
}

// The tracking uid and sequence uid a sequence-level record is addressed with.
struct SequenceAddress {
  QUuid trackingUid;
  QUuid sequenceUid;
};

std::optional<SequenceAddress> sequenceAddressOf(const Polyline3dInstanceFigure& figure) {
  const auto tracking = figure.data().trackingUid();
  if (!tracking) return std::nullopt;
  const auto& sequence = figure.data().frames.front().second.polyline->sequenceUid();
  if (sequence.isNull()) return std::nullopt;
  return SequenceAddress{*tracking, sequence};
}

}  // namespace

bool modificationDataDiffers(const Figure& original, const Figure& modified) {
  if (typeid(original) != typeid(modified)) return true;
  if (const auto* m = dynamic_cast<const PointCloudPolylineFigure*>(&modified)) {
    return !static_cast<const PointCloudPolylineFigure&>(original).sameModificationData(*m);
  }
  if (const auto* m = dynamic_cast<const Polyline3dInstanceFigure*>(&modified)) {
    return !static_cast<const Polyline3dInstanceFigure&>(original).sameModificationData(*m);
  }
  return !(original == modified);
}

void analyzeFigureDiff(const std::vector<Value<Figure>>& modifiedFigures, const std::vector<Value<Figure>>& baselineFigures,
                       const std::function<void(const Value<Figure>&)>& onDeleted,
                       const std::function<void(const Value<Figure>&, const Value<Figure>&)>& onUpdated,
                       const std::function<void(const Value<Figure>&)>& onNew) {
  // Usually both lists hold the same figures in the same order: pair that common prefix by
  // position, then index the rest of the modified figures by uid so that a large document diffs
  // in linear time. A baseline figure takes the first unpaired modified figure of its uid.
  std::size_t prefix = 0;
  while (prefix < baselineFigures.size() && prefix < modifiedFigures.size() &&
         baselineFigures[prefix]->uid() == modifiedFigures[prefix]->uid()) {
    ++prefix;
  }
  std::unordered_map<std::string_view, std::vector<std::size_t>> restByUid;
  for (std::size_t i = prefix; i < modifiedFigures.size(); ++i) restByUid[modifiedFigures[i]->uid()].push_back(i);
  std::vector<char> paired(modifiedFigures.size(), 0);
  std::fill(paired.begin(), paired.begin() + static_cast<std::ptrdiff_t>(prefix), 1);
  auto take = [&](std::size_t baselineIndex) -> std::optional<std::size_t> {
    if (baselineIndex < prefix) return baselineIndex;
    auto it = restByUid.find(baselineFigures[baselineIndex]->uid());
    if (it == restByUid.end() || it->second.empty()) return std::nullopt;
    const std::size_t index = it->second.front();
    it->second.erase(it->second.begin());
    paired[index] = 1;
    return index;
  };
  for (std::size_t b = 0; b < baselineFigures.size(); ++b) {
    const auto& original = baselineFigures[b];
    const auto index = take(b);
    if (!index) {
      onDeleted(original);
      continue;
    }
    const auto& modified = modifiedFigures[*index];
    // Figures are immutable: the very same object has not changed.
    if (!modified.sameObject(original) && modificationDataDiffers(*original, *modified)) onUpdated(original, modified);
  }
  for (std::size_t i = prefix; i < modifiedFigures.size(); ++i) {
    if (!paired[i]) onNew(modifiedFigures[i]);
  }
}

std::vector<DatasetObjectEdition> getFigureModifications(const std::vector<Value<Figure>>& modifiedFigures,
                                                         const std::vector<Value<Figure>>& baselineFigures,
                                                         const FrameKeyToDatasetItemUid& map) {
  Editions out;
  auto append = [&out](Editions more) {
    for (auto& edition : more) out.push_back(std::move(edition));
  };
  analyzeFigureDiff(
      modifiedFigures, baselineFigures, [&](const Value<Figure>& figure) { append(deletionsForDeletedFigure(*figure, map)); },
      [&](const Value<Figure>& original, const Value<Figure>& modified) {
        append(modificationsForUpdatedFigure(map, *original, *modified));
      },
      [&](const Value<Figure>& figure) { append(modificationsForNewFigure(*figure, map)); });
  return out;
}

std::map<std::string, bool> Polyline3dClassificationDiffUtils::frameClassificationChangedByFrameStringKey(
    const ClassificationForest& oldResults, const ClassificationForest& newResults) {
  std::map<std::string, ClassificationForest> before;
  std::map<std::string, ClassificationForest> after;
  collectFrameResults(oldResults, before);
  collectFrameResults(newResults, after);
  std::map<std::string, bool> changed;
  for (const auto& [key, results] : after) {
    auto it = before.find(key);
    changed[key] = it == before.end() || !(it->second == results);
  }
  return changed;
}

std::optional<DatasetObjectEdition> Polyline3dClassificationDiffUtils::sequenceClassificationUpsert(
    const Polyline3dInstanceFigure& figure, const Polyline3dInstanceFigure* original) {
  const auto address = sequenceAddressOf(figure);
  if (!address) return std::nullopt;
  if (original && original->classificationResults() == figure.classificationResults() &&
      original->data().annotationObject == figure.data().annotationObject) {
    return std::nullopt;
  }
  Json classifications = FigureClassificationResultSerializer::toJson(figure.results());
  FigureClassificationResultSerializer::addChangeFlags(
      classifications, original ? FigureClassificationResultSerializer::toJson(original->results()) : Json::array());
  const auto sequenceAnswers = sequenceScopeAnswers(figure.results());
  const bool sequenceChanged =
      original ? !(sequenceAnswers == sequenceScopeAnswers(original->results())) : !sequenceAnswers.empty();

  DatasetObjectEdition edition;
  edition.sequence_uid = uuidToText(address->sequenceUid);
  edition.action = DatasetObjectEditionAction::upsert;
  edition.object_uuid = uuidToText(address->trackingUid);
  edition.object_type = DatasetObjectEditionObjectType::polyline3d;
  setObject(edition, figure.data().annotationObject);
  Json data = Json::object();
  data["classifications"] = std::move(classifications);
  const auto& object = figure.data().annotationObject;
  data["objectName"] = object ? Json(object->objectName) : Json(nullptr);
  data["objectNamePlural"] = object ? Json(object->objectNamePlural) : Json(nullptr);
  edition.object_data = ostrel_api::JsonValue(std::move(data));
  edition.seq_class_changed = sequenceChanged;
  return edition;
}

std::optional<DatasetObjectEdition> Polyline3dClassificationDiffUtils::sequenceClassificationDelete(
    const Polyline3dInstanceFigure& figure) {
  const auto address = sequenceAddressOf(figure);
  if (!address) return std::nullopt;
  DatasetObjectEdition edition;
  edition.sequence_uid = uuidToText(address->sequenceUid);
  edition.action = DatasetObjectEditionAction::delete_;
  edition.object_uuid = uuidToText(address->trackingUid);
  edition.object_type = DatasetObjectEditionObjectType::polyline3d;
  return edition;
}

}  // namespace annotation_editor

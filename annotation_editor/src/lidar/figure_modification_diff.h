#pragma once
// Turns the polyline edits of the 3D lidar editor into dataset object editions: the figures as
// they are now against the same figures at the last save, matched by uid.
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "annotation_editor/src/common/models/value.h"
#include "annotation_editor/src/lidar/lidar_figures.h"
#include "ostrel_api/generated/models_03.h"

namespace annotation_editor {

using DatasetObjectEdition = ostrel_api::DatasetObjectEdition;
using FrameKeyToDatasetItemUid = std::unordered_map<LidarFrameKey, std::string, ostrel_common::LidarFrameKeyHash>;

// A figure kind the submission cannot express as editions.
class FigureKindNotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Calls `onDeleted` for baseline figures no longer present, `onUpdated` for figures whose
// modification data changed (in baseline order), then `onNew` for figures only in `modified`.
void analyzeFigureDiff(const std::vector<Value<Figure>>& modifiedFigures,
                       const std::vector<Value<Figure>>& baselineFigures,
                       const std::function<void(const Value<Figure>& originalFigure)>& onDeleted,
                       const std::function<void(const Value<Figure>& originalFigure,
                                                const Value<Figure>& modifiedFigure)>& onUpdated,
                       const std::function<void(const Value<Figure>& modifiedFigure)>& onNew);

// Whether two versions of one figure differ in what a save would write.
bool modificationDataDiffers(const Figure& original, const Figure& modified);

std::vector<DatasetObjectEdition> getFigureModifications(const std::vector<Value<Figure>>& modifiedFigures,
                                                         const std::vector<Value<Figure>>& baselineFigures,
                                                         const FrameKeyToDatasetItemUid& frameKeyToDatasetItemUid = {});

// The sequence-level classification records of 3D polyline tracks.
struct Polyline3dClassificationDiffUtils {
  // Per frame key text found in `newResults`: whether that frame's answers differ from the old ones.
  static std::map<std::string, bool> frameClassificationChangedByFrameStringKey(const ClassificationForest& oldResults,
                                                                                const ClassificationForest& newResults);
  static std::optional<DatasetObjectEdition> sequenceClassificationUpsert(
      const Polyline3dInstanceFigure& figure, const Polyline3dInstanceFigure* original = nullptr);
  static std::optional<DatasetObjectEdition> sequenceClassificationDelete(const Polyline3dInstanceFigure& figure);
};

}  // namespace annotation_editor

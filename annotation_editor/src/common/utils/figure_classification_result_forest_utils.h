#pragma once
// Pure operations on forests of classification answers: merging, cutting down to frames,
// look-ups and the traffic-light colour. Inputs are never changed; results that need no change
// are shared.
#include <QRgb>
#include <optional>
#include <set>
#include <string>

#include "annotation_editor/src/common/models/figure_classification_result.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"

namespace annotation_editor {

struct FigureClassificationResultForestUtils {
  // The base side wins: an incoming answer for a classification and frame the base already
  // answers only contributes its children.
  static ClassificationForest mergeForest(const ClassificationForest& base, const ClassificationForest& incoming);
  static ClassificationForest removeFrameAnnotations(const ClassificationForest& forest, const std::string& frameKey);
  static ClassificationForest keepFrameAnnotations(const ClassificationForest& forest, const std::set<std::string>& frameKeys);
  static ClassificationForest removeFrameAnnotationsIn(const ClassificationForest& forest,
                                                       const std::set<std::string>& frameKeys);
  // Sequence answers and the answers of that frame, recursively.
  static ClassificationForest getForFrameOrSequence(const ClassificationForest& forest, const std::string& frameKey);
  // Gives every listed frame the answers it lacks, from the nearest earlier frame that has them,
  // or the nearest later one before the first. Existing answers stay.
  static ClassificationForest fillBlankValues(const ClassificationForest& forest,
                                              std::vector<ostrel_common::LidarFrameKey> frames);
  // Rebuilds the forest along the configuration's stations with the answer of `classificationBy`
  // (for `frameKey` when it is of frame scope) set to `label`, or removed without one. A changed
  // answer loses the answers beneath it.
  static ClassificationForest replaceClassificationLabel(
      const ClassificationForest& forest, const FigureClassificationBy& classificationBy,
      const ostrel_common::ObjectClassificationPipelineConfiguration& configuration,
      const std::optional<std::string>& frameKey, const LabelRef& label);
  // Only the frames of `frameKeys`, and only forward from a frame that had an answer before.
  static ClassificationForest fillBlankValuesForwardFromExistingFrameValues(
      const ClassificationForest& forest, const std::vector<ostrel_common::LidarFrameKey>& frames,
      const std::set<std::string>& frameKeys);
};

struct ResultFinder {
  // Among the forest's own results (not their children); a frame-scope station needs the frame.
  static const FigureClassificationResult* findResultForClassificationNonRecursive(
      const ClassificationForest& forest, const FigureClassificationStationConfig& station,
      const std::optional<std::string>& frameKey);
};

struct TrafficLightStateColorUtils {
  static constexpr QRgb grey = 0xFF9C9FA6;
  static constexpr QRgb red = 0xFFFF000D;
  static constexpr QRgb yellow = 0xFFFFFC00;
  static constexpr QRgb green = 0xFF39FF14;

  // Depth first, a result before its children.
  static const FigureClassificationResult* findClassificationByName(const ClassificationForest& forest,
                                                                    const std::string& name);
  static const FigureClassificationResult* findClassificationByNameIgnoreCase(const ClassificationForest& forest,
                                                                              const std::string& name);
  // The colour of the "Bulb state" answer.
  static QRgb getTrafficLightStateColor(const ClassificationForest& forest);
};

}  // namespace annotation_editor

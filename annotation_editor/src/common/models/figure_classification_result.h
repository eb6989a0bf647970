#pragma once
// The answers a figure carries to the classification questions of its object class: one result
// per answered station (per frame for frame-scope stations), with the answers to its child
// stations beneath it.
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/common/models/figure_classification_config.h"

namespace annotation_editor {

struct FigureClassificationResult {
  LabelRef label;
  std::vector<FigureClassificationResult> childResults;
  // Set exactly when the station is of frame scope.
  std::optional<std::string> frameKeyString;
  StationRef stationConfig;

  FigureClassificationResult copyWith(std::vector<FigureClassificationResult> children,
                                      std::optional<std::string> frameKey = std::nullopt) const {
    return {label, std::move(children), frameKey ? std::move(frameKey) : frameKeyString, stationConfig};
  }
  // Child lists are new lists, recursively; labels and stations stay shared.
  FigureClassificationResult deepClone() const { return *this; }

  friend bool operator==(const FigureClassificationResult& a, const FigureClassificationResult& b);
};

using ClassificationForest = std::vector<FigureClassificationResult>;

}  // namespace annotation_editor

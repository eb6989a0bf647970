#include "annotation_editor/src/common/models/figure_classification_result.h"

namespace annotation_editor {

bool operator==(const FigureClassificationResult& a, const FigureClassificationResult& b) {
  const bool sameLabel = a.label == b.label || (a.label && b.label && *a.label == *b.label);
  const bool sameStation =
      a.stationConfig == b.stationConfig || (a.stationConfig && b.stationConfig && *a.stationConfig == *b.stationConfig);
  return sameLabel && a.childResults == b.childResults && a.frameKeyString == b.frameKeyString && sameStation;
}

}  // namespace annotation_editor

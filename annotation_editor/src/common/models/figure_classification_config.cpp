#include "annotation_editor/src/common/models/figure_classification_config.h"

namespace annotation_editor {

bool operator==(const FigureClassificationBy& a, const FigureClassificationBy& b) {
  return a.classificationByUid == b.classificationByUid && a.classificationByName == b.classificationByName &&
         sameValues(a.labelsConfig, b.labelsConfig);
}

bool operator==(const FigureClassificationStationConfig& a, const FigureClassificationStationConfig& b) {
  return a.equals(b);
}

bool FigureClassificationStationConfig::equals(const ostrel_common::FigureClassificationStationConfig& other) const {
  const auto* o = dynamic_cast<const FigureClassificationStationConfig*>(&other);
  if (!o || typeid(*o) != typeid(*this)) return false;
  return (classificationBy_ == o->classificationBy_ || (classificationBy_ && o->classificationBy_ &&
                                                        *classificationBy_ == *o->classificationBy_)) &&
         scope_ == o->scope_ && sameValues(upstreamLabelsFilter_, o->upstreamLabelsFilter_) &&
         sameValues(children_, o->children_);
}

}  // namespace annotation_editor

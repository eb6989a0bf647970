#include "annotation_editor/src/lidar/lidar_figures.h"

namespace annotation_editor {

ClassificationList makeClassificationList(ClassificationForest results) {
  return std::make_shared<const ClassificationForest>(std::move(results));
}

}  // namespace annotation_editor

#include "annotation_editor/src/lidar/lidar_figures.h"

#include "ostrel_common/models/support/uuid_util.h"

namespace annotation_editor {

ClassificationList makeClassificationList(ClassificationForest results) {
  return std::make_shared<const ClassificationForest>(std::move(results));
}

std::shared_ptr<const LidarCuboidInstanceFigure> LidarCuboidInstanceFigure::empty(
    std::optional<AnnotationObject> annotationObject) {
  return std::make_shared<const LidarCuboidInstanceFigure>(
      std::nullopt, LidarCuboidInstanceFigureData{{}, std::move(annotationObject)}, makeClassificationList());
}

std::shared_ptr<const LidarCuboidInstanceFigure> LidarCuboidInstanceFigure::cloneWithNewUid() const {
  const QUuid trackingUid = ostrel_common::newTimeBasedUuid();
  FramesToCuboids::Entries entries;
  entries.reserve(data().framesToCuboids.size());
  for (const auto& [key, entry] : data().framesToCuboids) {
    auto cuboid = entry.cuboid().copyWith(
        {.resultUid = ostrel_common::Nullable<QUuid>(std::nullopt), .trackingUid = trackingUid});
    entries.emplace_back(key, ostrel_common::LidarFrameCuboidData(cuboid, ostrel_common::DatasetObjectEditionOrigin::cloned,
                                                                  cuboid));
  }
  ClassificationForest results;
  results.reserve(this->results().size());
  for (const auto& result : this->results()) results.push_back(result.deepClone());
  return std::make_shared<const LidarCuboidInstanceFigure>(
      std::nullopt, data().copyWith({.framesToCuboids = FramesToCuboids(std::move(entries))}),
      makeClassificationList(std::move(results)), attributes());
}

}  // namespace annotation_editor

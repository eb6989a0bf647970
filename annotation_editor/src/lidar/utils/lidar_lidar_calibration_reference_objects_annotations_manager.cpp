#include "annotation_editor/src/lidar/utils/lidar_lidar_calibration_reference_objects_annotations_manager.h"

#include "annotation_editor/src/lidar/utils/plane_annotations_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/polyline_object_3d.h"
#include "annotation_editor/src/lidar/utils/scene_link_operations.h"

namespace annotation_editor {

LidarLidarCalibrationReferenceObjectsAnnotationsManager::LidarLidarCalibrationReferenceObjectsAnnotationsManager(
    std::vector<LidarFrameKey> displayableSequenceFrames, ostrel_common::IndicesInclusiveRange sequenceFrameRange)
    : displayable_(std::move(displayableSequenceFrames)), frameObjects_(sequenceFrameRange) {}

bool LidarLidarCalibrationReferenceObjectsAnnotationsManager::referenceFiguresChanged(
    const std::vector<std::shared_ptr<const LidarToLidarReferenceFigure>>& before,
    const std::vector<std::shared_ptr<const LidarToLidarReferenceFigure>>& after) {
  if (before.size() != after.size()) return true;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i]->uid() != after[i]->uid() || before[i]->version() != after[i]->version()) return true;
  }
  return false;
}

Object3DList LidarLidarCalibrationReferenceObjectsAnnotationsManager::objectsOfFrame(std::int64_t frameIndex) const {
  const auto& range = frameObjects_.indicesRangeInSequence();
  if (frameIndex < range.start() || frameIndex > range.end()) return {};
  return frameObjects_.getAtFrameIndex(frameIndex).value_or(Object3DList{});
}

Object3DList LidarLidarCalibrationReferenceObjectsAnnotationsManager::objectsOfFrames(
    const std::vector<LidarFrameKey>& keys) const {
  Object3DList objects;
  for (const auto& key : keys) {
    const auto frame = objectsOfFrame(key.index);
    objects.insert(objects.end(), frame.begin(), frame.end());
  }
  return objects;
}

Object3DList LidarLidarCalibrationReferenceObjectsAnnotationsManager::createInitialScene(const VisualizationSettings&) {
  return enabled() ? objectsOfFrames(stagedFrames()) : Object3DList{};
}

void LidarLidarCalibrationReferenceObjectsAnnotationsManager::doShowStagedObjects(const std::vector<LidarFrameKey>& keys) {
  addObjectsToScene(*this, objectsOfFrames(keys));
}

void LidarLidarCalibrationReferenceObjectsAnnotationsManager::doHideStagedObjects(const std::vector<LidarFrameKey>& keys) {
  removeObjectsFromScene(*this, objectsOfFrames(keys));
}

void LidarLidarCalibrationReferenceObjectsAnnotationsManager::replaceReferenceObjects(
    const std::vector<std::shared_ptr<const LidarToLidarReferenceFigure>>& figures) {
  Object3DList all;
  frameObjects_.forEach([&all](std::int64_t, const std::optional<Object3DList>& objects) {
    if (objects) all.insert(all.end(), objects->begin(), objects->end());
  });
  removeObjectsFromScene(*this, all);
  frameObjects_.setAll(std::nullopt);

  const auto& range = frameObjects_.indicesRangeInSequence();
  for (const auto& figure : figures) {
    figure->planes().forEach([&](std::int64_t frameIndex, const std::optional<PlaneFigureData>& plane) {
      // Planes of frames outside the sequence have nowhere to go.
      if (!plane || frameIndex < range.start() || frameIndex > range.end()) return;
      auto objects = frameObjects_.getAtFrameIndex(frameIndex).value_or(Object3DList{});
      objects.push_back(std::make_shared<PlaneObject3d>(polylineRendererColor(figure->color()), plane->point.cast<float>(),
                                                        plane->normal.cast<float>()));
      frameObjects_.setAtFrameIndex(frameIndex, std::move(objects));
    });
  }
  showStagedObjects();
}

}  // namespace annotation_editor

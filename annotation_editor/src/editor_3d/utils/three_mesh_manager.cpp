#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"

#include <algorithm>

#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"

namespace annotation_editor {

SceneInteractionsProvider SceneInteractionsProvider::forScene(const std::shared_ptr<platform::scene3d::Scene>& scene) {
  std::weak_ptr<platform::scene3d::Scene> weak = scene;
  return {[weak](const Object3DList& objects) {
            auto s = weak.lock();
            if (!s) return;
            for (const auto& o : objects) {
              if (o && o->parent() == s.get()) s->remove(o);
            }
          },
          [weak](const Object3DList& objects) {
            auto s = weak.lock();
            if (!s) return;
            for (const auto& o : objects) {
              if (o && o->parent() != s.get()) s->add(o);
            }
          }};
}

Object3DList ThreeMeshManager::bindToScene(SceneInteractionsProvider provider, const VisualizationSettings& settings) {
  provider_ = std::move(provider);
  isBoundToScene_ = true;
  auto waiting = std::move(waitingForBinding_);
  waitingForBinding_.clear();
  for (auto& work : waiting) work();
  return createInitialScene(settings);
}

void ThreeMeshManager::dispose() {
  isDisposed_ = true;
  provider_.reset();
  isBoundToScene_ = false;
  waitingForBinding_.clear();
}

void ThreeMeshManager::whenSceneBound(std::function<void()> work) {
  if (isBoundToScene_) {
    work();
  } else if (!isDisposed_) {
    waitingForBinding_.push_back(std::move(work));
  }
}

const std::vector<ostrel_common::LidarFrameKey>& SupportsFramesBasedVisibility::stagedFrames() {
  if (!staged_) staged_ = initiallyStagedFrames();
  return *staged_;
}

bool SupportsFramesBasedVisibility::isStaged(const ostrel_common::LidarFrameKey& key) {
  const auto& staged = stagedFrames();
  return std::find(staged.begin(), staged.end(), key) != staged.end();
}

void SupportsFramesBasedVisibility::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) {
    showStagedObjects();
  } else {
    hideStagedObjects();
  }
}

void SupportsFramesBasedVisibility::showStagedObjects() {
  if (enabled_) doShowStagedObjects(stagedFrames());
}

void SupportsFramesBasedVisibility::hideStagedObjects() { doHideStagedObjects(stagedFrames()); }

void SupportsFramesBasedVisibility::stageFrame(const ostrel_common::LidarFrameKey& key) {
  const auto& displayable = displayableSequenceFrames();
  if (std::find(displayable.begin(), displayable.end(), key) == displayable.end()) return;
  if (!isStaged(key)) staged_->push_back(key);
  if (enabled_) showFrameObjects(key);
}

void SupportsFramesBasedVisibility::stageAllFrames() {
  staged_ = displayableSequenceFrames();
  showStagedObjects();
}

void SupportsFramesBasedVisibility::showFrameObjects(const ostrel_common::LidarFrameKey& key) {
  if (isStaged(key)) doShowStagedObjects({key});
}

void SupportsFramesBasedVisibility::onFramesVisibilityChanged(
    const ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::FrameVisibility>& visibility) {
  hideStagedObjects();
  staged_->clear();
  const auto& range = visibility.indicesRangeInSequence();
  for (const auto& key : displayableSequenceFrames()) {
    if (key.index < range.start() || key.index > range.end()) continue;
    if (visibility.getAtFrameIndex(key.index) == ostrel_common::FrameVisibility::visible) staged_->push_back(key);
  }
  showStagedObjects();
}

}  // namespace annotation_editor

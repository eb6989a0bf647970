#pragma once
// Base of every 3D scene content manager: bound once to the view's scene (handing over its
// initial objects), told about colouring changes, disposed with the view.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/editor_3d/models/visualization_mode.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "platform/scene3d/object3d.h"

namespace ostrel_common {
enum class FrameVisibility;
}

namespace annotation_editor {

using Object3DList = std::vector<std::shared_ptr<platform::scene3d::Object3D>>;

struct SceneInteractionsProvider {
  std::function<void(const Object3DList&)> removeFromScene;  // those that are children of the scene
  std::function<void(const Object3DList&)> addToScene;       // those not yet children, in order
  // The two operations over a scene.
  static SceneInteractionsProvider forScene(const std::shared_ptr<platform::scene3d::Scene>& scene);
};

class ThreeMeshManager {
 public:
  virtual ~ThreeMeshManager() = default;
  // Stores the provider, runs the work waiting for the binding and returns the initial objects.
  virtual Object3DList bindToScene(SceneInteractionsProvider provider, const VisualizationSettings& settings);
  virtual Object3DList createInitialScene(const VisualizationSettings& settings) = 0;
  virtual void changeVisualization(const VisualizationSettings&) {}
  virtual void dispose();

  bool isBoundToScene() const { return isBoundToScene_; }
  bool isDisposed() const { return isDisposed_; }
  // Runs `work` now when bound, else once right after the next binding.
  void whenSceneBound(std::function<void()> work);
  const std::optional<SceneInteractionsProvider>& sceneInteractionsProvider() const { return provider_; }

 private:
  std::optional<SceneInteractionsProvider> provider_;
  bool isBoundToScene_ = false;
  bool isDisposed_ = false;
  std::vector<std::function<void()>> waitingForBinding_;
};

// Told by the sequence viewer whenever its timeline's frame visibility changes.
class ReactsToStagedFramesChange {
 public:
  virtual ~ReactsToStagedFramesChange() = default;
  virtual void onFramesVisibilityChanged(
      const ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::FrameVisibility>& visibility) = 0;
};

// Managers whose objects are staged per frame: only staged frames' objects are in the scene,
// and only while the manager is enabled. The staged set keeps insertion order. The two hooks
// add or remove the objects of the given frames through the scene link; the mixin decides when.
class SupportsFramesBasedVisibility : public ThreeMeshManager, public ReactsToStagedFramesChange {
 public:
  bool enabled() const { return enabled_; }
  // Stores the value, then shows (true) or hides (false) the staged frames, also when unchanged.
  void setEnabled(bool enabled);
  void stageFrame(const ostrel_common::LidarFrameKey& key);
  void stageAllFrames();
  void showFrameObjects(const ostrel_common::LidarFrameKey& key);
  // Shows the staged frames while enabled; hiding runs whether or not the manager is enabled.
  void showStagedObjects();
  void hideStagedObjects();
  // Restages to exactly the frames marked visible; frames outside the list count as not visible.
  void onFramesVisibilityChanged(
      const ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::FrameVisibility>& visibility) override;
  // The live staged set, made from the initially staged frames at its first use.
  const std::vector<ostrel_common::LidarFrameKey>& stagedFrames();
  const std::vector<ostrel_common::LidarFrameKey>& stagedFrameKeys() { return stagedFrames(); }
  bool isStaged(const ostrel_common::LidarFrameKey& key);

 protected:
  virtual const std::vector<ostrel_common::LidarFrameKey>& displayableSequenceFrames() const = 0;
  virtual const std::vector<ostrel_common::LidarFrameKey>& initiallyStagedFrames() const = 0;
  virtual void doShowStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) = 0;
  virtual void doHideStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) = 0;
  bool enabled_ = true;

 private:
  std::optional<std::vector<ostrel_common::LidarFrameKey>> staged_;
};

}  // namespace annotation_editor

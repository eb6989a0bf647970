#pragma once
// Navigation picking on per-frame octrees: every frame's points are approximated in background
// workers; picks test the octrees of the staged frames, tight content boxes first and the flat
// fallback boxes when those miss. For developers the boxes can be shown in the scene.
#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "annotation_editor/src/editor_3d/navigation/navigation_raycasting.h"
#include "annotation_editor/src/editor_3d/navigation/octree_worker_service.h"
#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"

namespace annotation_editor {

// One frame of the sequence as navigation needs it: its key, its half-float points and the
// calibrated sensor position they are offsets from.
struct NavigationFrame {
  ostrel_common::LidarFrameKey key;
  OlpGeometry geometry;
  Eigen::Vector3d sensorPosition = Eigen::Vector3d::Zero();
};

class PointCloudApproximationForNavigationRaycasting : public SupportsFramesBasedVisibility, public NavigationRaycasting {
 public:
  // Stages every frame when none is hidden, else the frames whose index is not hidden.
  PointCloudApproximationForNavigationRaycasting(bool enabled, const std::optional<std::set<std::int64_t>>& hiddenIndices,
                                                 const std::vector<ostrel_common::LidarFrameKey>& frames);
  Object3DList createInitialScene(const VisualizationSettings& settings) override;
  Object3DList getObjectsForDebugging(const std::vector<ostrel_common::LidarFrameKey>& keys);

 protected:
  const std::vector<ostrel_common::LidarFrameKey>& displayableSequenceFrames() const override { return displayable_; }
  const std::vector<ostrel_common::LidarFrameKey>& initiallyStagedFrames() const override { return initiallyStaged_; }
  void doShowStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;
  void doHideStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;
  // The developer boxes of one frame, none while it has no approximation.
  virtual Object3DList createObjectsForDebugging(const ostrel_common::LidarFrameKey& key) = 0;
  void addDisplayable(const ostrel_common::LidarFrameKey& key) { displayable_.push_back(key); }

 private:
  std::vector<ostrel_common::LidarFrameKey> displayable_;
  std::vector<ostrel_common::LidarFrameKey> initiallyStaged_;
  std::unordered_map<ostrel_common::LidarFrameKey, Object3DList> debugObjects_;
};

class OctreePointCloudApproximationForNavigationRaycasting final : public PointCloudApproximationForNavigationRaycasting {
 public:
  OctreePointCloudApproximationForNavigationRaycasting(bool enabled,
                                                       const std::optional<std::set<std::int64_t>>& hiddenIndices,
                                                       std::vector<NavigationFrame> frames);
  ~OctreePointCloudApproximationForNavigationRaycasting() override;

  // A frame that joined the sequence after construction.
  void addFrame(const NavigationFrame& frame);
  std::optional<platform::scene3d::Vec3> raycast(EditorRaycaster& raycaster, const QPointF& screenPosition) override;
  std::optional<platform::scene3d::Vec3> intersectPrimaryContent(const Raycaster& raycaster,
                                                                 const std::vector<ostrel_common::LidarFrameKey>& keys) const;
  std::optional<platform::scene3d::Vec3> intersectExtendedContent(const Raycaster& raycaster,
                                                                  const std::vector<ostrel_common::LidarFrameKey>& keys) const;
  bool hasOctree(const ostrel_common::LidarFrameKey& key) const { return octrees_.contains(key); }
  void dispose() override;

 protected:
  Object3DList createObjectsForDebugging(const ostrel_common::LidarFrameKey& key) override;

 private:
  void requestOctree(const NavigationFrame& frame);
  template <class Query>
  std::optional<platform::scene3d::Vec3> nearestHit(const Raycaster& raycaster,
                                                    const std::vector<ostrel_common::LidarFrameKey>& keys,
                                                    Query&& query) const;

  std::unique_ptr<AsynchronousOctreeForApproximationCreator> creator_;
  std::unordered_map<ostrel_common::LidarFrameKey, std::shared_ptr<PointCloudApproximationOctree>> octrees_;
  // The latest request per frame: an answer to an older request for the same frame is dropped.
  std::unordered_map<ostrel_common::LidarFrameKey, std::uint64_t> requestGeneration_;
  // Continuations of the builds run in this context; destroying it drops answers that arrive late.
  std::unique_ptr<QObject> context_;
};

}  // namespace annotation_editor

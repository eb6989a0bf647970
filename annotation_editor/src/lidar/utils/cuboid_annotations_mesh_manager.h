#pragma once
// The cuboid tracks of a lidar sequence in the 3D scene. Every received cuboid is kept per frame;
// which of them are drawn follows the visibility rules (hidden by hand, by the class filter, by
// isolating a track or a group, by showing only the active track, or drawn separately because
// it is being edited). Each frame's drawn cuboids form one frame batch, staged per frame. The
// track being edited, the selection preview and the selected track's path are separate objects.
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"
#include "annotation_editor/src/lidar/lidar_canvas_scene_sync.h"
#include "annotation_editor/src/lidar/utils/cuboid_color_modes.h"
#include "annotation_editor/src/lidar/utils/cuboid_frame_batch.h"
#include "annotation_editor/src/lidar/utils/cuboid_path_object_3d.h"
#include "annotation_editor/src/rendering/replaceable_async_resource.h"
#include "ostrel_common/content_watermark/content_watermark.h"
#include "ostrel_common/models/lidar_data/lidar_data.h"
#include "ostrel_common/models/support/point_cloud_perf_debug.h"

namespace annotation_editor {

class Editor3dContentInteractionsCubit;

using CuboidUidSet = std::unordered_set<QUuid, UuidHash>;
using CuboidsPerFrame = std::vector<std::pair<LidarFrameKey, std::vector<PointCloudCuboid>>>;
using CuboidRenderInfosPerFrame = std::vector<std::pair<LidarFrameKey, std::vector<PointCloudCuboidRenderInfo>>>;
// Lidar-to-lidar calibration per frame index.
using LidarToLidarCalibration = std::map<std::int64_t, ostrel_common::LidarToLidarFrameCalibrationParams>;

// The cuboid scene's performance log, behind the point cloud's performance switch.
struct CuboidPerfDebug {
  static void log(const std::function<std::string()>& message) {
    if (!ostrel_common::PointCloudPerfDebug::enabled()) return;
    ostrel_common::productionPrint("[cuboid-perf] " + message());
  }
};

// Type of the GPU cuboid renderer a faster path would hold; this platform has none.
class WebGPUCuboidRenderingBridge {};

using ostrel_common::MissingContentWatermarkIdentityPolicy;

// Frame staging plus the dashed preview of the cuboid that a point selection would make.
class CuboidAnnotationsMeshManager : public SupportsFramesBasedVisibility {
 public:
  // An equal cuboid changes nothing; before binding it is only stored and shown at binding.
  void replaceSelectionPreviewCuboid(const std::optional<PointCloudCuboid>& cuboid);
  Object3DList bindToScene(SceneInteractionsProvider provider, const VisualizationSettings& settings) override;

 protected:
  virtual Object3DList createSelectionPreviewObjects(const PointCloudCuboid& cuboid) = 0;
  void addToScene(const Object3DList& objects);
  void removeFromScene(const Object3DList& objects);

 private:
  std::optional<PointCloudCuboid> previewCuboid_;
  Object3DList previewObjects_;
};

struct CuboidAnnotationsMeshManagerOptions {
  std::optional<ostrel_common::AnnotationColorModeSelection> cuboidColorMode;
  // Told which pick objects are in the scene; the editor owning it outlives the scene managers.
  Editor3dContentInteractionsCubit* editor3dContentInteractionsCubit = nullptr;
  std::vector<LidarFrameKey> framesToStage;  // staged from the start
  MissingContentWatermarkIdentityPolicy missingContentWatermarkIdentityPolicy =
      MissingContentWatermarkIdentityPolicy::notEnforced;
  // Receives the effective hidden set itself whenever it changes.
  std::function<void(const CuboidUidSet&)> onHiddenCuboidUidsChange;
};

class CuboidAnnotationsMeshManagerV2 : public CuboidAnnotationsMeshManager, public CuboidSceneLayer {
 public:
  using Options = CuboidAnnotationsMeshManagerOptions;

  CuboidAnnotationsMeshManagerV2(std::vector<LidarFrameKey> displayableFrames, bool cuboidsVisible, bool isolateSelected,
                                 std::optional<std::map<std::string, QRgb>> labelColors,
                                 std::map<std::string, QRgb> occlusionColors, std::map<std::string, QRgb> truncationColors,
                                 Options options = {});

  // ---- Cuboid content ----
  // The stored cuboids become exactly these frames (pick identities are remade on refresh).
  void replaceAllCuboids(const CuboidRenderInfosPerFrame& cuboids, bool display = true);
  // Merges newly loaded cuboids of displayable frames: new tracks appended, changed ones replaced.
  void onLoadFrameCuboids(const CuboidsPerFrame& cuboids);
  // The sequence (its frame order draws the path) and each frame's sensor position by frame index
  // (the pivot of lidar-to-lidar calibration changes).
  void setLidarSequence(LidarSequence sequence, std::map<std::int64_t, Eigen::Vector3d> sensorPositions = {});

  // ---- Visibility ----
  void changeCuboidVisibility(const QUuid& uid, bool visible);
  void showAllCuboids();
  void isolateCuboid(const QUuid& uid);
  void setNonActiveCuboidsShown(bool shown);
  // Every stored track not in `uids` becomes hidden by hand.
  void setGroupIsolation(const CuboidUidSet& uids);
  // The predicate answers true for cuboids to hide; an empty function removes the filter.
  void setCuboidClassFilter(std::function<bool(const PointCloudCuboid&)> filter);
  void exemptCompanionFromClassFilter(const QUuid& companionUid, const QUuid& anchorUid);
  void setLimitCuboidsToActiveFrame(bool limit);
  void setActiveFrameForPathColor(const std::optional<LidarFrameKey>& frame);
  void onCuboidsVisibilityChanged(bool visible);
  void replaceCuboidThatIsBeingEdited(const CuboidTrack& figure) override;

  // ---- Colours ----
  void setCuboidColorMode(const std::optional<ostrel_common::AnnotationColorModeSelection>& selection) {
    coloring_.setCuboidColorMode(selection);
  }
  void setOstrelCuboidsWithClassifications(std::vector<CuboidFigure> figures) {
    coloring_.setOstrelCuboidsWithClassifications(std::move(figures));
  }
  void updateOcclusionAndTruncationRenderInfo(std::unordered_map<QUuid, OcclusionAndTruncationRenderInfo, UuidHash> infos) {
    coloring_.updateOcclusionAndTruncationRenderInfo(std::move(infos));
  }
  void setServerColorLookup(ServerColorLookup lookup) { coloring_.setServerColorLookup(std::move(lookup)); }
  std::map<QUuid, QRgb> getClassificationValueColorsByTrackingUid(const LidarFrameKey& frame, const std::string& name) const {
    return coloring_.getClassificationValueColorsByTrackingUid(frame, name);
  }
  const CuboidColoring& coloring() const { return coloring_; }

  // ---- Objects for other views, the edited track and its path ----
  struct CreateOptions {
    std::optional<RendererColor> colorOverride;
    bool dashed = false;
    std::optional<LidarFrameKey> frameKey;
    bool showOnTopOfEverything = false;
  };
  // Pick boxes of the infos that have a pick identity, then one line-segments object and one face
  // mesh holding all the cuboids, grouped by colour.
  Object3DList createCuboidsObject3d(const std::vector<PointCloudCuboidRenderInfo>& infos, bool visible,
                                     const CreateOptions& options);
  Object3DList createCuboidsObject3d(const std::vector<PointCloudCuboidRenderInfo>& infos, bool visible) {
    return createCuboidsObject3d(infos, visible, CreateOptions{});
  }
  void changeCuboidPathAndCenterVisibility(bool showPaths, bool showCenters);

  // ---- Other ----
  void updateLidarToLidarCalibration(const LidarToLidarCalibration* current, const LidarToLidarCalibration& initial);
  // No GPU cuboid renderer exists here: always false, and the frame batches are drawn.
  bool initializeWebGpuRendering();
  void disposeWebGpuResources();
  void dispose() override;

  // ---- Scene layer of the lidar editor canvas ----
  bool isBoundToScene() const override { return ThreeMeshManager::isBoundToScene(); }
  void whenBoundToScene(std::function<void()> callback) override { whenSceneBound(std::move(callback)); }
  // Frames are given by index; indices of frames this manager cannot show are left out.
  void replaceAllCuboids(const CuboidRenderInfoPerFrame& cuboids) override;

  Object3DList createInitialScene(const VisualizationSettings& settings) override;

  // ---- Read by the grouping panel, the canvas and tests ----
  const CuboidUidSet& effectiveHiddenCuboidUids() const { return effectiveHiddenCuboidUids_; }
  const CuboidUidSet& manuallyHiddenCuboidUids() const { return manuallyHiddenCuboidUids_; }
  const std::unordered_map<LidarFrameKey, std::shared_ptr<CuboidFrameBatch>, ostrel_common::LidarFrameKeyHash>& batches()
      const {
    return batches_;
  }
  const CuboidFrameBatch* batchOf(const LidarFrameKey& frame) const;
  const std::unordered_map<LidarFrameKey, Object3DList, ostrel_common::LidarFrameKeyHash>& editedCuboidObjects() const {
    return editedCuboidObjects_;
  }
  const std::shared_ptr<CuboidPathObject3d>& pathObject() const { return pathObject_; }
  std::optional<QUuid> activeCuboidUid() const;
  MissingContentWatermarkIdentityPolicy missingContentWatermarkIdentityPolicy() const {
    return missingContentWatermarkIdentityPolicy_;
  }
  static RendererColor selectionPreviewCuboidColor();

 protected:
  const std::vector<LidarFrameKey>& displayableSequenceFrames() const override { return displayableFrames_; }
  const std::vector<LidarFrameKey>& initiallyStagedFrames() const override { return initiallyStagedFrames_; }
  void doShowStagedObjects(const std::vector<LidarFrameKey>& keys) override;
  void doHideStagedObjects(const std::vector<LidarFrameKey>& keys) override;
  Object3DList createSelectionPreviewObjects(const PointCloudCuboid& cuboid) override;

 private:
  struct CuboidLocation {
    std::shared_ptr<CuboidFrameBatch> batch;
    LidarFrameKey frame;
    int index = 0;
  };

  std::optional<QUuid> editedUid() const;
  void refreshBatchesFromStored(bool display = false);
  void upsertFrame(const LidarFrameKey& frame, const std::vector<PointCloudCuboidRenderInfo>& infos);
  void removeFrame(const LidarFrameKey& frame);
  void dropLocationsOf(const CuboidFrameBatch& batch, const LidarFrameKey& frame);
  bool recomputeHiddenCuboids(const std::optional<QUuid>& activeUid);
  Object3DList getObject3dsForFrames(const std::vector<LidarFrameKey>& frames, bool applyFrameFilter = true) const;
  std::vector<PointCloudCuboid>* storedFrame(const LidarFrameKey& frame);
  bool isDisplayable(const LidarFrameKey& frame) const;
  void notifyHidden() const;

  // The edited track and the path.
  void syncEditedCuboidsWithFigure(const LidarCuboidInstanceFigure& figure);
  void updateEditedCuboidObject3d(const LidarFrameKey& frame, const Object3DList& objects, const PointCloudCuboid& cuboid);
  void disposeEditedCuboidMeshes();
  void updateSelectedCuboidPath(const CuboidTrack& figure);
  std::shared_ptr<CuboidPathObject3d> createCuboidPathObject3d(const LidarCuboidInstanceFigure& figure,
                                                               std::shared_ptr<CuboidPathObject3d> pathObject);
  void removeSelectedCuboidPathObject3d();
  static void hidePathObject(CuboidPathObject3d& pathObject);
  Object3DList buildCuboidsObject3d(const std::vector<PointCloudCuboidRenderInfo>& infos, bool visible,
                                    const CreateOptions& options);

  std::unordered_map<LidarFrameKey, std::shared_ptr<CuboidFrameBatch>, ostrel_common::LidarFrameKeyHash> batches_;
  std::unordered_map<QUuid, CuboidLocation, UuidHash> cuboidLocations_;
  CuboidsPerFrame storedCuboids_;
  std::unordered_map<LidarFrameKey, std::size_t, ostrel_common::LidarFrameKeyHash> storedIndex_;
  Editor3dContentInteractionsCubit* editor3dContentInteractionsCubit_;
  CuboidColoring coloring_;
  std::unordered_map<LidarFrameKey, Object3DList, ostrel_common::LidarFrameKeyHash> editedCuboidObjects_;
  CuboidUidSet effectiveHiddenCuboidUids_;
  CuboidUidSet manuallyHiddenCuboidUids_;
  std::function<bool(const PointCloudCuboid&)> classFilter_;
  std::optional<QUuid> companionAnchorUid_, companionUid_;
  bool showNonActiveCuboids_;
  std::optional<QUuid> isolatedCuboidUid_;
  std::function<void(const CuboidUidSet&)> onHiddenCuboidUidsChange_;
  MissingContentWatermarkIdentityPolicy missingContentWatermarkIdentityPolicy_;
  std::optional<LidarSequence> lidarSequence_;
  std::map<std::int64_t, Eigen::Vector3d> sensorPositions_;
  std::optional<LidarFrameKey> activeFrame_;
  bool limitToActiveFrame_ = false;
  bool cuboidsVisible_;
  std::vector<LidarFrameKey> displayableFrames_;
  std::vector<LidarFrameKey> initiallyStagedFrames_;
  std::shared_ptr<CuboidPathObject3d> pathObject_;
  CuboidTrack editedFigure_;
  bool showCuboidPaths_ = true;
  bool showCuboidCenters_ = true;
  ReplaceableAsyncResource<WebGPUCuboidRenderingBridge> gpuRenderer_;
  CuboidGeometryScratch scratch_;
  std::shared_ptr<platform::scene3d::BufferGeometry> unitBox_;
  std::shared_ptr<platform::scene3d::BasicMaterial> pickMaterial_;
};

}  // namespace annotation_editor

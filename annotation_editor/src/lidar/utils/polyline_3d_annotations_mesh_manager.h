#pragma once
// The multi-frame polyline tracks of a lidar sequence, drawn frame by frame: each frame's
// polyline of a track is one polyline object among that frame's objects, so the staged frames
// show exactly their polylines. Keeps apart the static objects of the tracks not being edited,
// the objects of the edited track (with vertex markers on its active frame) and the previews of
// a vertex move across frames; hides tracks one by one, by class or by isolation; answers picks;
// and draws the ego guideline of the 3D polyline tool.
#include <Eigen/Core>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"
#include "annotation_editor/src/lidar/lidar_canvas_scene_sync.h"
#include "annotation_editor/src/lidar/utils/polyline_object_3d.h"
#include "platform/state/value_notifier.h"

namespace annotation_editor {

struct StaticPolylineHit {
  LidarFrameKey frameKey;
  ostrel_common::PointCloudPolyline::Ptr polyline;
  QUuid trackingUid;
};

struct CrossFrameMovePreview {
  LidarFrameKey frameKey;
  ostrel_common::PointCloudPolyline::Ptr polyline;
};

class Polyline3dAnnotationsMeshManager : public SupportsFramesBasedVisibility, public Polyline3dSceneLayer {
 public:
  using Track = std::shared_ptr<const Polyline3dInstanceFigure>;
  // True: the track's class is filtered out.
  using ClassFilter = std::function<bool(const Polyline3dInstanceFigure&)>;

  Polyline3dAnnotationsMeshManager(std::optional<ostrel_common::AnnotationColorMode> colorMode,
                                   std::vector<LidarFrameKey> displayableSequenceFrames,
                                   Editor3dContentInteractionsCubit& interactions,
                                   std::vector<LidarFrameKey> initiallyStagedFrames,
                                   PointCloudPolylineRenderingSettingsCubitState renderingSettings);

  Object3DList createInitialScene(const VisualizationSettings& settings) override;
  void dispose() override;

  void replaceAllPolylines(const std::vector<Track>& polylines) override { replaceAllPolylines(polylines, true); }
  void replaceAllPolylines(const std::vector<Track>& polylines, bool display);
  void replacePolylineThatIsBeingEdited(const Track& figure, const std::optional<LidarFrameKey>& activeFrame) override;

  void applyRenderingSettings(const PointCloudPolylineRenderingSettingsCubitState& state);
  void setColorMode(std::optional<ostrel_common::AnnotationColorMode> colorMode);
  void setServerColorLookup(PolylineServerColorLookup lookup);

  void changePolylineVisibility(const QUuid& trackingUid, bool visible);
  void setPolylineClassFilter(ClassFilter filter);
  // None isolates nothing: no static track is shown.
  void isolatePolyline3d(const std::optional<QUuid>& trackingUid);
  void showAllPolylines();
  bool isTrackVisibleForCameraOverlay(const std::optional<QUuid>& trackingUid) const;
  // Raised whenever which tracks are shown may have changed.
  const platform::ValueNotifier<int>& visibilityRevision() const { return visibilityRevision_; }

  std::optional<PolylineEdgeHit> raycastActivePolyline(EditorRaycaster& raycaster, const QPointF& screenPoint) const;
  std::optional<StaticPolylineHit> raycastAnyStaticPolyline(EditorRaycaster& raycaster, const QPointF& screenPoint);

  void showCrossFrameMovePreviews(const std::vector<CrossFrameMovePreview>& previews);
  void clearCrossFrameMovePreviews();

  void setEgoGuideline(const std::vector<Eigen::Vector3d>& positions);
  void clearEgoGuideline();
  void setEgoActiveFrameMarker(const std::optional<Eigen::Vector3d>& position);

  // What is drawn, for the views and tests that look.
  Object3DList staticObjectsOfFrame(const LidarFrameKey& key) const;
  Object3DList editedObjectsOfFrame(const LidarFrameKey& key) const;
  std::shared_ptr<PolylineObject3d> movePreviewOfFrame(const LidarFrameKey& key) const;
  const std::shared_ptr<PolylineObject3d>& activePolylineObject() const { return active_; }
  const std::shared_ptr<platform::scene3d::LineSegments>& egoGuidelineMesh() const { return egoGuideline_; }
  const std::shared_ptr<platform::scene3d::Points>& egoGuidelineVertexPoints() const { return egoGuidelineVertices_; }
  const std::shared_ptr<platform::scene3d::Points>& egoActiveFrameMarker() const { return egoMarker_; }

 protected:
  const std::vector<LidarFrameKey>& displayableSequenceFrames() const override { return displayable_; }
  const std::vector<LidarFrameKey>& initiallyStagedFrames() const override { return initiallyStaged_; }
  void doShowStagedObjects(const std::vector<LidarFrameKey>& keys) override;
  void doHideStagedObjects(const std::vector<LidarFrameKey>& keys) override;

 private:
  using FrameObjects = std::vector<std::pair<LidarFrameKey, Object3DList>>;

  bool isDisplayable(const LidarFrameKey& key) const;
  std::shared_ptr<PolylineObject3d> buildPolylineObject3d(const Polyline3dInstanceFigure& track,
                                                          const ostrel_common::PointCloudPolyline::Ptr& polyline,
                                                          bool showPoints) const;
  Object3DList visibleStaticMeshesForFrame(const LidarFrameKey& key) const;
  Object3DList objectsForFrames(const std::vector<LidarFrameKey>& keys, bool forRemoval, bool includeMovePreviews) const;
  void refreshInteractionSubjects();
  void syncEditedMeshesWithFigure(const std::optional<LidarFrameKey>& activeFrame);
  void syncActivePolylineObject(const std::optional<LidarFrameKey>& activeFrame);
  void buildEditedObjectOfFrame(const LidarFrameKey& key, const ostrel_common::PointCloudPolyline::Ptr& polyline);
  void removeEditedObjectsOfFrame(const LidarFrameKey& key);
  void clearCrossFrameMovePreviewsInternal();
  void rebuildStaticBucketsPreservingLayerState();
  std::vector<std::shared_ptr<PolylineObject3d>> allLivePolylineObjects() const;
  void releaseEgoObject(std::shared_ptr<platform::scene3d::Object3D> object);
  void removeEgoGuidelineObjects();

  PointCloudPolylineRenderingSettingsCubitState settings_;
  std::vector<LidarFrameKey> displayable_;
  std::vector<LidarFrameKey> initiallyStaged_;
  Editor3dContentInteractionsCubit& interactions_;
  std::optional<ostrel_common::AnnotationColorMode> colorMode_;
  PolylineServerColorLookup serverColorLookup_;
  FrameObjects staticByFrame_;
  FrameObjects editedByFrame_;
  std::vector<std::pair<LidarFrameKey, std::shared_ptr<PolylineObject3d>>> previewByFrame_;
  std::vector<LidarFrameKey> framesWithMovePreview_;
  std::shared_ptr<platform::scene3d::LineSegments> egoGuideline_;
  std::shared_ptr<platform::scene3d::Points> egoGuidelineVertices_;
  std::shared_ptr<platform::scene3d::Points> egoMarker_;
  Track edited_;
  std::shared_ptr<PolylineObject3d> active_;
  std::optional<LidarFrameKey> activeFrame_;
  QSet<QUuid> hiddenTrackUids_;
  ClassFilter classFilter_;
  QSet<QUuid> classFilteredTrackUids_;
  std::vector<Track> allPolylines_;
  bool displayAll_ = true;
  std::optional<QUuid> isolatedTrackUid_;
  platform::ValueNotifier<int> visibilityRevision_{0};
};

}  // namespace annotation_editor

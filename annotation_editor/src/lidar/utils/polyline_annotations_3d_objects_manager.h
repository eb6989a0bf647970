#pragma once
// The single-frame point-cloud polylines of the lidar scene: every polyline not being edited, the
// one the point-cloud polyline tool has in focus and the edge it is drawing. Keeps polylines
// hidden one by one (the side panel's eye), by class filter or by isolation out of the scene,
// follows the polyline layer's visibility, applies colours and rendering settings in place, and
// tells the editor which objects taps may hit. Not staged per frame.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"
#include "annotation_editor/src/lidar/lidar_canvas_scene_sync.h"
#include "annotation_editor/src/lidar/utils/polyline_object_3d.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

class PolylineAnnotations3dObjectsManager : public ThreeMeshManager, public PolylineObjectsSceneLayer {
 public:
  using Objects = std::vector<std::shared_ptr<PolylineObject3d>>;
  using SettingsSource = platform::BlocBase<PointCloudPolylineRenderingSettingsCubitState>;
  // True: the figure's class is filtered out.
  using ClassFilter = std::function<bool(const PointCloudPolylineFigure&)>;

  struct Callbacks {
    std::function<void(const Objects&)> onHiddenPolylineObjects3dChange;
    std::function<void(bool)> onHidePointsUnderPolylinesChanged;
  };

  PolylineAnnotations3dObjectsManager(std::optional<ostrel_common::AnnotationColorMode> colorMode,
                                      Editor3dContentInteractionsCubit& interactions,
                                      const SettingsSource& renderingSettings, bool polylinesVisible,
                                      Callbacks callbacks = {});

  Object3DList createInitialScene(const VisualizationSettings& settings) override;
  void dispose() override;

  void replaceNonSelectedPolylines(const PolylineRecords& polylines) override;
  void replaceNonSelectedPolylines(const PolylineRecords& polylines, const std::optional<QSet<QUuid>>& highlightedPoints,
                                   bool showPoints);
  void onFocusedPolylineChanged(const std::shared_ptr<const PointCloudPolylineFigure>& figure) override;
  void onPendingEdgeOfFocusedPolylineChanged(const std::optional<PolylinePendingEdge3d>& edge);
  void onPolylinesVisibilityChanged(bool visible);

  void changePolylineVisibility(const PointCloudPolylineFigure& figure, bool visible);
  void hideAllPolylineObjects3d();
  void showAllPolylineObjects3d();
  void isolatePolylineObject3d(const QUuid& trackingUid);
  void setPolylineClassFilter(ClassFilter filter);

  // The eye-hidden objects, then the class-filtered ones that are not eye-hidden.
  Objects hiddenPolylineObjects3d() const;
  // The focused figure, every non-selected figure, then the eye-hidden ones again.
  std::vector<std::shared_ptr<const PointCloudPolylineFigure>> knownPolylines() const;
  std::shared_ptr<const PointCloudPolylineFigure> getPolylineFigureByUid(const QUuid& trackingUid) const;

  void setColorMode(std::optional<ostrel_common::AnnotationColorMode> colorMode);
  void setServerColorLookup(PolylineServerColorLookup lookup);

  // The figure of the first object in list order that the ray hits (not the nearest).
  std::shared_ptr<const PointCloudPolylineFigure> raycastNonSelectedPolyline(EditorRaycaster& raycaster,
                                                                             const QPointF& screenPoint,
                                                                             bool excludeHidden = false) const;
  std::optional<PolylineEdgeHit> raycastActivePolyline(EditorRaycaster& raycaster, const QPointF& screenPoint) const;

  const std::shared_ptr<PolylineObject3d>& activePolylineObject3d() const { return active_; }
  const std::shared_ptr<PolylinePendingEdgeObject3d>& activePolylinePendingObject3d() const { return pending_; }
  const Objects& nonSelectedPolylineObjects3d() const { return nonSelected_; }
  bool polylinesVisible() const { return polylinesVisible_; }

 private:
  void applyNewRenderingSettings(const PointCloudPolylineRenderingSettingsCubitState& state);
  bool isEyeHidden(const PolylineObject3d* object) const;
  bool isClassFiltered(const PolylineObject3d* object) const;
  bool isHiddenByEyeOrClassFilter(const PolylineObject3d* object) const;
  Objects shownNonSelected() const;
  void addNonSelectedPolylineObjectsToScene();
  void removeAllNonSelectedFromScene();
  void publishInteractionSubjects(const Objects& objects);
  void notifyHiddenPolylineObjects3dChanged();
  void recomputeClassFilteredObjects();
  std::shared_ptr<PolylineObject3d> findByTrackingUid(const QUuid& trackingUid) const;

  std::optional<ostrel_common::AnnotationColorMode> colorMode_;
  Editor3dContentInteractionsCubit& interactions_;
  platform::Subscription settingsSubscription_;
  PointCloudPolylineRenderingSettingsCubitState settings_;
  Callbacks callbacks_;
  std::shared_ptr<PolylineObject3d> active_;
  std::shared_ptr<PolylinePendingEdgeObject3d> pending_;
  Objects nonSelected_;
  Objects eyeHidden_;
  ClassFilter classFilter_;
  Objects classFiltered_;
  PolylineServerColorLookup serverColorLookup_;
  bool polylinesVisible_;
};

}  // namespace annotation_editor

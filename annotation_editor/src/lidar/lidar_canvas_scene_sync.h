#pragma once
// Turns the lidar editor's state into updates of the 3D scene layers: cuboid tracks, point-cloud
// polylines, multi-frame 3D polylines and tool handles. It remembers what it last handed each
// layer and skips updates that would change nothing. The scene layers are owned by the screen.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/lidar/lidar_universal_editor_cubit.h"
#include "platform/async/alive_guard.h"

namespace annotation_editor {

// A figure and whether the user may pick it in the 3D view to edit it.
template <typename F>
struct FigureRecord {
  std::shared_ptr<const F> figure;
  bool isSelectableForEdition = false;
  friend bool operator==(const FigureRecord& a, const FigureRecord& b) {
    return a.isSelectableForEdition == b.isSelectableForEdition &&
           (a.figure == b.figure || static_cast<const ValueObject&>(*a.figure) == static_cast<const ValueObject&>(*b.figure));
  }
};

using CuboidRecords = std::vector<FigureRecord<LidarCuboidInstanceFigure>>;
using PolylineRecords = std::vector<FigureRecord<PointCloudPolylineFigure>>;
using CuboidRenderInfoPerFrame = std::map<std::int64_t, std::vector<ostrel_common::PointCloudCuboidRenderInfo>>;

// Per frame (by index), the cuboid of every track present there; selectable tracks get a pick
// identity of frame and object id.
CuboidRenderInfoPerFrame cuboidRenderInfoPerFrame(const CuboidRecords& records);

class CuboidSceneLayer {
 public:
  virtual ~CuboidSceneLayer() = default;
  virtual bool isBoundToScene() const = 0;
  // Runs `callback` once the layer is bound to its scene.
  virtual void whenBoundToScene(std::function<void()> callback) = 0;
  virtual void replaceCuboidThatIsBeingEdited(const CuboidTrack& figure) = 0;
  virtual void replaceAllCuboids(const CuboidRenderInfoPerFrame& cuboids) = 0;
};

class PolylineObjectsSceneLayer {
 public:
  virtual ~PolylineObjectsSceneLayer() = default;
  virtual void onFocusedPolylineChanged(const std::shared_ptr<const PointCloudPolylineFigure>& figure) = 0;
  virtual void replaceNonSelectedPolylines(const PolylineRecords& polylines) = 0;
};

class Polyline3dSceneLayer {
 public:
  virtual ~Polyline3dSceneLayer() = default;
  virtual void replacePolylineThatIsBeingEdited(const std::shared_ptr<const Polyline3dInstanceFigure>& figure,
                                                const std::optional<LidarFrameKey>& activeFrame) = 0;
  virtual void replaceAllPolylines(const std::vector<std::shared_ptr<const Polyline3dInstanceFigure>>& polylines) = 0;
};

class HandlesSceneLayer {
 public:
  virtual ~HandlesSceneLayer() = default;
  virtual void replaceAllHandles(const std::vector<Value<Handle>>& handles) = 0;
};

// The segmentation tool's lasso editing state: whether the user is drawing a lasso that adds or
// removes points.
class SelectionLassoToolState {
 public:
  virtual ~SelectionLassoToolState() = default;
  virtual bool isDrawingSelectionLasso() const = 0;
};

// The camera may rotate unless the user is drawing a selection lasso.
bool isCameraRotationAllowed(const EditorCubitState& state);

class LidarCanvasSceneSync {
 public:
  // The 3D polyline and handle layers are optional (the segmentation editor has none).
  LidarCanvasSceneSync(CuboidSceneLayer& cuboids, PolylineObjectsSceneLayer& polylines,
                       Polyline3dSceneLayer* polylines3d = nullptr, HandlesSceneLayer* handles = nullptr)
      : cuboids_(cuboids), polylines_(polylines), polylines3d_(polylines3d), handles_(handles) {}

  void onContent(const EditorCubitState& state, const std::optional<LidarFrameKey>& activeFrame);

 private:
  CuboidSceneLayer& cuboids_;
  PolylineObjectsSceneLayer& polylines_;
  Polyline3dSceneLayer* polylines3d_;
  HandlesSceneLayer* handles_;

  std::shared_ptr<const CuboidRecords> lastCuboids_;
  std::optional<PolylineRecords> lastPolylines_;
  CuboidTrack editedCuboid_;
  std::shared_ptr<const PointCloudPolylineFigure> editedPolyline_;
  std::optional<std::vector<std::shared_ptr<const Polyline3dInstanceFigure>>> lastPolylines3d_;
  std::shared_ptr<const Polyline3dInstanceFigure> editedPolyline3d_;
  std::optional<LidarFrameKey> editedPolyline3dFrame_;
  std::optional<std::vector<Value<Handle>>> lastHandles_;
  platform::AliveGuard alive_;
};

}  // namespace annotation_editor

#include "annotation_editor/src/lidar/lidar_canvas_scene_sync.h"

#include <algorithm>

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

namespace {

template <typename F>
bool sameFigure(const std::shared_ptr<const F>& a, const std::shared_ptr<const F>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return static_cast<const ValueObject&>(*a) == static_cast<const ValueObject&>(*b);
}

template <typename F>
bool sameList(const std::vector<std::shared_ptr<const F>>& a, const std::vector<std::shared_ptr<const F>>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return sameFigure(x, y); });
}

struct Collected {
  CuboidRecords cuboids;
  PolylineRecords polylines;
  std::vector<std::shared_ptr<const Polyline3dInstanceFigure>> polylines3d;

  void process(const Value<Figure>& figure, bool selectable) {
    if (auto track = figure.cast<LidarCuboidInstanceFigure>()) {
      cuboids.push_back({track.shared(), selectable});
    } else if (auto polyline = figure.cast<PointCloudPolylineFigure>()) {
      polylines.push_back({polyline.shared(), selectable});
    } else if (auto polyline3d = figure.cast<Polyline3dInstanceFigure>()) {
      polylines3d.push_back(polyline3d.shared());
    }
  }
};

}  // namespace

bool isCameraRotationAllowed(const EditorCubitState& state) {
  const auto* lasso = dynamic_cast<const SelectionLassoToolState*>(state.activeFigureToolState.get());
  return !(lasso && lasso->isDrawingSelectionLasso());
}

CuboidRenderInfoPerFrame cuboidRenderInfoPerFrame(const CuboidRecords& records) {
  CuboidRenderInfoPerFrame perFrame;
  for (const auto& record : records) {
    for (const auto& [key, entry] : record.figure->data().framesToCuboids) {
      std::optional<ostrel_common::CuboidRaycastInfo> pick;
      if (record.isSelectableForEdition) pick = ostrel_common::CuboidRaycastInfo{key, entry.cuboid().objectId()};
      perFrame[key.index].push_back({entry.cuboid(), pick});
    }
  }
  return perFrame;
}

void LidarCanvasSceneSync::onContent(const EditorCubitState& state, const std::optional<LidarFrameKey>& activeFrame) {
  Collected collected;
  for (const auto& figure : state.nonEditableFigures) collected.process(figure, false);
  const ToolCubitState* helperSource = state.activeNonFigureToolState ? static_cast<const ToolCubitState*>(state.activeNonFigureToolState.get())
                                                                      : state.activeFigureToolState.get();
  if (helperSource) {
    for (const auto& figure : helperSource->helperFigures()) collected.process(figure, false);
  }

  const Value<Figure> active = state.activeFigureToolState ? state.activeFigureToolState->figure() : Value<Figure>();
  const auto activeCuboid = active.cast<LidarCuboidInstanceFigure>().shared();
  const auto activePolyline = active.cast<PointCloudPolylineFigure>().shared();
  const auto activePolyline3d = active.cast<Polyline3dInstanceFigure>().shared();
  if (active && !activeCuboid && !activePolyline && !activePolyline3d) collected.process(active, false);
  for (const auto& figure : state.figures) {
    if (active && figure->uid() == active->uid()) continue;
    collected.process(figure, true);
  }

  if (handles_) {
    std::vector<Value<Handle>> handles;
    if (state.activeFigureToolState) {
      for (const auto& handle : state.activeFigureToolState->handles()) {
        if (handle.as<Handle3d>()) handles.push_back(handle);
      }
    }
    std::stable_sort(handles.begin(), handles.end(),
                     [](const Value<Handle>& a, const Value<Handle>& b) { return a->handleOrderInUi() < b->handleOrderInUi(); });
    if (handles != lastHandles_) {
      lastHandles_ = handles;
      try {
        handles_->replaceAllHandles(handles);
      } catch (...) {
        ostrel_telemetry::debugPrintException(std::current_exception());
      }
    }
  }

  if (!sameFigure(activeCuboid, editedCuboid_)) {
    editedCuboid_ = activeCuboid;
    cuboids_.replaceCuboidThatIsBeingEdited(activeCuboid);
  }
  if (!sameFigure(activePolyline, editedPolyline_)) {
    editedPolyline_ = activePolyline;
    polylines_.onFocusedPolylineChanged(activePolyline);
  }
  if (polylines3d_) {
    const auto frame = activePolyline3d ? activeFrame : std::nullopt;
    if (!sameFigure(activePolyline3d, editedPolyline3d_) || frame != editedPolyline3dFrame_) {
      editedPolyline3d_ = activePolyline3d;
      editedPolyline3dFrame_ = frame;
      polylines3d_->replacePolylineThatIsBeingEdited(activePolyline3d, frame);
    }
  }

  if (!lastCuboids_ ? !collected.cuboids.empty() : !(*lastCuboids_ == collected.cuboids)) {
    auto list = std::make_shared<const CuboidRecords>(std::move(collected.cuboids));
    lastCuboids_ = list;
    auto apply = [this, list, alive = alive_.token()] {
      // Only the newest list is still wanted once the scene exists.
      if (!alive || lastCuboids_ != list) return;
      cuboids_.replaceAllCuboids(cuboidRenderInfoPerFrame(*list));
    };
    if (cuboids_.isBoundToScene()) {
      apply();
    } else {
      cuboids_.whenBoundToScene(apply);
    }
  }
  if (lastPolylines_ ? !(*lastPolylines_ == collected.polylines) : !collected.polylines.empty()) {
    lastPolylines_ = collected.polylines;
    polylines_.replaceNonSelectedPolylines(collected.polylines);
  }
  if (polylines3d_ && (lastPolylines3d_ ? !sameList(*lastPolylines3d_, collected.polylines3d) : !collected.polylines3d.empty())) {
    lastPolylines3d_ = collected.polylines3d;
    polylines3d_->replaceAllPolylines(collected.polylines3d);
  }
}

}  // namespace annotation_editor

#include "annotation_editor/src/lidar/lidar_editor_listeners.h"

#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace annotation_editor {

namespace {

std::optional<QUuid> selectedTrackingUid(const EditorCubitState& state) {
  const auto cuboid = getActiveFrameCuboid(state);
  if (!cuboid) return std::nullopt;
  return cuboid->objectId();
}

std::optional<std::string> pendingToast(const EditorCubitState& state) {
  const auto* toastState = dynamic_cast<const CrossFrameToastToolState*>(state.activeFigureToolState.get());
  return toastState ? toastState->pendingCrossFrameToast() : std::nullopt;
}

}  // namespace

const CuboidToolStateView* cuboidToolState(const EditorCubitState& state) {
  return dynamic_cast<const CuboidToolStateView*>(state.activeFigureToolState.get());
}

std::optional<ostrel_common::PointCloudCuboid> getActiveFrameCuboid(const EditorCubitState& state) {
  return currentEditedCuboid(state);
}

void UpdateCuboidOrthographicProjectionParamsListener::listen(const EditorCubitState& state) {
  const auto* cuboidState = cuboidToolState(state);
  std::optional<ostrel_common::PointCloudCuboid> desired;
  if (viewer_.isOrthographicWithPoi() && cuboidState && cuboidState->editsTrack()) desired = cuboidState->activeFrameCuboid();
  if (!started_) {
    started_ = true;
    lastMode_ = desired;
  }
  if (cuboidState && cuboidState->handleInteractionInProgress()) return;
  if (!desired || desired == lastMode_) return;
  viewer_.frameOrthographicOnCuboid(*desired);
  lastMode_ = desired;
}

UpdateProjectionViewsListener::UpdateProjectionViewsListener(const EditorCubitState& initialState,
                                                             CuboidProjectionViews& viewer,
                                                             const std::function<void(std::function<void()>)>& afterNextFrame)
    : viewer_(viewer) {
  if (afterNextFrame) {
    afterNextFrame([this, initialState, alive = alive_] {
      if (*alive) listen(initialState);
    });
  }
}

void UpdateProjectionViewsListener::listen(const EditorCubitState& state) {
  const auto& toolState = state.activeFigureToolState;
  const auto* cuboidState = cuboidToolState(state);
  const bool polylineState = dynamic_cast<const SelectedPointCloudPolylineToolState*>(toolState.get()) != nullptr;
  const bool show = cuboidState || polylineState;
  std::optional<ostrel_common::PointCloudCuboid> cuboid;
  if (cuboidState) {
    cuboid = cuboidState->activeFrameCuboid();
    if (!cuboid) cuboid = cuboidState->selectionPreviewCuboid();
  } else if (const auto* figure = polylineState ? toolState->figure().as<PointCloudPolylineFigure>() : nullptr) {
    // The box keeps the identity of the last one while the polyline is edited.
    cuboid = figure->polyline().toPointCloudCuboid(lastCuboid_ ? std::optional<QUuid>(lastCuboid_->objectId()) : std::nullopt);
  }
  if (lastShow_ == show && lastCuboid_ == cuboid) return;
  if (cuboidState && cuboidState->handleInteractionInProgress()) return;
  viewer_.showCuboidSideViews(cuboid, show);
  lastCuboid_ = cuboid;
  lastShow_ = show;
}

bool UpdateCuboidSelectionListener::listenWhen(const EditorCubitState& previous, const EditorCubitState& current) const {
  return selectedTrackingUid(previous) != selectedTrackingUid(current);
}

void UpdateCuboidSelectionListener::listen(const EditorCubitState& state) {
  if (onChanged_) onChanged_(selectedTrackingUid(state));
}

bool SwitchBackToProjectionModeListener::listenWhen(const EditorCubitState& previous,
                                                    const EditorCubitState& current) const {
  return checkIfProjectionChangeAvailable(previous, pointCloudPolylineFigureType_) &&
         !checkIfProjectionChangeAvailable(current, pointCloudPolylineFigureType_);
}

void SwitchBackToProjectionModeListener::listen(const EditorCubitState&) {
  if (std::holds_alternative<PerspectiveCameraProjectionMode>(projection_.projectionState().cameraProjectionMode())) return;
  platform::runDetached(projection_.onTriggered());
}

void CalibrationChangesListener::listen(const EditorCubitState& state) {
  const auto* tool = dynamic_cast<const CalibrationDataHolder*>(state.activeFigureToolState.get());
  const std::optional<std::int64_t> version = tool ? std::optional(tool->calibrationVersion()) : std::nullopt;
  if (version == lastToolVersion_) return;
  CalibrationData data;
  if (tool) {
    data = tool->calibrationData();
  } else {
    for (const auto& figure : state.figures) {
      if (const auto* calibration = figure.as<CalibrationDataHolder>()) {
        data = calibration->calibrationData();
        break;
      }
    }
  }
  for (auto* layer : layers_) layer->updateLidarToLidarCalibration(data, initialData_);
  lastToolVersion_ = version;
}

bool CrossFrameMoveToastListener::listenWhen(const EditorCubitState& previous, const EditorCubitState& current) const {
  const auto now = pendingToast(current);
  return now && now != pendingToast(previous);
}

void CrossFrameMoveToastListener::listen(const EditorCubitState& state) {
  if (const auto toast = pendingToast(state); toast && showInfo_) showInfo_(*toast);
}

void CurrentFiguresTrackingEditorCubitListener::listen(const EditorCubitState& state) {
  std::vector<Value<Figure>> figures = state.figures.copy();
  const bool fromActiveTool = state.activeFigureToolState && state.activeFigureToolState->figure();
  if (fromActiveTool) figures.push_back(state.activeFigureToolState->figure());
  ostrel_telemetry::debugPrint("FIGURES WATCHER: listen called - figures=" + std::to_string(figures.size()) +
                               " fromState=" + std::to_string(state.figures.size()) +
                               " fromActiveTool=" + (fromActiveTool ? "true" : "false"));
  currentFigures_ = std::move(figures);
}

}  // namespace annotation_editor

#include "annotation_editor/src/lidar/lidar_editor_listeners.h"

#include "ostrel_telemetry/telemetry.h"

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

std::optional<ostrel_common::PointCloudCuboid> getActiveFrameCuboid(const EditorCubitState& state) {
  const auto* cuboidState = dynamic_cast<const ActiveFrameCuboidToolState*>(state.activeFigureToolState.get());
  return cuboidState ? cuboidState->activeFrameCuboid() : std::nullopt;
}

bool UpdateCuboidSelectionListener::listenWhen(const EditorCubitState& previous, const EditorCubitState& current) const {
  return selectedTrackingUid(previous) != selectedTrackingUid(current);
}

void UpdateCuboidSelectionListener::listen(const EditorCubitState& state) {
  if (onChanged_) onChanged_(selectedTrackingUid(state));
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

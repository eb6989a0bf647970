#include "annotation_editor/src/editor_actions/camera_editor_action_cubits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "annotation_editor/src/common/utils/programming_errors.h"
#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"

namespace annotation_editor {

std::optional<ostrel_common::PointCloudCuboid> currentEditedCuboid(const EditorCubitState& state) {
  const auto* editing = dynamic_cast<const EditingCuboidTrackToolState*>(state.activeFigureToolState.get());
  return editing ? editing->activeFrameCuboid() : std::nullopt;
}

bool checkIfProjectionChangeAvailable(const EditorCubitState& state,
                                      std::optional<FigureType> pointCloudPolylineFigureType) {
  if (currentEditedCuboid(state)) return true;
  if (pointCloudPolylineFigureType && state.supportedFigureTypes.size() == 1 &&
      state.supportedFigureTypes.front().first == *pointCloudPolylineFigureType) {
    return true;
  }
  return dynamic_cast<const SelectedPointCloudPolylineToolState*>(state.activeFigureToolState.get()) != nullptr;
}

SwitchProjectionModeEditorActionCubit::SwitchProjectionModeEditorActionCubit(
    TopDownProjectionFromActiveCamera topDown, std::optional<FigureType> pointCloudPolylineFigureType)
    : EditorActionCubit(makeValue<SwitchProjectionModeEditorActionCubitState>(),
                        [pointCloudPolylineFigureType](const EditorCubitState& state) {
                          return checkIfProjectionChangeAvailable(state, pointCloudPolylineFigureType);
                        }),
      topDown_(std::move(topDown)) {}

QCoro::Task<> SwitchProjectionModeEditorActionCubit::onTriggered() {
  const auto& current = projectionState();
  CameraProjectionMode next = PerspectiveCameraProjectionMode{};
  if (std::holds_alternative<PerspectiveCameraProjectionMode>(current.cameraProjectionMode())) {
    if (auto cuboid = currentEditedCuboid(editorCubit().state())) {
      next = OrthographicCameraProjectionModeWithPoi::forCuboid(*cuboid);
    } else if (topDown_) {
      // Another figure tool, no tool, or a cuboid track without a cuboid at the active frame.
      next = topDown_();
    } else {
      reportProgrammingError("Top-down projection requested without active cameras");
      co_return;
    }
  }
  emit(makeValue<SwitchProjectionModeEditorActionCubitState>(current.isAvailable(), std::move(next)));
  co_return;
}

SwitchCameraProjectionModeCubitProvider::SwitchCameraProjectionModeCubitProvider(
    TopDownProjectionFromActiveCamera topDown, std::optional<FigureType> pointCloudPolylineFigureType,
    Viewer3dControllerCubit& viewer)
    : cubit_(std::make_shared<SwitchProjectionModeEditorActionCubit>(std::move(topDown), pointCloudPolylineFigureType)) {
  auto last = cubit_->projectionState().cameraProjectionMode();
  subscription_ = cubit_->listen([&viewer, last](const Value<EditorActionCubitState>& next) mutable {
    const auto& mode = stateAs<SwitchProjectionModeEditorActionCubitState>(next).cameraProjectionMode();
    if (mode == last) return;
    last = mode;
    viewer.changeCameraProjectionMode(mode);
  });
}

SwitchCameraProjectionModeCubitProvider::~SwitchCameraProjectionModeCubitProvider() {
  subscription_.cancel();
  cubit_->close();
}

EditorActionConfig SwitchCameraProjectionModeCubitProvider::buildSwitchProjectionModeButtonConfig() const {
  return {cubit_, [](const Value<EditorActionCubitState>& state) -> Value<EditorLayoutElement> {
            const bool perspective = std::holds_alternative<PerspectiveCameraProjectionMode>(
                stateAs<SwitchProjectionModeEditorActionCubitState>(state).cameraProjectionMode());
            IconButtonFields fields{.icon = 0xF1B3};
            if (perspective) fields.iconColor = QColor::fromRgba(0xFFF7B100);
            fields.tooltipInfo = EditorLayoutElementTooltipInfo{
                perspective ? "Change to Orthographic Camera" : "Change to Perspective Camera", true};
            return makeValue<EditorActionEditorLayoutElement>(makeValue<IconButtonPresentation>(fields), state->id());
          }};
}

NavigateToSelectedCuboidEditorActionCubit::NavigateToSelectedCuboidEditorActionCubit()
    : EditorActionCubit(makeValue<NavigateToSelectedCuboidEditorActionCubitState>(),
                        [](const EditorCubitState& state) { return currentEditedCuboid(state).has_value(); }) {}

QCoro::Task<> NavigateToSelectedCuboidEditorActionCubit::onTriggered() {
  auto cuboid = currentEditedCuboid(editorCubit().state());
  if (!cuboid) {
    // Only reachable through a stale trigger: the button is shown while a cuboid exists.
    reportProgrammingError("Navigate to selected cuboid triggered without a cuboid");
    co_return;
  }
  const bool available = state()->isAvailable();
  emit(makeValue<NavigateToSelectedCuboidEditorActionCubitState>(available, cuboid, true));
  emit(makeValue<NavigateToSelectedCuboidEditorActionCubitState>(available, cuboid, false));
}

std::pair<Eigen::Vector3d, Rotation> cameraLookingAtCenter(const Eigen::Vector3d& center, double distance) {
  constexpr double pitch = -std::numbers::pi / 8;
  const Eigen::Vector3d forward = forwardVector(pitch, 0).normalized();
  return {center - forward * distance, Rotation(pitch, 0, 0)};
}

NavigateToSelectedCuboidCubitProvider::NavigateToSelectedCuboidCubitProvider(Viewer3dControllerCubit& viewer)
    : cubit_(std::make_shared<NavigateToSelectedCuboidEditorActionCubit>()) {
  subscription_ = cubit_->listen([&viewer](const Value<EditorActionCubitState>& next) {
    const auto& state = stateAs<NavigateToSelectedCuboidEditorActionCubitState>(next);
    if (!state.isNavigating() || !state.cuboid()) return;
    const auto& cuboid = *state.cuboid();
    const Eigen::Vector3d center(cuboid.worldPx(), cuboid.worldPy(), cuboid.worldPz());
    const double distance = 2 * std::max({cuboid.dx(), cuboid.dy(), cuboid.dz()});
    const auto [position, rotation] = cameraLookingAtCenter(center, distance);
    viewer.setCameraPositionFromVector(position);
    viewer.setCameraRotationFromRotation(rotation);
  });
}

NavigateToSelectedCuboidCubitProvider::~NavigateToSelectedCuboidCubitProvider() {
  subscription_.cancel();
  cubit_->close();
}

EditorActionConfig NavigateToSelectedCuboidCubitProvider::buildNavigateToSelectedCuboidButtonConfig() const {
  return {cubit_, [](const Value<EditorActionCubitState>& state) -> Value<EditorLayoutElement> {
            IconButtonFields fields{.icon = 0xF124,
                                    .tooltipInfo = EditorLayoutElementTooltipInfo{"Navigate to selected cuboid", false}};
            return makeValue<EditorActionEditorLayoutElement>(makeValue<IconButtonPresentation>(fields), state->id());
          }};
}

}  // namespace annotation_editor

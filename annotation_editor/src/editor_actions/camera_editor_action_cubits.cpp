#include "annotation_editor/src/editor_actions/camera_editor_action_cubits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "annotation_editor/src/common/utils/programming_errors.h"
#include "annotation_editor/src/editor/bloc/editor_cubit.h"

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
    std::shared_ptr<const CameraProjectionModes> modes, std::optional<FigureType> pointCloudPolylineFigureType)
    : EditorActionCubit(makeValue<SwitchProjectionModeEditorActionCubitState>(false, modes->perspective()),
                        [pointCloudPolylineFigureType](const EditorCubitState& state) {
                          return checkIfProjectionChangeAvailable(state, pointCloudPolylineFigureType);
                        }),
      modes_(std::move(modes)) {}

QCoro::Task<> SwitchProjectionModeEditorActionCubit::onTriggered() {
  const auto& current = projectionState();
  Value<CameraProjectionMode> next;
  if (!current.cameraProjectionMode()->isPerspective()) {
    next = modes_->perspective();
  } else if (auto cuboid = currentEditedCuboid(editorCubit().state())) {
    next = modes_->orthographicForCuboid(*cuboid);
  } else {
    // Another figure tool, no tool, or a cuboid track without a cuboid at the active frame.
    next = modes_->topDownFromActiveCamera();
  }
  emit(makeValue<SwitchProjectionModeEditorActionCubitState>(current.isAvailable(), std::move(next)));
  co_return;
}

SwitchCameraProjectionModeCubitProvider::SwitchCameraProjectionModeCubitProvider(
    std::shared_ptr<const CameraProjectionModes> modes, std::optional<FigureType> pointCloudPolylineFigureType,
    Viewer3dCameraControl& viewer)
    : cubit_(std::make_shared<SwitchProjectionModeEditorActionCubit>(std::move(modes), pointCloudPolylineFigureType)) {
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
            const bool perspective =
                stateAs<SwitchProjectionModeEditorActionCubitState>(state).cameraProjectionMode()->isPerspective();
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

std::pair<QVector3D, CameraRotation> cameraLookingAtCenter(const QVector3D& center, double distance) {
  constexpr double pitch = -std::numbers::pi / 8;
  // The viewer's forward vector for a pitch and yaw, z up.
  const QVector3D forward =
      QVector3D(static_cast<float>(std::cos(0.0) * std::cos(pitch)), static_cast<float>(std::cos(pitch) * std::sin(0.0)),
                static_cast<float>(std::sin(pitch)))
          .normalized();
  return {center - forward * static_cast<float>(distance), CameraRotation{pitch, 0, 0}};
}

NavigateToSelectedCuboidCubitProvider::NavigateToSelectedCuboidCubitProvider(Viewer3dCameraControl& viewer)
    : cubit_(std::make_shared<NavigateToSelectedCuboidEditorActionCubit>()) {
  subscription_ = cubit_->listen([&viewer](const Value<EditorActionCubitState>& next) {
    const auto& state = stateAs<NavigateToSelectedCuboidEditorActionCubitState>(next);
    if (!state.isNavigating() || !state.cuboid()) return;
    const auto& cuboid = *state.cuboid();
    const QVector3D center(static_cast<float>(cuboid.worldPx()), static_cast<float>(cuboid.worldPy()),
                           static_cast<float>(cuboid.worldPz()));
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

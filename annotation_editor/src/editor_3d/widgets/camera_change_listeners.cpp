#include "annotation_editor/src/editor_3d/widgets/camera_change_listeners.h"

#include <numbers>

namespace annotation_editor {

CameraModificationsListener::CameraModificationsListener(Viewer3dControllerCubit& controller, CamerasManager& cameras)
    : cameras_(cameras), previous_(controller.state()) {
  cameras_.applyPrimaryCameraState(previous_.cameraState);
  subscription_ = controller.listen([this](const Viewer3dControllerCubitState& state) {
    const bool cameraChanged = !(state.cameraState == previous_.cameraState);
    const bool projectionChanged = !(state.cameraProjectionMode == previous_.cameraProjectionMode);
    previous_ = state;
    if (cameraChanged) cameras_.applyPrimaryCameraState(state.cameraState);
    if (projectionChanged) cameras_.switchCameraForNewProjection(state.cameraProjectionMode);
  });
}

LidarPointScaleChangesListener::LidarPointScaleChangesListener(Viewer3dControllerCubit& controller,
                                                               std::function<void(double)> onScale)
    : previous_(controller.state().size) {
  onScale(previous_);
  subscription_ = controller.listen([this, onScale = std::move(onScale)](const Viewer3dControllerCubitState& state) {
    if (state.size == previous_) return;
    previous_ = state.size;
    onScale(state.size);
  });
}

VisualizationModeChangesListener::VisualizationModeChangesListener(Viewer3dControllerCubit& controller,
                                                                   std::vector<ThreeMeshManager*> managers)
    : previous_(controller.state().visualizationSettings) {
  subscription_ = controller.listen([this, managers = std::move(managers)](const Viewer3dControllerCubitState& state) {
    if (state.visualizationSettings == previous_) return;
    previous_ = state.visualizationSettings;
    for (auto* manager : managers) manager->changeVisualization(state.visualizationSettings);
  });
}

void CameraControlTouchesListener::onScaleStart(int pointerCount, const QPointF& focalPoint) {
  if (pointerCount == 2) controller_.onBeforeRotateCamera(focalPoint);
  lastUpdateScale_ = 1;
}

void CameraControlTouchesListener::onScaleUpdate(int pointerCount, const QPointF& delta, double scale) {
  const bool profiled = controller_.navigationProfile().has_value();
  const double L = longestSide();
  if (pointerCount == 1) {
    if (profiled) {
      controller_.panCameraInScreenSpace(delta, viewSize_);
    } else {
      controller_.moveCamera(delta.y() / L * 50, delta.x() / L * 30);
    }
    return;
  }
  if (pointerCount < 2) return;
  const double previous = lastUpdateScale_;
  lastUpdateScale_ = scale;
  const double factor = profiled ? std::numbers::pi / 2 : std::numbers::pi;
  double ax = delta.x() / L * factor, ay = delta.y() / L * factor;
  if (reverse_ && reverse_()) {
    ax = -ax;
    ay = -ay;
  }
  if (profiled) {
    controller_.rotateAndDollyCamera(ay, previous > 0 ? scale / previous : 1, ax);
  } else {
    controller_.rotateCamera(ay, 0, -(scale - previous), ax);
  }
}

void CameraControlTouchesListener::onScaleEnd(int pointerCount) {
  if (controller_.navigationProfile() || pointerCount == 1) controller_.onAfterRotateCamera();
}

}  // namespace annotation_editor

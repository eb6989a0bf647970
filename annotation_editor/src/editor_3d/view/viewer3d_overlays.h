#pragma once
// What the 3D viewer draws over its canvas: the frame lines and labels of the selected cuboid's
// side views, and the on-screen joysticks that steer the camera when the user chose them.
#include <QLineF>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

namespace platform {
class TimerService;
}

namespace annotation_editor {

class Viewer3dControllerCubit;

// The lines and label places of the side views laid over a W x H viewer: the main view takes
// the left 70 %, the three side views are stacked in the top 90 % of the right column.
struct SideViewsLayoutOverlayGeometry {
  std::vector<QLineF> lines;
  std::vector<std::pair<QPointF, QString>> labels;
  static SideViewsLayoutOverlayGeometry of(double width, double height);
};

class SideViewsLayoutOverlay : public QWidget {
 public:
  explicit SideViewsLayoutOverlay(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

struct Viewer3dSettings {
  // About one second of 33 ms updates held still at full deflection before the movement
  // joystick moves fast.
  static constexpr double cameraControls_joystick_movementSpeed_boostMode_ticksCount = 1000.0 / 33;
};

// One update of the movement joystick: how far to move forward and left for a knob offset
// (x right, y down, within the unit circle) held still for `ticks` updates.
struct JoystickMovementStep {
  double forward = 0;
  double left = 0;
  static JoystickMovementStep of(QPointF offset, long long ticks);
};
// The camera turn of one rotation joystick update: pitch and yaw in radians.
std::pair<double, double> joystickRotationStep(QPointF offset);

// The rotation joystick (bottom right of the viewer).
QWidget* buildCameraRotationJoystick(Viewer3dControllerCubit& controller);
// The up and down buttons above the movement joystick (bottom left of the viewer).
QWidget* buildCameraMovementJoystickControls(Viewer3dControllerCubit& controller, platform::TimerService& timers);

}  // namespace annotation_editor

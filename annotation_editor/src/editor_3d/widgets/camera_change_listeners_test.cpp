#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/widgets/camera_change_listeners.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor {
namespace {

using V3 = Eigen::Vector3d;

struct Rig {
  Rig()
      : timers(clock),
        repository(prefs),
        cameras([] { return nullptr; }, std::make_shared<Scene>()),
        controller({std::make_shared<RecordedRgbVisualizationMode>(), LidarIntensityVisualizationMode::fallback()}, nullptr,
                   V3(1, 2, 3), repository, std::make_shared<RecordedRgbVisualizationMode>(), {.timers = &timers}) {
    cameras.onWidgetRectChanged(QRectF(0, 0, 1200, 800));
  }
  platform::FakeClock clock;
  platform::FakeTimerService timers;
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repository;
  CamerasManager cameras;
  Viewer3dControllerCubit controller;
};

class RecordingManager : public ThreeMeshManager {
 public:
  Object3DList createInitialScene(const VisualizationSettings&) override { return {}; }
  void changeVisualization(const VisualizationSettings& s) override { modes.push_back(s.visualizationMode()->modeName()); }
  std::vector<VisualizationModeName> modes;
};

TEST(CameraChangeListeners, CamerasFollowTheStateFromTheStart) {
  Rig rig;
  CameraModificationsListener listener(rig.controller, rig.cameras);
  EXPECT_EQ(rig.cameras.perspectiveCamera().position, platform::scene3d::vec3(1, 2, 3));
  rig.controller.setCameraPositionFromVector(V3(4, 5, 6));
  EXPECT_EQ(rig.cameras.perspectiveCamera().position, platform::scene3d::vec3(4, 5, 6));
  rig.controller.changeCameraProjectionMode(TopDownOrthographicCameraProjectionMode(1, {0, 10, 0}, {0, -10, 0}));
  EXPECT_EQ(rig.cameras.getPrimaryViewCameraInfo()->camera.get(), &rig.cameras.orthographicCamera());
}

TEST(CameraChangeListeners, PointScaleAndColouringReportOnlyTheirChanges) {
  Rig rig;
  std::vector<double> scales;
  LidarPointScaleChangesListener scale(rig.controller, [&scales](double s) { scales.push_back(s); });
  RecordingManager a, b;
  VisualizationModeChangesListener colouring(rig.controller, {&a, &b});
  rig.controller.setCameraPositionFromVector(V3(9, 9, 9));  // camera only: nothing reported
  rig.controller.changeLidarPointScale(2);
  rig.controller.changeVisualizationModeByType(VisualizationModeName::intensity);
  EXPECT_EQ(scales, (std::vector<double>{1, 2}));
  EXPECT_EQ(a.modes, std::vector<VisualizationModeName>{VisualizationModeName::intensity});
  EXPECT_EQ(b.modes, a.modes);
}

TEST(CameraTouchControl, DragsMoveAndPinchesTurnAndScale) {
  Rig rig;
  rig.controller.onSceneInitialized(nullptr, Rotation(), nullptr);
  CameraControlTouchesListener touch(rig.controller);
  touch.setViewSize(QSizeF(1200, 800));
  touch.onScaleUpdate(1, {120, 0}, 1);
  EXPECT_TRUE(rig.controller.state().cameraState.position().isApprox(V3(1, 5, 3)));  // left = 3
  touch.onScaleUpdate(1, {0, 120}, 1);
  EXPECT_TRUE(rig.controller.state().cameraState.position().isApprox(V3(6, 5, 3)));  // forward = 5

  // Pinching about a point of interest 10 units ahead: scale deltas -0.2 (1 to 1.2) and then -0.1
  // (1.2 to 1.3) bring the camera to 0.8 x 0.9 of the distance.
  Rig pinch;
  pinch.controller.onSceneInitialized(nullptr, Rotation(), nullptr);
  pinch.controller.changeCameraProjectionMode(
      OrthographicCameraProjectionModeWithPoi(platform::scene3d::vec3(11, 2, 3), Quat::Identity(), 2));
  CameraControlTouchesListener twoFingers(pinch.controller);
  twoFingers.setViewSize(QSizeF(1200, 800));
  twoFingers.onScaleStart(2, {600, 400});
  twoFingers.onScaleUpdate(2, {0, 0}, 1.2);
  EXPECT_NEAR((pinch.controller.state().cameraState.position() - V3(11, 2, 3)).norm(), 8, 1e-9);
  twoFingers.onScaleUpdate(2, {0, 0}, 1.3);
  EXPECT_NEAR((pinch.controller.state().cameraState.position() - V3(11, 2, 3)).norm(), 7.2, 1e-9);
  twoFingers.onScaleEnd(0);
}

}  // namespace
}  // namespace annotation_editor

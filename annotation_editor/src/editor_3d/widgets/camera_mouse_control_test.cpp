#include <gtest/gtest.h>

#include <numbers>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "annotation_editor/src/editor_3d/widgets/camera_mouse_control.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor {
namespace {

constexpr double kPi = std::numbers::pi;
using V3 = Eigen::Vector3d;

// A 1000 x 600 viewer whose camera looks along +x and down at the ground from 10 units up.
struct Rig {
  explicit Rig(std::optional<CameraNavigationProfile> profile = std::nullopt, bool withGround = true)
      : timers(clock),
        repository(prefs),
        manager([] { return nullptr; }, std::make_shared<Scene>()),
        controller({std::make_shared<RecordedRgbVisualizationMode>()}, nullptr, V3(0, 0, 10), repository,
                   std::make_shared<RecordedRgbVisualizationMode>(),
                   {.initialCameraRotation = Rotation(-kPi / 4, 0, 0), .navigationProfile = profile, .timers = &timers}),
        mouse({&controller, &raycaster, [this, withGround]() -> NavigationRaycasting* { return withGround ? &ground : nullptr; },
               [this] { return frame; }, [this] { return scroll; }, [] { return true; }}) {
    manager.onWidgetRectChanged(QRectF(0, 0, 1000, 600));
    auto& camera = manager.perspectiveCamera();
    const Rotation initial(camera.rotation().x, camera.rotation().z, camera.rotation().y);
    controller.onSceneInitialized(&manager, initial, &ground);
    follow = controller.listen([this](const Viewer3dControllerCubitState& s) { manager.applyPrimaryCameraState(s.cameraState); });
    manager.applyPrimaryCameraState(controller.state().cameraState);
    raycaster.setCameraProvider(&manager);
    mouse.setViewSize(QSizeF(1000, 600));
  }
  const V3& position() const { return controller.state().cameraState.position(); }
  double yaw() const { return controller.state().cameraState.rotation().yaw; }

  platform::FakeClock clock;
  platform::FakeTimerService timers;
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repository;
  CamerasManager manager;
  XYPlaneNavigationRaycasting ground;
  EditorRaycaster raycaster;
  Viewer3dControllerCubit controller;
  std::int64_t frame = 1;
  ScrollTypeUserSetting scroll = ScrollTypeUserSetting::natural;
  CameraMouseControlPanGesturesListener mouse;
  platform::Subscription follow;
};

TEST(CameraMouseControl, PrimaryDragTurnsByFixedOrViewScaledAngles) {
  for (const auto& [scroll, sign] : {std::pair{ScrollTypeUserSetting::natural, 1.0}, std::pair{ScrollTypeUserSetting::reverse, -1.0}}) {
    Rig rig(std::nullopt, false);
    rig.scroll = scroll;
    rig.mouse.onPrimaryPanStart({500, 300});
    rig.mouse.onPrimaryPanUpdate({100, 0}, {600, 300}, false);
    rig.mouse.onPrimaryPanEnd();
    EXPECT_NEAR(rig.yaw(), sign * 0.1 * kPi, 1e-12);
  }
  for (const auto& [shift, angle] : {std::pair{false, kPi / 2}, std::pair{true, 0.1 * kPi}}) {
    Rig rig(CameraNavigationProfile(V3(0, 0, 0), 50), false);
    rig.mouse.onPrimaryPanStart({500, 300});
    rig.mouse.onPrimaryPanUpdate({600, 0}, {500, 300}, shift);
    EXPECT_NEAR(rig.yaw(), angle, 1e-12);
  }
}

TEST(CameraMouseControl, SecondaryDragWithoutAHitUsesFixedSteps) {
  Rig rig(std::nullopt, false);
  rig.mouse.onPointerDown({500, 300}, kSecondaryButton);
  EXPECT_TRUE(rig.mouse.panning());
  rig.mouse.onAnchoredDragUpdate({10, 0}, {510, 300}, false);
  EXPECT_NEAR(rig.position().y(), 0.5, 1e-12);  // left = 0.05 a pixel
}

TEST(CameraMouseControl, AnchoredDragKeepsTheGrabbedPointUnderThePointerOncePerFrame) {
  Rig rig;
  rig.mouse.onPointerDown({500, 300}, kSecondaryButton);
  const auto grabbed = rig.raycaster.findIntersectionWithXY({500, 300});
  ASSERT_TRUE(grabbed);
  rig.frame = 2;
  rig.mouse.onAnchoredDragUpdate({0, 40}, {500, 340}, false);
  const V3 afterFirst = rig.position();
  EXPECT_NE(afterFirst, V3(0, 0, 10));
  const auto under = rig.raycaster.findIntersectionWithXY({500, 340});
  ASSERT_TRUE(under);
  EXPECT_NEAR((under->cast<double>() - grabbed->cast<double>()).norm(), 0, 1e-3);
  rig.mouse.onAnchoredDragUpdate({0, 40}, {500, 380}, false);  // same rendered frame: dropped
  EXPECT_EQ(rig.position(), afterFirst);
}

TEST(CameraMouseControl, ProfiledShiftSwitchesToScreenSpacePanningForGood) {
  Rig rig(CameraNavigationProfile(V3(20, 0, 0), 50));
  rig.mouse.onPointerDown({500, 300}, kSecondaryButton);
  rig.mouse.onAnchoredDragUpdate({30, 0}, {530, 300}, true);
  const V3 shifted = rig.position();
  EXPECT_GT(shifted.y(), 0);  // dragging right moves the camera left
  rig.frame = 5;
  rig.mouse.onAnchoredDragUpdate({30, 0}, {560, 300}, false);  // anchor gone: screen-space fallback
  EXPECT_GT(rig.position().y(), shifted.y());
}

TEST(CameraMouseControl, ScrollZoomsTowardsTheHitAndIgnoresSideViews) {
  Rig rig;
  rig.mouse.onScroll({500, 300}, -20, false);  // wheel up: a fifth of the way to the ground point
  const V3 after = rig.position();
  EXPECT_LT(after.z(), 10);
  EXPECT_GT(after.x(), 0);
  rig.manager.showCuboidSideViews(nullptr, true);
  rig.mouse.onScroll({900, 100}, -20, false);
  EXPECT_EQ(rig.position(), after);
}

}  // namespace
}  // namespace annotation_editor

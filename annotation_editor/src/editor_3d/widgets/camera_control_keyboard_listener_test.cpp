#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/widgets/camera_control_keyboard_listener.h"
#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor {
namespace {

using V3 = Eigen::Vector3d;

struct Rig {
  explicit Rig(std::optional<CameraNavigationProfile> profile = std::nullopt)
      : timers(clock),
        repository(prefs),
        controller({std::make_shared<RecordedRgbVisualizationMode>()}, nullptr, V3::Zero(), repository,
                   std::make_shared<RecordedRgbVisualizationMode>(), {.navigationProfile = profile, .timers = &timers}),
        keys(controller) {
    controller.onSceneInitialized(nullptr, Rotation(), nullptr);
  }
  void press(CameraKey k, KeyModifiers m = {}) { keys.onKeyEvent(k, KeyEventKind::down, m); }
  void release(CameraKey k) { keys.onKeyEvent(k, KeyEventKind::up, {}); }
  const V3& position() const { return controller.state().cameraState.position(); }
  platform::FakeClock clock;
  platform::FakeTimerService timers;
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repository;
  Viewer3dControllerCubit controller;
  CameraControlKeyboardListener keys;
};

TEST(CameraKeyboardControl, FixedStepsAndFirstKeyOfAPairWins) {
  Rig rig;
  rig.press(CameraKey::W);
  rig.press(CameraKey::S);
  rig.keys.tick(0, false);
  EXPECT_NEAR(rig.position().x(), 0.12375, 1e-12);  // speed 15 x 33/4000
  rig.release(CameraKey::W);
  rig.keys.tick(0.016, true);
  EXPECT_NEAR(rig.position().x(), 0.12375 - 1.2375, 1e-12);
  rig.release(CameraKey::S);
  EXPECT_FALSE(rig.keys.tickerRunning());
}

TEST(CameraKeyboardControl, OneTickSendsEveryKindOfStepHeld) {
  Rig rig;
  rig.press(CameraKey::Q);
  rig.press(CameraKey::W);
  rig.press(CameraKey::ArrowLeft);
  rig.press(CameraKey::Equal);
  rig.press(CameraKey::Minus);
  rig.keys.tick(0, false);
  EXPECT_NEAR(rig.position().x(), 0.12375, 1e-12);
  EXPECT_NEAR(rig.position().z(), 0.12375, 1e-12);
  EXPECT_NEAR(rig.controller.state().cameraState.rotation().yaw, 0.006479534848028949, 1e-15);
  EXPECT_DOUBLE_EQ(rig.controller.state().size, 1.033);  // growing wins over shrinking
}

TEST(CameraKeyboardControl, ProfiledStepsFollowFrameTimeAndSceneSize) {
  Rig rig(CameraNavigationProfile(V3(0, 0, 0), 100));
  rig.press(CameraKey::W);
  rig.keys.tick(1.000, false);
  EXPECT_EQ(rig.position().x(), 0);  // the first frame after a press moves nothing
  rig.keys.tick(1.016, false);
  EXPECT_NEAR(rig.position().x(), 0.4, 1e-9);
  rig.keys.tick(1.032, true);
  EXPECT_NEAR(rig.position().x(), 0.48, 1e-9);
  rig.keys.tick(5.0, false);  // a stalled frame counts as 50 ms
  EXPECT_NEAR(rig.position().x(), 0.48 + 1.25, 1e-9);
}

TEST(CameraKeyboardControl, ProfiledModifiersAndFocusLossClearTheKeys) {
  Rig rig(CameraNavigationProfile(V3(0, 0, 0), 100));
  EXPECT_FALSE(rig.keys.onKeyEvent(CameraKey::W, KeyEventKind::down, {.control = true}));
  EXPECT_FALSE(rig.keys.tickerRunning());
  rig.press(CameraKey::W);
  EXPECT_TRUE(rig.keys.tickerRunning());
  rig.keys.setHasPrimaryFocus(false);
  EXPECT_FALSE(rig.keys.tickerRunning());

  Rig plain;
  plain.press(CameraKey::W);
  plain.keys.setHasPrimaryFocus(false);  // without a profile the key keeps working until released
  plain.keys.tick(0, false);
  EXPECT_GT(plain.position().x(), 0);
}

class Scope : public KeyPressInteractionScope {
 public:
  bool keyPressesAllowed() const override { return allowed; }
  const void* currentOwner() const override { return owner; }
  bool allowed = true;
  const void* owner = nullptr;
};

TEST(CameraKeyboardControl, LosingKeyPressOwnershipStopsTheCamera) {
  Rig rig;
  Scope scope;
  int ownerA = 0, ownerB = 0;
  scope.owner = &ownerA;
  CameraControlKeyboardListener keys(rig.controller, &scope);
  EXPECT_TRUE(keys.onKeyEvent(CameraKey::D, KeyEventKind::down, {}));
  scope.owner = &ownerB;
  keys.tick(0, false);
  EXPECT_FALSE(keys.tickerRunning());
  EXPECT_EQ(rig.position(), V3::Zero());
  scope.allowed = false;
  EXPECT_FALSE(keys.onKeyEvent(CameraKey::D, KeyEventKind::down, {}));
  EXPECT_FALSE(keys.onKeyEvent(std::nullopt, KeyEventKind::down, {}));
}

TEST(CameraKeyboardControl, PhysicalKeyCodesMapToPositions) {
  EXPECT_EQ(CameraControlKeyboardFilter::cameraKeyFor(25, Qt::Key_Z), CameraKey::W);  // W position on any layout
  EXPECT_EQ(CameraControlKeyboardFilter::cameraKeyFor(0, Qt::Key_Left), CameraKey::ArrowLeft);
  EXPECT_EQ(CameraControlKeyboardFilter::cameraKeyFor(52, Qt::Key_W), std::nullopt);
}

}  // namespace
}  // namespace annotation_editor

#include "annotation_editor/src/editor_3d/point_cloud/angular_hide_filter_cubit.h"

#include <gtest/gtest.h>

#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor {
namespace {

using std::chrono::milliseconds;

struct AngularHideFilterTest : ::testing::Test {
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repository{prefs};
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
};

TEST_F(AngularHideFilterTest, AnglesAreReducedAndClamped) {
  AngularHideFilterCubit cubit(repository, &timers);
  const std::pair<double, double> centres[] = {{-90, 270}, {720, 0}, {359.5, 359.5}, {-1e-20, 0}, {45, 45}};
  for (const auto& [given, expected] : centres) {
    cubit.setCenterAngle(given);
    EXPECT_DOUBLE_EQ(cubit.state().centerAngleDeg, expected) << given;
  }
  const std::pair<double, double> openings[] = {{400, 360}, {-5, 0}, {90, 90}};
  for (const auto& [given, expected] : openings) {
    cubit.setOpeningAngle(given);
    EXPECT_DOUBLE_EQ(cubit.state().openingAngleDeg, expected) << given;
  }
}

TEST_F(AngularHideFilterTest, ShaderUniform) {
  const auto defaults = toShaderUniform(AngularHideFilterState{});
  EXPECT_NEAR(defaults[0], -1, 1e-12);
  EXPECT_NEAR(defaults[1], 0, 1e-12);
  EXPECT_NEAR(defaults[2], 0, 1e-12);
  EXPECT_EQ(defaults[3], 0);

  const auto full = toShaderUniform({true, 90, 360});
  EXPECT_NEAR(full[0], 0, 1e-12);
  EXPECT_NEAR(full[1], 1, 1e-12);
  EXPECT_NEAR(full[2], -1, 1e-12);
  EXPECT_EQ(full[3], 1);
  EXPECT_NEAR(toShaderUniform({true, 0, 0})[2], 1, 1e-12);
  // An opening beyond a full turn is taken as a full turn, not wrapped around.
  EXPECT_NEAR(toShaderUniform({true, 0, 540})[2], -1, 1e-12);
}

TEST_F(AngularHideFilterTest, PresetsAndToggle) {
  AngularHideFilterCubit cubit(repository, &timers);
  const std::pair<AngularHidePreset, double> presets[] = {{AngularHidePreset::showFrontHalf, 180},
                                                          {AngularHidePreset::showRearHalf, 0},
                                                          {AngularHidePreset::showRightHalf, 90},
                                                          {AngularHidePreset::showLeftHalf, 270}};
  for (const auto& [preset, centre] : presets) {
    cubit.setOpeningAngle(30);
    cubit.applyPreset(preset);
    EXPECT_EQ(cubit.state(), (AngularHideFilterState{true, centre, 180}));
  }
  cubit.toggleEnabled();
  EXPECT_FALSE(cubit.state().enabled);
}

TEST_F(AngularHideFilterTest, SavesOncePerPauseAndOnClose) {
  {
    AngularHideFilterCubit cubit(repository, &timers);
    cubit.setCenterAngle(10);
    timers.advance(milliseconds(400));
    cubit.setCenterAngle(20);
    timers.advance(milliseconds(400));
    EXPECT_EQ(repository.getAngularHideFilterSettings().centerAngleDeg, 180);  // restarted, not yet due
    timers.advance(milliseconds(100));
    EXPECT_EQ(repository.getAngularHideFilterSettings().centerAngleDeg, 20);

    cubit.toggleEnabled();
    timers.advance(milliseconds(100));
    cubit.close();  // within the delay: still saved
    EXPECT_TRUE(repository.getAngularHideFilterSettings().enabled);
    EXPECT_EQ(timers.pendingCount(), 0u);
  }
  AngularHideFilterCubit reopened(repository, &timers);
  EXPECT_EQ(reopened.state(), (AngularHideFilterState{true, 20, 180}));
}

}  // namespace
}  // namespace annotation_editor

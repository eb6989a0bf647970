#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/user_settings/angular_hide_filter_cubit.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor {
namespace {

struct Rig {
  Rig() : timers(clock), repository(prefs), filter(repository, &timers) {}
  platform::FakeClock clock;
  platform::FakeTimerService timers;
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repository;
  AngularHideFilterCubit filter;
};

TEST(AngularHideFilter, AnglesAreReducedAndClamped) {
  Rig rig;
  const std::pair<double, double> centres[] = {{-90, 270}, {720, 0}, {359.5, 359.5}};
  for (const auto& [in, out] : centres) {
    rig.filter.setCenterAngle(in);
    EXPECT_EQ(rig.filter.state().centerAngleDeg, out) << in;
  }
  rig.filter.setOpeningAngle(400);
  EXPECT_EQ(rig.filter.state().openingAngleDeg, 360);
  rig.filter.setOpeningAngle(-5);
  EXPECT_EQ(rig.filter.state().openingAngleDeg, 0);
  rig.filter.applyPreset(AngularHidePreset::showLeftHalf);
  EXPECT_EQ(rig.filter.state(), (AngularHideFilterState{true, 270, 180}));
}

TEST(AngularHideFilter, ShaderUniform) {
  const auto u = AngularHideFilterState{}.toShaderUniform();
  EXPECT_NEAR(u[0], -1, 1e-12);
  EXPECT_NEAR(u[1], 0, 1e-12);
  EXPECT_NEAR(u[2], 0, 1e-12);
  EXPECT_EQ(u[3], 0);
  EXPECT_NEAR((AngularHideFilterState{true, 0, 360}.toShaderUniform()[2]), -1, 1e-12);
  EXPECT_EQ((AngularHideFilterState{true, 0, 0}.toShaderUniform()), (std::array<double, 4>{1, 0, 1, 1}));
}

TEST(AngularHideFilter, SavesAfterAPauseOrAtClose) {
  Rig rig;
  rig.filter.toggleEnabled();
  rig.filter.setCenterAngle(90);
  rig.timers.advance(std::chrono::milliseconds(499));
  EXPECT_FALSE(rig.repository.getAngularHideFilterSettings().enabled);
  rig.timers.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(rig.repository.getAngularHideFilterSettings(), (AngularHideFilterState{true, 90, 180}));
  rig.filter.setOpeningAngle(45);
  rig.filter.close();
  EXPECT_EQ(rig.repository.getAngularHideFilterSettings(), (AngularHideFilterState{true, 90, 45}));
  EXPECT_EQ(AngularHideFilterCubit(rig.repository, &rig.timers).state(), (AngularHideFilterState{true, 90, 45}));
}

}  // namespace
}  // namespace annotation_editor

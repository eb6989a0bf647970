#include "annotation_editor/src/lidar/bloc/point_cloud_polyline_rendering_settings_cubit.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/testing/polyline_scene_fixtures.h"
#include "platform/async/fake_time.h"

namespace annotation_editor {
namespace {

using std::chrono::milliseconds;

constexpr const char* kHeightKey = "_prefKey_viewer3dUserSettings_polyline3d_wallHeight";
constexpr const char* kOpacityKey = "_prefKey_viewer3dUserSettings_polyline3d_wallOpacity";
constexpr const char* kToggleKey = "_prefKey_viewer3dUserSettings_polyline3d_wallToggle";
constexpr const char* kFillKey = "_prefKey_viewer3dUserSettings_polyline3d_closeAreaFillToggle";
constexpr const char* kHideKey = "_prefKey_viewer3dUserSettings_polyline3d_hidePointsUnderPolylines";

using PolylineRenderingSettingsTest = testing::SavedViewerSettingsTest;

TEST_F(PolylineRenderingSettingsTest, StartsFromTheSavedSettingsOrTheDefaults) {
  PointCloudPolylineRenderingSettingsCubit fresh(repository, &timers);
  EXPECT_EQ(fresh.state().wallConfig,
            (ostrel_common::PointCloudPolylineRenderingSettingsWallConfig{true, 0.2, 0.5, false, false}));
  fresh.close();

  // Numbers stored as text are read; text that is no number, or a value of another kind, is not.
  prefs.setString(kHeightKey, "1.5");
  prefs.setString(kOpacityKey, "half");
  prefs.setString(kToggleKey, "false");
  prefs.setBool(kFillKey, true);
  PointCloudPolylineRenderingSettingsCubit saved(repository, &timers);
  EXPECT_EQ(saved.state().wallConfig,
            (ostrel_common::PointCloudPolylineRenderingSettingsWallConfig{true, 1.5, 0.5, true, false}));
  saved.close();
}

TEST_F(PolylineRenderingSettingsTest, ValuesAreLimited) {
  PointCloudPolylineRenderingSettingsCubit cubit(repository, &timers);
  const std::pair<double, double> heights[] = {{0.05, 0.1}, {3, 3}, {-1, 0.1}};
  for (const auto& [given, expected] : heights) {
    cubit.setWallHeight(given);
    EXPECT_EQ(cubit.state().wallConfig.height, expected) << given;
  }
  const std::pair<double, double> opacities[] = {{1.4, 1}, {-0.2, 0}, {0.3, 0.3}};
  for (const auto& [given, expected] : opacities) {
    cubit.setWallOpacity(given);
    EXPECT_EQ(cubit.state().wallConfig.opacity, expected) << given;
  }
  cubit.toggleWallVisibilityCallback()();
  cubit.toggleCloseAreaFill();
  cubit.toggleHidePointsUnderPolylinesCallback()();
  EXPECT_EQ(cubit.state().wallConfig,
            (ostrel_common::PointCloudPolylineRenderingSettingsWallConfig{false, 0.1, 0.3, true, true}));
  cubit.close();
}

TEST_F(PolylineRenderingSettingsTest, ABurstOfChangesIsSavedOnceAfterThePause) {
  PointCloudPolylineRenderingSettingsCubit cubit(repository, &timers);
  int announced = 0;
  auto subscription = cubit.listen([&announced](const auto&) { ++announced; });
  for (int i = 1; i <= 10; ++i) {
    cubit.setWallHeight(0.1 * i + 1);
    timers.advance(milliseconds(40));
  }
  EXPECT_EQ(prefs.writes(kHeightKey), 0);
  timers.advance(milliseconds(459));  // 499 ms after the last change
  EXPECT_EQ(prefs.writes(kHeightKey), 0);
  timers.advance(milliseconds(1));
  EXPECT_EQ(prefs.writes(kHeightKey), 1);
  EXPECT_EQ(prefs.getDouble(kHeightKey), 2.0);
  // All five keys, every time.
  for (const char* key : {kToggleKey, kOpacityKey, kFillKey, kHideKey}) EXPECT_EQ(prefs.writes(key), 1) << key;
  EXPECT_EQ(announced, 10);

  // What was saved is what the next holder starts from.
  PointCloudPolylineRenderingSettingsCubit next(repository, &timers);
  EXPECT_EQ(next.state(), cubit.state());
  next.close();

  // An unchanged value announces nothing but is saved again.
  cubit.setWallHeight(2.0);
  timers.advance(milliseconds(500));
  EXPECT_EQ(announced, 10);
  EXPECT_EQ(prefs.writes(kHeightKey), 2);
  cubit.close();
}

TEST_F(PolylineRenderingSettingsTest, ClosingSavesWhatWasChangedOnly) {
  {
    PointCloudPolylineRenderingSettingsCubit untouched(repository, &timers);
    untouched.close();
    EXPECT_EQ(prefs.writes(kHeightKey), 0);
  }
  PointCloudPolylineRenderingSettingsCubit pending(repository, &timers);
  pending.setWallOpacity(0.8);
  timers.advance(milliseconds(100));
  pending.close();
  EXPECT_EQ(prefs.writes(kOpacityKey), 1);
  EXPECT_EQ(prefs.getDouble(kOpacityKey), 0.8);
  timers.advance(milliseconds(1000));
  EXPECT_EQ(prefs.writes(kOpacityKey), 1);

  PointCloudPolylineRenderingSettingsCubit saved(repository, &timers);
  saved.toggleCloseAreaFill();
  timers.advance(milliseconds(600));
  EXPECT_EQ(prefs.writes(kFillKey), 2);
  saved.close();
  EXPECT_EQ(prefs.writes(kFillKey), 3);
  EXPECT_EQ(timers.pendingCount(), 0u);
}

}  // namespace
}  // namespace annotation_editor

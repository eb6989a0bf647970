#include "annotation_editor/src/lidar/bloc/equidistant_compression_settings_cubit.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/testing/polyline_scene_fixtures.h"
#include "platform/async/fake_time.h"

namespace annotation_editor {
namespace {

using std::chrono::milliseconds;
using Overrides = std::vector<std::pair<std::string, bool>>;

constexpr const char* kStrengthKey = "_prefKey_viewer3dUserSettings_eqComp_strength_v3";
constexpr const char* kOverridesKey = "_prefKey_viewer3dUserSettings_eqComp_cameraOverrides_v3";

using CompressionSettingsTest = testing::SavedViewerSettingsTest;

TEST_F(CompressionSettingsTest, CamerasAreLearntWithTheirDefaults) {
  EquidistantCompressionSettingsCubit cubit(repository, &timers);
  EXPECT_EQ(cubit.state().strength, 0.5);
  EXPECT_TRUE(cubit.state().knownCameraIds().empty());
  cubit.registerCamera("RWC");
  cubit.registerCamera("FWC_C");
  cubit.registerCamera(equidistantCompressionCameraName(ostrel_common::CameraSensorId::fromCameraIndex(3)));
  EXPECT_TRUE(cubit.state().isEnabledForCamera("FWC_C"));
  EXPECT_FALSE(cubit.state().isEnabledForCamera("RWC"));
  EXPECT_FALSE(cubit.state().isEnabledForCamera("unknown"));
  EXPECT_EQ(cubit.state().knownCameraIds(), (std::vector<std::string>{"3", "FWC_C", "RWC"}));
  cubit.close();
  EXPECT_EQ(prefs.writes(kOverridesKey), 0);  // registering alone saves nothing
}

TEST_F(CompressionSettingsTest, StoredChoicesAndMalformedValues) {
  prefs.setString(kOverridesKey, "A:1|B:0|C|FWC_C:0");
  prefs.setString(kStrengthKey, "0.8");
  EquidistantCompressionSettingsCubit stored(repository, &timers);
  EXPECT_EQ(stored.state().cameraOverrides, (Overrides{{"A", true}, {"B", false}, {"FWC_C", false}}));
  EXPECT_EQ(stored.state().strength, 0.8);
  // A known camera keeps its stored choice, even a built-in one.
  stored.registerCamera("FWC_C");
  EXPECT_FALSE(stored.state().isEnabledForCamera("FWC_C"));
  stored.close();

  // Values of another kind, or text that is no number, read as the defaults.
  prefs.setInt(kOverridesKey, 4);
  prefs.setString(kStrengthKey, "strong");
  EquidistantCompressionSettingsCubit malformed(repository, &timers);
  EXPECT_EQ(malformed.state(), (EquidistantCompressionSettingsCubitState{{}, 0.5}));
  malformed.close();
}

TEST_F(CompressionSettingsTest, TogglesAreSavedAfterAPauseAndOnClose) {
  {
    EquidistantCompressionSettingsCubit cubit(repository, &timers);
    cubit.toggleCamera("NEW");  // never registered: on
    EXPECT_TRUE(cubit.state().isEnabledForCamera("NEW"));
    timers.advance(milliseconds(300));
    cubit.toggleCamera("NEW");
    cubit.toggleCamera("NEW");
    timers.advance(milliseconds(499));
    EXPECT_EQ(prefs.writes(kOverridesKey), 0);
    timers.advance(milliseconds(1));
    EXPECT_EQ(prefs.writes(kOverridesKey), 1);
    EXPECT_EQ(prefs.getString(kOverridesKey), "NEW:1");
    EXPECT_EQ(prefs.getDouble(kStrengthKey), 0.5);
    // Long after the save, closing stores once more.
    cubit.close();
    EXPECT_EQ(prefs.writes(kOverridesKey), 2);
  }
  EquidistantCompressionSettingsCubit pending(repository, &timers);
  pending.toggleCamera("NEW");
  timers.advance(milliseconds(100));
  pending.close();
  EXPECT_EQ(prefs.writes(kOverridesKey), 3);
  EXPECT_EQ(prefs.getString(kOverridesKey), "NEW:0");
  timers.advance(milliseconds(1000));
  EXPECT_EQ(prefs.writes(kOverridesKey), 3);

  // Names with the separators are written but do not come back.
  EquidistantCompressionSettingsCubit odd(repository, &timers);
  odd.toggleCamera("a:b");
  odd.toggleCamera("c|d");
  odd.close();
  EquidistantCompressionSettingsCubit reread(repository, &timers);
  // "a:b:1" splits into three parts, "c|d:1" into "c" and "d:1".
  EXPECT_EQ(reread.state().cameraOverrides, (Overrides{{"NEW", false}, {"d", true}}));
  reread.close();
}

}  // namespace
}  // namespace annotation_editor

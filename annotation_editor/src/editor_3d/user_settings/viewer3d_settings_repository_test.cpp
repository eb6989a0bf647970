#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor {
namespace {

TEST(Viewer3dSettingsRepository, NumbersAndEnumsFallBackToDefaults) {
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repo(prefs);
  EXPECT_EQ(repo.getCameraCuboidFrontFaceOpacity(), 0);
  prefs.setDouble(Viewer3dSettingsRepository::kCuboidFrontFaceOpacityKey, 1.7);
  EXPECT_EQ(repo.getCameraCuboidFrontFaceOpacity(), 1);
  repo.saveCameraCuboidFrontFaceOpacity(-0.2);
  EXPECT_EQ(prefs.getDouble(Viewer3dSettingsRepository::kCuboidFrontFaceOpacityKey), 0.0);
  prefs.setInt("n", 1);
  prefs.setString("t", "2.5");
  prefs.setString("x", "abc");
  prefs.setBool("b", true);
  EXPECT_EQ(getDoubleTypeSafe(prefs, "n"), 1.0);
  EXPECT_EQ(getDoubleTypeSafe(prefs, "t"), 2.5);
  EXPECT_EQ(getDoubleTypeSafe(prefs, "x"), std::nullopt);
  EXPECT_EQ(getDoubleTypeSafe(prefs, "b"), std::nullopt);

  const std::pair<std::optional<std::string>, ScrollTypeUserSetting> scrolls[] = {
      {"natural", ScrollTypeUserSetting::natural}, {"reverse", ScrollTypeUserSetting::reverse},
      {"Reverse", ScrollTypeUserSetting::natural}, {std::nullopt, ScrollTypeUserSetting::natural}};
  for (const auto& [stored, expected] : scrolls) {
    prefs.remove(ScrollTypeUserSettingSerializer::kKey);
    if (stored) prefs.setString(ScrollTypeUserSettingSerializer::kKey, *stored);
    EXPECT_EQ(repo.getScrollTypeUserSetting(), expected);
  }
  prefs.setInt(CameraControlTypeUserSettingSerializer::kKey, 3);  // another type reads as missing
  EXPECT_EQ(repo.getCameraControlTypeUserSetting(), std::nullopt);
  repo.saveCameraControlTypeUserSetting(CameraControlType::joystick);
  EXPECT_EQ(repo.getCameraControlTypeUserSetting(), CameraControlType::joystick);
}

TEST(Viewer3dSettingsRepository, CompositeSettingsReadEachKeyOnItsOwn) {
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repo(prefs);
  const auto walls = repo.getPointCloudPolylineRenderingSettings().wallConfig;
  EXPECT_TRUE(walls.enabled);
  EXPECT_EQ(walls.height, 0.2);
  EXPECT_EQ(walls.opacity, 0.5);
  prefs.setDouble("_prefKey_viewer3dUserSettings_angularHide_openingDeg", 90);
  EXPECT_EQ(repo.getAngularHideFilterSettings(), (AngularHideFilterState{false, 180, 90}));
  prefs.setString("_prefKey_viewer3dUserSettings_eqComp_cameraOverrides_v3", "FRONT:1|REAR:0|bad|x:y:z");
  const auto compression = repo.getEquidistantCompressionSettings();
  EXPECT_EQ(compression.strength, 0.5);
  EXPECT_EQ(compression.cameraOverrides, (std::vector<std::pair<std::string, bool>>{{"FRONT", true}, {"REAR", false}}));
  repo.saveEquidistantCompressionSettings({{{"A", true}}, 0.7});
  EXPECT_EQ(repo.getEquidistantCompressionSettings(), (EquidistantCompressionSettingsCubitState{{{"A", true}}, 0.7}));
}

TEST(IntensityModeUserSettingSerializer, DecodesFourOrSixPartsAndRefusesTheRest) {
  std::vector<std::string> printed;
  auto previous = ostrel_telemetry::setDebugPrintSink([&printed](std::string_view line) { printed.emplace_back(line); });
  const auto four = IntensityModeUserSettingSerializer::decodeRangesFromString("10|90|ff0000|0000ff");
  ASSERT_TRUE(four);
  ASSERT_EQ(four->size(), 1u);
  EXPECT_DOUBLE_EQ((*four)[0].minIntensity, 25.5);
  EXPECT_DOUBLE_EQ((*four)[0].maxIntensity, 229.5);
  EXPECT_EQ((*four)[0].minLightness, 50);  // red
  EXPECT_EQ((*four)[0].maxLightness, 74);  // blue as an upper limit
  EXPECT_FALSE(IntensityModeUserSettingSerializer::decodeRangesFromString("10|90|ff0000"));
  EXPECT_FALSE(IntensityModeUserSettingSerializer::decodeRangesFromString(""));
  EXPECT_FALSE(IntensityModeUserSettingSerializer::decodeRangesFromString("1|2|zz|00|1|2"));
  ostrel_telemetry::setDebugPrintSink(previous);
  ASSERT_FALSE(printed.empty());
  EXPECT_NE(printed.front().find("Cannot parse range (parts length is not 4 or 6): 10|90|ff0000"), std::string::npos);
}

TEST(IntensityModeUserSettingSerializer, RoundTripKeepsTwoDecimalsEightBitsAndIntegers) {
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repo(prefs);
  EXPECT_EQ(repo.getIntensityRanges(), std::nullopt);
  const std::vector<LidarIntensityRange> ranges{
      LidarIntensityRange({0.5, 0.25, 1, 1}, {0, 1, 0.1, 1}, 12.3456, 49.5, 70.4, 200.001)};
  repo.saveIntensityModeSettings(ranges);
  EXPECT_EQ(*prefs.getString(IntensityModeUserSettingSerializer::kKey), "4.84|78.43|7f3fff|00ff19|50|70");
  const auto back = repo.getIntensityRanges();
  ASSERT_TRUE(back);
  EXPECT_NEAR((*back)[0].minIntensity, 4.84 / 100 * 255, 1e-12);
  EXPECT_EQ(colorHex24((*back)[0].minColor), 0x7f3fffu);
  EXPECT_EQ((*back)[0].minLightness, 50);
  EXPECT_EQ((*back)[0].maxLightness, 70);
}

}  // namespace
}  // namespace annotation_editor

#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/models/visualization_mode.h"

namespace annotation_editor {
namespace {

TEST(VisualizationMode, EqualityRules) {
  EXPECT_TRUE(RecordedRgbVisualizationMode().equals(RecordedRgbVisualizationMode()));
  const CategoryPalette palette{{1, QColor(255, 0, 0)}, {2, QColor(0, 0, 255)}};
  EXPECT_FALSE(PanopticVisualizationMode(palette, 1).equals(PanopticVisualizationMode(palette, 1)));
  EXPECT_TRUE(LabelVisualizationMode(palette).equals(LabelVisualizationMode(palette)));
  auto provider = std::make_shared<const CameraTexturesProvider>(
      [](const ostrel_common::LidarFrameKey&) { return std::nullopt; });
  auto otherProvider = std::make_shared<const CameraTexturesProvider>(*provider);
  EXPECT_TRUE(ImageProjectionVisualizationMode(provider).equals(ImageProjectionVisualizationMode(provider)));
  EXPECT_FALSE(ImageProjectionVisualizationMode(provider).equals(ImageProjectionVisualizationMode(otherProvider)));
  EXPECT_FALSE(ImageProjectionVisualizationMode(provider).equals(ImageProjectionVisualizationMode(provider, true)));
  EXPECT_TRUE(HeightVisualizationMode(0, 5).equals(HeightVisualizationMode(0, 5)));
  EXPECT_FALSE(HeightVisualizationMode(0, 5).equals(RangeVisualizationMode(0, 5)));
  // The neutral mode compares red, green and blue only.
  EXPECT_TRUE(NeutralVisualizationMode({1, 1, 1, 1}).equals(NeutralVisualizationMode({1, 1, 1, 0.5})));
}

TEST(VisualizationMode, RainbowHuesCycleThroughAtMostSix) {
  struct Case {
    int count;
    std::vector<double> hues;
  };
  for (const auto& c : {Case{4, {0, 90, 180, 270}}, Case{14, {0, 60, 120, 180, 240, 300, 0, 60, 120, 180, 240, 300, 0, 60}}}) {
    const RainbowVisualizationMode mode(ostrel_common::IndicesInclusiveRange(10, 10 + c.count - 1),
                                        LidarIntensityVisualizationMode::defaultRanges());
    for (int p = 0; p < c.count; ++p) EXPECT_DOUBLE_EQ(*mode.hue0to360ByIndex.getAtFrameIndex(10 + p), c.hues[p]);
  }
  const RainbowVisualizationMode two(ostrel_common::IndicesInclusiveRange(0, 1),
                                     {LidarIntensityRange(rendererColorFromHex24(0xFF), rendererColorFromHex24(0xFF0000), 0, 85, 50, 8)});
  EXPECT_EQ(two.uniqueKeyForShaders, "0_0|1_180|0.0|8.0|85.0|50.0");
}

TEST(VisualizationMode, FallbackLightnessAndDefaultsAndShaderKey) {
  const auto yellow = rendererColorFromHex24(0xFFFF00), blue = rendererColorFromHex24(0x0000FF);
  EXPECT_EQ(RainbowVisualizationMode::fallbackLightness100MaxFromColor(yellow, true), 62);
  EXPECT_EQ(RainbowVisualizationMode::fallbackLightness100MaxFromColor(blue, true), 85);
  EXPECT_EQ(RainbowVisualizationMode::fallbackLightness100MaxFromColor(blue, false), 74);
  EXPECT_EQ(RainbowVisualizationMode::fallbackLightness100MaxFromColor(rendererColorFromHex24(0x888888), false), 50);
  for (const auto& r : LidarIntensityVisualizationMode::defaultRanges()) {
    EXPECT_EQ(r.minLightness, RainbowVisualizationMode::fallbackLightness100MaxFromColor(r.minColor, true));
    EXPECT_EQ(r.maxLightness, RainbowVisualizationMode::fallbackLightness100MaxFromColor(r.maxColor, false));
  }
  EXPECT_EQ(LidarIntensityVisualizationMode::fallback()->shaderKeyText(),
            "0.0|8.0|255|65280-8.0|34.0|65280|16776960-34.0|255.0|16776960|16711680");
  EXPECT_EQ(colorHex24(VisualizationMode::fallbackColor()), 0x888888u);
  EXPECT_EQ(PanopticVisualizationMode(std::nullopt, -1).categoryColors.size(), 50u);
}

TEST(VisualizationMode, QueryParameterForm) {
  using S = VisualizationModeToQueryParamsSerializer;
  EXPECT_EQ(S::fromQueryParamsString(std::nullopt), std::nullopt);
  EXPECT_EQ(S::fromQueryParamsString("Intensity"), std::nullopt);
  EXPECT_EQ(S::fromQueryParamsString("bogus"), std::nullopt);
  EXPECT_EQ(S::fromQueryParamsString("intensity"),
            (VisualizationModeQueryParamsDefinition{VisualizationModeName::intensity, std::nullopt}));
  EXPECT_EQ(S::fromQueryParamsString("rainbow||a||b"),
            (VisualizationModeQueryParamsDefinition{VisualizationModeName::rainbow, "a"}));
  EXPECT_EQ(S::toQueryParamsString(RecordedRgbVisualizationMode()), "recordedRgb");
  EXPECT_EQ(S::toQueryParamsString(LidarIntensityVisualizationMode(
                {LidarIntensityRange(rendererColorFromHex24(0xFF0000), rendererColorFromHex24(0xFF), 25.5, 50, 85, 229.5)})),
            "intensity||10.00|90.00|ff0000|0000ff|50|85");
}

TEST(VisualizationSettings, KeepsOneModePerClassInClassOrder) {
  const auto rainbowA = std::make_shared<RainbowVisualizationMode>(ostrel_common::IndicesInclusiveRange(0, 3),
                                                                   LidarIntensityVisualizationMode::defaultRanges());
  const auto rainbowB = std::make_shared<RainbowVisualizationMode>(ostrel_common::IndicesInclusiveRange(0, 9),
                                                                   LidarIntensityVisualizationMode::defaultRanges());
  const auto rgb = std::make_shared<RecordedRgbVisualizationMode>();
  const auto label = std::make_shared<LabelVisualizationMode>(CategoryPalette{});
  const VisualizationSettings settings({rgb, rainbowA, rainbowB, label}, std::nullopt, rgb);
  ASSERT_EQ(settings.availableVisualizationModes().size(), 3u);
  EXPECT_EQ(settings.availableVisualizationModes()[0], label);
  EXPECT_EQ(settings.availableVisualizationModes()[1], rainbowA);
  EXPECT_EQ(settings.selectedFrameColorOverrideAsVec4(), (std::array<double, 4>{0, 0, 0, 0}));
  const auto white = settings.copyWith({.selectedFrameColorOverride = ostrel_common::Nullable<RendererColor>(RendererColor{1, 1, 1, 1})});
  EXPECT_EQ(white.selectedFrameColorOverrideAsVec4(), (std::array<double, 4>{1, 1, 1, 1}));
  EXPECT_FALSE(white == settings);
  EXPECT_TRUE(white.copyWith({.selectedFrameColorOverride = ostrel_common::Nullable<RendererColor>(std::nullopt)}) == settings);
}

}  // namespace
}  // namespace annotation_editor

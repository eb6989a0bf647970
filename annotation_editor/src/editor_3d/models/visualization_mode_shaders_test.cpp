#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/models/visualization_mode.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {
namespace {

using platform::scene3d::ShaderMaterial;

const RendererColor kRed = rendererColorFromHex24(0xFF0000), kBlue = rendererColorFromHex24(0x0000FF);

TEST(ColouringSnippets, EmptyModesShareTheGreyNeutralSnippet) {
  ShaderMaterial material;
  const std::string grey = NeutralVisualizationMode(VisualizationMode::fallbackColor()).glslFunctionGetColor({}, material);
  EXPECT_EQ(grey, "vec4 getColor(float value) {\n  return vec4(0.53, 0.53, 0.53, 1.0);\n}\n");
  EXPECT_EQ(LabelVisualizationMode({}).glslFunctionGetColor({}, material), grey);
  EXPECT_EQ(PanopticVisualizationMode(CategoryPalette{}, -1).glslFunctionGetColor({}, material), grey);
  EXPECT_EQ(LidarIntensityVisualizationMode({}).glslFunctionGetColor({}, material), grey);
}

TEST(ColouringSnippets, TextsFollowTheModesNumbersAndKeysSeparateKinds) {
  ShaderMaterial material;
  const auto intensity = LidarIntensityVisualizationMode::fallback()->glslFunctionGetColor({}, material);
  EXPECT_NE(intensity.find("  if (value >= 0.00 && value <= 8.00) {"), std::string::npos);
  EXPECT_NE(intensity.find("  else if (value >= 8.00 && value <= 34.00) {"), std::string::npos);
  EXPECT_NE(intensity.find("upperColor = vec4(0.00, 1.00, 0.00, 0.0);"), std::string::npos);

  const CategoryPalette palette{{7, QColor(255, 0, 0)}};
  const auto panoptic = PanopticVisualizationMode(palette, 3).glslFunctionGetColor({}, material);
  EXPECT_NE(panoptic.find("case 7: return vec4(1.000, 0.000, 0.000, 1.0);"), std::string::npos);
  EXPECT_NE(panoptic.find("return vec4(0.533, 0.533, 0.533, 1.0);"), std::string::npos);
  EXPECT_NE(LabelVisualizationMode(palette).shaderSourceCacheKey({}), PanopticVisualizationMode(palette, 3).shaderSourceCacheKey({}));
  EXPECT_EQ(PanopticVisualizationMode(palette, 3).shaderSourceCacheKey({}), PanopticVisualizationMode(palette, 1).shaderSourceCacheKey({}));

  const RainbowVisualizationMode rainbow(ostrel_common::IndicesInclusiveRange(0, 3), LidarIntensityVisualizationMode::defaultRanges());
  const auto rainbowText = rainbow.glslFunctionGetColor({}, material);
  EXPECT_NE(rainbowText.find("case 1: return 0.2500;"), std::string::npos);
  EXPECT_NE(rainbowText.find("lowerLightness = 0.85;"), std::string::npos);

  const auto recorded = RecordedRgbVisualizationMode().glslFunctionGetColor({}, material);
  EXPECT_NE(recorded.find("vec4(0.5333333333333333, 0.5333333333333333, 0.5333333333333333, 1.0)"), std::string::npos);
}

TEST(ColouringSnippets, ImageProjectionKeyFollowsTheBoundCameras) {
  const ImageProjectionVisualizationMode mode(std::make_shared<const CameraTexturesProvider>());
  const ostrel_common::LidarFrameKey key{"f", 3};
  const auto none = mode.shaderSourceCacheKey(key);
  mode.setCameraCount(key, 1);
  const auto one = mode.shaderSourceCacheKey(key);
  mode.setCameraCount(key, 2);
  EXPECT_NE(none, one);
  EXPECT_NE(one, mode.shaderSourceCacheKey(key));
  ShaderMaterial material;
  mode.setCameraCount(key, 0);
  EXPECT_EQ(mode.glslFunctionGetColor(key, material), "vec4 getColor(float value) { return vec4(0.0); }");
}

TEST(ColouringSnippets, ParameterBytesOverwriteTheStartOrReplaceTheArray) {
  auto geometry = std::make_shared<platform::scene3d::BufferGeometry>();
  geometry->setAttribute("customParam", std::make_shared<platform::scene3d::BufferAttribute>(std::vector<std::uint8_t>(100, 9), 1, false));
  platform::scene3d::Points points(geometry, std::make_shared<ShaderMaterial>());
  const RecordedRgbVisualizationMode mode;
  const auto before = geometry->attribute("customParam");
  mode.changeColors(points, std::vector<std::uint8_t>(10, 1));
  auto attribute = geometry->attribute("customParam");
  EXPECT_EQ(attribute, before);
  EXPECT_EQ(attribute->get(9, 0), 1);
  EXPECT_EQ(attribute->get(10, 0), 9);
  EXPECT_EQ(attribute->version(), 1u);
  mode.changeColors(points, std::vector<std::uint8_t>(120, 2));
  attribute = geometry->attribute("customParam");
  EXPECT_EQ(attribute->count(), 120);
  EXPECT_GT(attribute->version(), 1u);
  mode.changeColors(points, std::nullopt);
  EXPECT_EQ(geometry->attribute("customParam"), attribute);

  const HeightVisualizationMode height(-2, 5);
  height.changeColors(points, std::nullopt);
  const auto& bounds = std::get<platform::scene3d::Vec2>(
      dynamic_cast<ShaderMaterial&>(*points.material).uniforms.at("heightColorBounds"));
  EXPECT_EQ(bounds, platform::scene3d::Vec2(-2, 5));
}

}  // namespace
}  // namespace annotation_editor

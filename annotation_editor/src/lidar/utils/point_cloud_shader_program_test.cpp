#include "annotation_editor/src/lidar/utils/point_cloud_shader_program.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/utils/points_based_point_cloud_visualizer.h"

namespace annotation_editor {
namespace {

using platform::scene3d::ShaderSource;
using platform::scene3d::Vec2;
using platform::scene3d::Vec4;

VisualizationSettings neutral(std::optional<RendererColor> override = std::nullopt) {
  return VisualizationSettings({}, override, std::make_shared<NeutralVisualizationMode>(VisualizationMode::fallbackColor()));
}

TEST(PointCloudShaderProgram, ProgramCacheKeyNamesModeShaderKeyAndSelectedFrameColour) {
  const auto height = VisualizationSettings({}, std::nullopt, std::make_shared<HeightVisualizationMode>(-1, 3));
  const struct {
    std::optional<VisualizationSettings> settings;
    std::string key;
  } cases[] = {
      {neutral(), "4-8947848" "0.00.00.00.0"},
      {neutral(RendererColor{1, 0.5, 0, 1}), "4-8947848" "1.00.50.01.0"},
      {height, "0-1" "0.00.00.00.0"},
      {std::nullopt, "disposed-frame-a"},
  };
  for (const auto& c : cases) {
    SettingsByLayerId map;
    if (c.settings) map.insert_or_assign("frame-a", *c.settings);
    EXPECT_EQ(PointsBasedPointCloudVisualizer::customProgramCacheKey(map, {"frame-a", 4}), c.key);
  }
}

TEST(PointCloudShaderProgram, CompileHookAddsTheColourDecisionAndTheMissingUniforms) {
  PointCloudPointsMaterial material;
  material.uniforms["highlightCategory"] = 5.0f;
  material.uniforms["angularHideWedge"] = Vec4(0, 1, 0, 1);
  ShaderSource source{material.vertexShader, material.fragmentShader};
  PointsBasedPointCloudVisualizer::updateShaders(material, source, neutral(), {"f", 0});

  // Holders the program cannot do without are made; written ones are kept; the rest stay unmade.
  EXPECT_EQ(std::get<float>(material.uniforms.at("distanceFromEgo_distanceSq")), -1.0f);
  EXPECT_EQ(std::get<Vec2>(material.uniforms.at("egoForwardXY")), Vec2(1, 0));
  EXPECT_EQ(std::get<float>(material.uniforms.at("focusCategory")), -1.0f);
  EXPECT_EQ(std::get<Vec4>(material.uniforms.at("angularHideWedge")), Vec4(0, 1, 0, 1));
  EXPECT_EQ(std::get<float>(material.uniforms.at("highlightCategory")), 5.0f);
  EXPECT_FALSE(material.uniforms.contains("frameIndexInSequence"));

  // Declarations, then the colour function, helpers and the built-in shader with the decision
  // right after the point size.
  const auto& v = source.vertex;
  const auto at = [&v](const char* text) { return v.find(text); };
  ASSERT_NE(at("uniform float highlightCategory;"), std::string::npos);
  EXPECT_LT(at("uniform float highlightCategory;"), at("attribute float customParam;"));
  EXPECT_LT(at("attribute float customParam;"), at("vec4 getColor(float value)"));
  EXPECT_LT(at("vec4 getColor(float value)"), at("bool isInAngularHideWedge(vec3 point)"));
  EXPECT_LT(at("gl_PointSize = size;"), at("int pointExtraInfo = int(attrExtraInfo);"));
  EXPECT_NE(at("vPointColor = vec4(1.00, 0.36, 0.00, 1.00);"), std::string::npos);
  EXPECT_NE(source.fragment.find("if (vPointColor.a < 0.009) discard;"), std::string::npos);
  EXPECT_EQ(source.fragment.rfind("varying vec4 vPointColor;", 0), 0u);
}

}  // namespace
}  // namespace annotation_editor

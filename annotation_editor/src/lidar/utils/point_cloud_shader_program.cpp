#include "annotation_editor/src/lidar/utils/point_cloud_shader_program.h"

#include <cstdio>

#include "annotation_editor/src/lidar/utils/points_based_point_cloud_visualizer.h"
#include "platform/number_text.h"

namespace annotation_editor {

namespace {

using platform::scene3d::ShaderSource;
using platform::scene3d::UniformValue;
using platform::scene3d::Vec2;
using platform::scene3d::Vec4;

// The statement of the built-in points shader after which the colour is decided, and the
// built-in fragment colour after which the decided colour replaces it.
constexpr const char* kPointSizeStatement = "gl_PointSize = size;";
constexpr const char* kBuiltInFragmentColor = "gl_FragColor = vec4(diffuse * vColor, opacity);";

constexpr const char* kUniformDeclarations = R"(uniform float highlightCategory;
uniform float highlightInstanceId;
uniform float distanceFromEgo_distanceSq;
uniform float frameIndexInSequence;
uniform float selectedFrameIndexInSequence;
uniform vec4 selectedFrameColorOverride;
uniform vec4 angularHideWedge;
uniform vec2 egoForwardXY;
uniform float focusCategory;
)";

constexpr const char* kAttributeDeclarations = R"(attribute float category;
attribute float instanceId;
attribute float attrExtraInfo;
attribute float customParam;
)";

constexpr const char* kHelpers = R"(varying vec4 vPointColor;
float distSquaredFromEgo(vec3 point) {
  return dot(point, point);
}
bool isInAngularHideWedge(vec3 point) {
  if (angularHideWedge.w < 0.5) return false;
  vec2 xy = point.xy;
  if (dot(xy, xy) < 0.0001) return false;
  vec2 pointDir = xy / length(xy);
  vec2 c = egoForwardXY;
  vec2 w = angularHideWedge.xy;
  vec2 worldDir = vec2(c.x * w.x - c.y * w.y, c.y * w.x + c.x * w.y);
  return dot(pointDir, worldDir) >= angularHideWedge.z;
}
)";

// The first rule that applies colours the point: selected frame, merge highlight, split
// dimming of the highlighted instance, highlighted instance, invisible flag, distance cut-off,
// wedge, and otherwise the colouring mode. Highlights win over every way of hiding a point.
std::string colourDecision() {
  const std::string highlight = pointHighlightColorGlsl();
  return R"(  int pointExtraInfo = int(attrExtraInfo);
  bool pointHighlightMatch = int(highlightCategory) == int(category) && int(highlightInstanceId) == int(instanceId);
  if (selectedFrameColorOverride.a > 0.01 && int(selectedFrameIndexInSequence) == int(frameIndexInSequence)) {
    vPointColor = selectedFrameColorOverride;
  } else if ((pointExtraInfo & 4) != 0) {
    vPointColor = )" + highlight + R"(;
  } else if (pointHighlightMatch && (pointExtraInfo & 2) != 0) {
    vec4 modeColor = getColor(customParam);
    vPointColor = vec4(modeColor.rgb * 0.5, modeColor.a);
  } else if (pointHighlightMatch) {
    vPointColor = )" + highlight + R"(;
  } else if ((pointExtraInfo & 1) != 0) {
    vPointColor = vec4(0.0);
  } else if (distanceFromEgo_distanceSq > 0.0 && distSquaredFromEgo(position) > distanceFromEgo_distanceSq) {
    vPointColor = vec4(0.0);
  } else if (isInAngularHideWedge(position)) {
    vPointColor = vec4(0.0);
  } else {
    vPointColor = getColor(customParam);
  })";
}

constexpr const char* kFragmentOverride = R"(  if (vPointColor.a < 0.009) discard;
  gl_FragColor = vPointColor;)";

std::string fixed2(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// `source` with the first `marker` followed by `addition` (the marker stays).
std::string appendAfterFirst(const std::string& source, const std::string& marker, const std::string& addition) {
  const auto at = source.find(marker);
  if (at == std::string::npos) throw std::invalid_argument("point shader marker not found: " + marker);
  std::string out = source;
  out.insert(at + marker.size(), "\n" + addition);
  return out;
}

void ensureUniform(platform::scene3d::ShaderMaterial& material, const char* name, UniformValue value) {
  if (!material.uniforms.contains(name)) material.uniforms[name] = std::move(value);
}

}  // namespace

PointCloudPointsMaterial::PointCloudPointsMaterial() {
  platform::scene3d::PointsMaterial builtIn;
  builtIn.sizeAttenuation = false;
  const ShaderSource source = builtIn.buildSource(true);
  vertexShader = source.vertex;
  fragmentShader = source.fragment;
  vertexColors = true;
  setSize(1);
}

float PointCloudPointsMaterial::size() const {
  const auto it = uniforms.find("size");
  return it == uniforms.end() ? 0.0f : std::get<float>(it->second);
}

void PointCloudPointsMaterial::setSize(float size) { uniforms["size"] = size; }

std::string pointHighlightColorGlsl() {
  return "vec4(" + fixed2(LidarSettings::points_highlightColor_rNormalized) + ", " +
         fixed2(LidarSettings::points_highlightColor_gNormalized) + ", " +
         fixed2(LidarSettings::points_highlightColor_bNormalized) + ", " +
         fixed2(LidarSettings::points_highlightColor_aNormalized) + ")";
}

void PointsBasedPointCloudVisualizer::updateShaders(PointCloudPointsMaterial& material, ShaderSource& source,
                                                    const VisualizationSettings& settings,
                                                    const ostrel_common::LidarFrameKey& frameKey) {
  const auto& mode = *settings.visualizationMode();
  mode.initUniforms(material);
  ensureUniform(material, point_uniforms::kDistanceFromEgoDistanceSq, -1.0f);
  ensureUniform(material, point_uniforms::kAngularHideWedge, Vec4(1, 0, 1, 0));
  ensureUniform(material, point_uniforms::kEgoForwardXY, Vec2(1, 0));
  ensureUniform(material, point_uniforms::kFocusCategory, -1.0f);

  std::string vertex = kUniformDeclarations;
  vertex += kAttributeDeclarations;
  vertex += mode.glslFunctionGetColor(frameKey, material);
  vertex += kHelpers;
  vertex += appendAfterFirst(source.vertex, kPointSizeStatement, colourDecision());
  source.vertex = std::move(vertex);
  source.fragment =
      "varying vec4 vPointColor;\n" + appendAfterFirst(source.fragment, kBuiltInFragmentColor, kFragmentOverride);
}

std::string PointsBasedPointCloudVisualizer::customProgramCacheKey(const SettingsByLayerId& settingsByLayerId,
                                                                   const ostrel_common::LidarFrameKey& frameKey) {
  const auto it = settingsByLayerId.find(frameKey.key);
  if (it == settingsByLayerId.end()) return "disposed-" + frameKey.key;
  const auto& settings = it->second;
  const auto& mode = *settings.visualizationMode();
  std::string key = std::to_string(static_cast<int>(mode.modeName())) + "-" +
                    std::to_string(mode.shaderSourceCacheKey(frameKey));
  for (const double component : settings.selectedFrameColorOverrideAsVec4()) key += platform::doubleToText(component);
  return key;
}

}  // namespace annotation_editor

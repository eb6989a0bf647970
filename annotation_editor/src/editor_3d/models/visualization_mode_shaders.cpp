// Colouring snippets of the point modes: each defines `vec4 getColor(float value)`, which the
// point vertex shader calls with the point's parameter byte. The shader around it declares the
// uniforms frameIndexInSequence and focusCategory and the attributes category, instanceId,
// attrExtraInfo and customParam; a point whose alpha is below 0.009 is discarded.
#include <cstdio>
#include <map>
#include <mutex>

#include "annotation_editor/src/editor_3d/models/visualization_mode.h"
#include "platform/number_text.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

namespace {

using platform::scene3d::ShaderMaterial;
using platform::scene3d::stableHash;

std::string fixed(double v, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
  return buffer;
}

std::string rgbFixed(const RendererColor& c, int digits) {
  return fixed(c.r, digits) + ", " + fixed(c.g, digits) + ", " + fixed(c.b, digits);
}

std::string neutralSnippet(const RendererColor& c) {
  return "vec4 getColor(float value) {\n  return vec4(" + rgbFixed(c, 2) + ", 1.0);\n}\n";
}

std::string paletteText(const CategoryColors& colors) {
  std::string text;
  for (const auto& [id, color] : colors) text += std::to_string(id) + std::to_string(colorHex24(color));
  return text;
}

// Process-wide snippets by mode name and cache key; entries stay for the process.
std::string cachedSnippet(VisualizationModeName name, std::uint64_t key, const std::function<std::string()>& build) {
  static std::mutex mutex;
  static std::map<VisualizationModeName, std::map<std::uint64_t, std::string>> cache;
  {
    std::lock_guard lock(mutex);
    const auto& byKey = cache[name];
    if (const auto it = byKey.find(key); it != byKey.end()) return it->second;
  }
  std::string text = build();
  std::lock_guard lock(mutex);
  return cache[name].emplace(key, std::move(text)).first->second;
}

// The snippet a neutral mode of the fallback grey produces (and caches).
std::string fallbackNeutralSnippet(ShaderMaterial& material) {
  return NeutralVisualizationMode(VisualizationMode::fallbackColor()).glslFunctionGetColor({}, material);
}

constexpr const char* kViridis = R"(vec3 ostrelViridisRamp(float t) {
  float x = clamp(t, 0.0, 1.0);
  const vec3 c0 = vec3(0.2777273272234177, 0.005407344544966578, 0.3340998053353061);
  const vec3 c1 = vec3(0.1050930431085774, 1.404613529898575, 1.384590162594685);
  const vec3 c2 = vec3(-0.3308618287255563, 0.214847559468213, 0.09509516302823659);
  const vec3 c3 = vec3(-4.634230498983486, -5.799100973351585, -19.33244095627987);
  const vec3 c4 = vec3(6.228269936347081, 14.17993336680509, 56.69055260068105);
  const vec3 c5 = vec3(4.776384997670288, -13.74514537774601, -65.35303263337234);
  const vec3 c6 = vec3(-5.435455855934631, 4.645852612178535, 26.3124352495832);
  return clamp(c0 + x * (c1 + x * (c2 + x * (c3 + x * (c4 + x * (c5 + x * c6))))), 0.0, 1.0);
}
)";

constexpr const char* kHslHelpers = R"(float %1$sue2rgb(float f1, float f2, float hue) {
  if (hue < 0.0) hue += 1.0;
  else if (hue > 1.0) hue -= 1.0;
  float res;
  if ((6.0 * hue) < 1.0) res = f1 + (f2 - f1) * 6.0 * hue;
  else if ((2.0 * hue) < 1.0) res = f2;
  else if ((3.0 * hue) < 2.0) res = f1 + (f2 - f1) * ((2.0 / 3.0) - hue) * 6.0;
  else res = f1;
  return res;
}
vec4 %2$s(float h, float s, float l) {
  if (s == 0.0) return vec4(l, l, l, 1.0);
  float f2;
  if (l < 0.5) f2 = l * (1.0 + s);
  else f2 = l + s - s * l;
  float f1 = 2.0 * l - f2;
  return vec4(%1$sue2rgb(f1, f2, h + (1.0 / 3.0)), %1$sue2rgb(f1, f2, h), %1$sue2rgb(f1, f2, h - (1.0 / 3.0)), 1.0);
}
)";

std::string hslHelpers(const std::string& huePrefix, const std::string& hslName) {
  char buffer[2048];
  std::snprintf(buffer, sizeof buffer, kHslHelpers, huePrefix.c_str(), hslName.c_str());
  return buffer;
}

}  // namespace

std::string VisualizationMode::glslFunctionGetColor(const ostrel_common::LidarFrameKey& frameKey, ShaderMaterial& material) const {
  return cachedSnippet(modeName(), shaderSourceCacheKey(frameKey),
                       [&] { return buildGetColorSnippet(frameKey, material); });
}

void VisualizationMode::initUniforms(ShaderMaterial&) const {}

void VisualizationMode::changeColors(platform::scene3d::Drawable& object,
                                     const std::optional<std::vector<std::uint8_t>>& parametersArray) const {
  if (!parametersArray || !object.geometry) return;
  auto attribute = object.geometry->attribute("customParam");
  auto* bytes = attribute ? std::get_if<std::vector<std::uint8_t>>(&attribute->storage()) : nullptr;
  if (bytes && parametersArray->size() < bytes->size()) {
    std::copy(parametersArray->begin(), parametersArray->end(), bytes->begin());
    attribute->markNeedsUpdate();
    return;
  }
  const auto version = attribute ? attribute->version() : 0;
  auto replaced = std::make_shared<platform::scene3d::BufferAttribute>(*parametersArray, 1, false);
  // The new array continues the old one's versions so the renderer uploads it.
  for (std::uint64_t v = 0; v <= version; ++v) replaced->markNeedsUpdate();
  object.geometry->setAttribute("customParam", replaced);
}

std::uint64_t NeutralVisualizationMode::shaderSourceCacheKey(const ostrel_common::LidarFrameKey&) const {
  return colorHex24(color);
}
std::string NeutralVisualizationMode::buildGetColorSnippet(const ostrel_common::LidarFrameKey&, ShaderMaterial&) const {
  return neutralSnippet(color);
}

std::uint64_t RecordedRgbVisualizationMode::shaderSourceCacheKey(const ostrel_common::LidarFrameKey&) const { return 1; }
std::string RecordedRgbVisualizationMode::buildGetColorSnippet(const ostrel_common::LidarFrameKey&, ShaderMaterial&) const {
  const auto c = fallbackColor();
  return "attribute vec3 recordedRgb;\nuniform float recordedRgbAvailable;\nvec4 getColor(float value) {\n"
         "  if (recordedRgbAvailable < 0.5) return vec4(" +
         platform::doubleToText(c.r) + ", " + platform::doubleToText(c.g) + ", " + platform::doubleToText(c.b) +
         ", 1.0);\n  return vec4(recordedRgb, 1.0);\n}\n";
}

template <VisualizationModeName Name, int Order>
void BoundsVisualizationMode<Name, Order>::initUniforms(ShaderMaterial& material) const {
  material.uniforms[boundsUniformName()] =
      platform::scene3d::Vec2(static_cast<float>(lowerBound), static_cast<float>(upperBound));
}

template <VisualizationModeName Name, int Order>
void BoundsVisualizationMode<Name, Order>::changeColors(platform::scene3d::Drawable& object,
                                                        const std::optional<std::vector<std::uint8_t>>& parametersArray) const {
  VisualizationMode::changeColors(object, parametersArray);
  if (auto* material = dynamic_cast<ShaderMaterial*>(object.material.get())) initUniforms(*material);
}

template <VisualizationModeName Name, int Order>
std::string BoundsVisualizationMode<Name, Order>::buildGetColorSnippet(const ostrel_common::LidarFrameKey&,
                                                                       ShaderMaterial&) const {
  const std::string bounds = boundsUniformName();
  const std::string value = Name == VisualizationModeName::height ? "position.z" : "length(position)";
  return "uniform vec2 " + bounds + ";\n" + kViridis + "vec4 getColor(float value) {\n  float span = max(" + bounds +
         ".y - " + bounds + ".x, 0.0001);\n  float t = (" + value + " - " + bounds + ".x) / span;\n" +
         "  return vec4(ostrelViridisRamp(t), 1.0);\n}\n";
}

template class BoundsVisualizationMode<VisualizationModeName::height, 6>;
template class BoundsVisualizationMode<VisualizationModeName::range, 7>;

std::uint64_t LabelVisualizationMode::shaderSourceCacheKey(const ostrel_common::LidarFrameKey&) const {
  return stableHash(paletteText(categoryColors));
}
std::string LabelVisualizationMode::buildGetColorSnippet(const ostrel_common::LidarFrameKey&, ShaderMaterial& material) const {
  if (categoryColors.empty()) return fallbackNeutralSnippet(material);
  std::string text = "vec4 getColor(float value) {\n  int category = int(value);\n  switch (category) {\n";
  for (const auto& [id, color] : categoryColors) {
    text += "    case " + std::to_string(id) + ": return vec4(" + rgbFixed(color, 2) + ", 1.0);\n";
  }
  return text + "  }\n  return vec4(" + rgbFixed(fallbackColor(), 2) + ", 1.0);\n}\n";
}

std::uint64_t PanopticVisualizationMode::shaderSourceCacheKey(const ostrel_common::LidarFrameKey&) const {
  return stableHash(std::to_string(stableHash(paletteText(categoryColors))) + "|true");
}
void PanopticVisualizationMode::initUniforms(ShaderMaterial& material) const {
  if (!material.uniforms.contains("focusCategory")) material.uniforms["focusCategory"] = -1.0f;
}
std::string PanopticVisualizationMode::buildGetColorSnippet(const ostrel_common::LidarFrameKey&, ShaderMaterial& material) const {
  if (categoryColors.empty()) return fallbackNeutralSnippet(material);
  std::string text = hslHelpers("panopticH", "panopticHsl2rgb");
  text += "vec4 getColor(float value) {\n  int cat = int(category);\n  int inst = int(instanceId);\n"
          "  if (focusCategory >= 0.0 && cat != int(focusCategory)) return vec4(0.42, 0.43, 0.46, 1.0);\n"
          "  if (inst == 0) {\n    switch (cat) {\n";
  for (const auto& [id, color] : categoryColors) {
    text += "      case " + std::to_string(id) + ": return vec4(" + rgbFixed(color, 3) + ", 1.0);\n";
  }
  text += "    }\n    return vec4(" + rgbFixed(fallbackColor(), 3) + ", 1.0);\n  }\n"
          "  float hue = fract(float(inst) * 0.618033988749895);\n  return panopticHsl2rgb(hue, 0.75, 0.55);\n}\n";
  return text;
}

std::uint64_t LidarIntensityVisualizationMode::shaderSourceCacheKey(const ostrel_common::LidarFrameKey&) const {
  return stableHash(shaderKeyText());
}
std::string LidarIntensityVisualizationMode::buildGetColorSnippet(const ostrel_common::LidarFrameKey&,
                                                                  ShaderMaterial& material) const {
  if (ranges.empty()) return fallbackNeutralSnippet(material);
  std::string text =
      "vec4 getColor(float value) {\n  float lowerBound = 0.0;\n  float delta = 0.0;\n"
      "  vec4 lowerColor = vec4(0.0);\n  vec4 upperColor = vec4(0.0);\n";
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const auto& r = ranges[i];
    text += std::string(i == 0 ? "  if" : "  else if") + " (value >= " + fixed(r.minIntensity, 2) +
            " && value <= " + fixed(r.maxIntensity, 2) + ") {\n    lowerBound = " + fixed(r.minIntensity, 2) +
            ";\n    delta = " + fixed(r.intensitySpan, 2) + ";\n    lowerColor = vec4(" + rgbFixed(r.minColor, 2) +
            ", 1.0);\n    upperColor = vec4(" + rgbFixed(r.maxColor, 2) + ", 0.0);\n  }\n";
  }
  return text +
         "  bool pointInRange = delta > 0.0001;\n  float alpha = pointInRange ? (value - lowerBound) / delta : 0.0;\n"
         "  return vec4((1.0 - alpha) * lowerColor.rgb + alpha * upperColor.rgb, pointInRange ? 1.0 : 0.0);\n}\n";
}

std::uint64_t RainbowVisualizationMode::shaderSourceCacheKey(const ostrel_common::LidarFrameKey&) const {
  return stableHash(uniqueKeyForShaders);
}
std::string RainbowVisualizationMode::buildGetColorSnippet(const ostrel_common::LidarFrameKey&, ShaderMaterial&) const {
  std::string text = hslHelpers("h", "hsl2rgb");
  text += "float getHueForFrame() {\n  switch (int(frameIndexInSequence)) {\n";
  for (std::int64_t p = 0; p < hue0to360ByIndex.count(); ++p) {
    const double hue = hue0to360ByIndex.getAtFrameIndex(frameRange.start() + p).value_or(0);
    text += "    case " + std::to_string(p) + ": return " + fixed(hue / 360, 4) + ";\n";
  }
  text += "  }\n  return 0.0;\n}\nfloat getLightnessForIntensity(float intensity) {\n  float lowerBound = 0.0;\n"
          "  float delta = 0.0;\n  float lowerLightness = 0.0;\n  float upperLightness = 0.0;\n  float lightnessDelta = 0.0;\n";
  for (std::size_t i = 0; i < intensityRanges.size(); ++i) {
    const auto& r = intensityRanges[i];
    text += std::string(i == 0 ? "  if" : "  else if") + " (intensity >= " + fixed(r.minIntensity, 2) +
            " && intensity <= " + fixed(r.maxIntensity, 2) + ") {\n    lowerBound = " + fixed(r.minIntensity, 2) +
            ";\n    delta = " + fixed(r.intensitySpan, 2) + ";\n    lowerLightness = " + fixed(r.minLightnessFraction, 2) +
            ";\n    upperLightness = " + fixed(r.maxLightnessFraction, 2) + ";\n    lightnessDelta = " +
            fixed(r.lightnessSpan, 2) + ";\n  }\n";
  }
  text += "  if (delta > 0.0001) return lowerLightness + (intensity - lowerBound) / delta * lightnessDelta;\n"
          "  return 0.0;\n}\nvec4 getColor(float value) {\n  float hue = getHueForFrame();\n"
          "  float lightness = getLightnessForIntensity(value);\n"
          "  if (lightness > 0.0001) return hsl2rgb(hue, 1.0, lightness);\n  return vec4(0.0);\n}\n";
  return text;
}

std::uint64_t ImageProjectionVisualizationMode::shaderSourceCacheKey(const ostrel_common::LidarFrameKey& frameKey) const {
  return stableHash(frameKey.key + "|" + std::to_string(frameKey.index) + "|" + (preferSharpestCamera ? "1" : "0") + "|" +
                    std::to_string(cameraCountFor(frameKey)) + "|" + platform::doubleToText(kMinDepth) + "|" +
                    platform::doubleToText(kMaxDepth));
}

std::string ImageProjectionVisualizationMode::buildGetColorSnippet(const ostrel_common::LidarFrameKey&,
                                                                   ShaderMaterial& material) const {
  // The bound cameras: three floats a camera in "cam_direction_forward".
  std::size_t n = 0;
  if (const auto it = material.uniforms.find("cam_direction_forward"); it != material.uniforms.end()) {
    if (const auto* values = std::get_if<std::vector<float>>(&it->second)) n = values->size() / 3;
  }
  if (n == 0) return "vec4 getColor(float value) { return vec4(0.0); }";
  const std::string N = std::to_string(n);
  std::string text = "uniform int in_calibration_camera_index;\n";
  for (const char* decl : {"vec3 cam_direction_forward", "vec4 cam_extrinsic_heading", "vec3 cam_extrinsic_position",
                           "float cam_intrinsic_cx", "float cam_intrinsic_cy", "float cam_intrinsic_fx",
                           "float cam_intrinsic_fy", "float cam_ds_xi", "float cam_ds_alpha", "float cam_is_doublesphere",
                           "sampler2D cam_texture", "vec2 cam_texture_size", "float cam_texture_needs_flip_y"}) {
    text += std::string("uniform ") + decl + "[" + N + "];\n";
  }
  text += R"(vec3 rotateByQuaternion(vec3 v, vec4 q) {
  vec3 t = 2.0 * cross(q.xyz, v);
  return v + q.w * t + cross(q.xyz, t);
}
vec3 getCamUvzInPixels(vec3 point, int index) {
  vec3 p = rotateByQuaternion(point - cam_extrinsic_position[index], cam_extrinsic_heading[index]);
  float x = p.x;
  float y = p.y;
  float z = p.z;
  float fx = cam_intrinsic_fx[index];
  float fy = cam_intrinsic_fy[index];
  float cx = cam_intrinsic_cx[index];
  float cy = cam_intrinsic_cy[index];
  if (cam_is_doublesphere[index] > 0.5) {
    if (z <= 0.01) return vec3(-1.0);
    float xi = cam_ds_xi[index];
    float alpha = cam_ds_alpha[index];
    float d1 = sqrt(x * x + y * y + z * z);
    float k = xi * d1 + z;
    float d2 = sqrt(x * x + y * y + k * k);
    float denom = alpha * d2 + (1.0 - alpha) * k;
    if (denom <= 0.01) return vec3(-1.0);
    return vec3(fx * x / denom + cx, fy * y / denom + cy, d1);
  }
  return vec3(fx * x / z + cx, fy * y / z + cy, z);
}
vec4 getTextureColor(int index, vec2 uv) {
  vec4 color = vec4(0.0);
)";
  for (std::size_t j = 0; j < n; ++j) {
    text += "  if (index == " + std::to_string(j) + ") color = texture2D(cam_texture[" + std::to_string(j) + "], uv);\n";
  }
  for (std::size_t j = 0; j < n; ++j) {
    text += "  if (index == " + std::to_string(j) + " && cam_texture_needs_flip_y[" + std::to_string(j) +
            "] < 0.5) color.rgb = pow(color.rgb, vec3(1.0 / 2.2));\n";
  }
  text += "  return color;\n}\nvec4 getBestColor(vec3 point) {\n  float best = 1e10;\n  int bestIndex = -1;\n  vec2 bestUv = vec2(0.0);\n"
          "  for (int i = 0; i < " + N + "; i++) {\n"
          "    if (in_calibration_camera_index != -1 && i != in_calibration_camera_index) continue;\n"
          "    vec3 uvz = getCamUvzInPixels(point, i);\n    vec2 uv = uvz.xy / cam_texture_size[i];\n"
          "    if (cam_texture_needs_flip_y[i] > 0.5) uv.y = 1.0 - uv.y;\n";
  text += preferSharpestCamera ? "    float rank = -cam_intrinsic_fx[i];\n"
                               : "    float rank = length(uvz.xy - vec2(cam_intrinsic_cx[i], cam_intrinsic_cy[i]));\n";
  text += "    if (rank < best && uvz.z >= " + fixed(kMinDepth, 5) + " && uvz.z <= " + fixed(kMaxDepth, 5) +
          " && uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0) {\n"
          "      best = rank;\n      bestIndex = i;\n      bestUv = uv;\n    }\n  }\n"
          "  return getTextureColor(bestIndex, bestUv);\n}\nvec4 getColor(float value) {\n  return getBestColor(position);\n}\n";
  return text;
}

}  // namespace annotation_editor

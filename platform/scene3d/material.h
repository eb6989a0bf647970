#pragma once
// Materials: how an object's fragments are coloured. Built-in unlit materials for meshes, lines
// and points, and shader materials with their own GLSL, uniforms, defines and a compile hook that
// injects snippets. Every material names the compiled program it needs by a cache key: equal keys
// share one program.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/scene3d/math.h"

namespace platform::scene3d {

enum class Side { Front, Back, Double };

// OpenGL's stencil comparison and operation codes, as materials store them.
inline constexpr unsigned kNotEqualStencilFunc = 517;
inline constexpr unsigned kAlwaysStencilFunc = 519;
inline constexpr unsigned kKeepStencilOp = 7680;
inline constexpr unsigned kReplaceStencilOp = 7681;

using UniformValue = std::variant<float, int, Vec2, Vec3, Vec4, Eigen::Matrix4f, std::vector<float>, std::vector<Vec4>>;

struct ShaderSource {
  std::string vertex;
  std::string fragment;
};

// `source` with `snippet` on its own line right after the first line that contains `marker`.
// Throws std::invalid_argument when the marker is missing, so a renamed marker fails loudly.
std::string injectAfter(std::string_view source, std::string_view marker, std::string_view snippet);
// Stable 64-bit FNV-1a of a text, for program cache keys.
std::uint64_t stableHash(std::string_view text);

class Material {
 public:
  virtual ~Material() = default;
  Side side = Side::Front;
  bool transparent = false;
  float opacity = 1;
  bool depthTest = true;
  bool depthWrite = true;
  bool visible = true;
  bool wireframe = false;
  bool vertexColors = false;
  Vec3 color = Vec3::Ones();
  // Off: the fragments still test and write depth and stencil, but leave the colour alone.
  bool colorWrite = true;
  // Lines only; drawn as wide as the GL implementation allows (1 on strict core contexts).
  float lineWidth = 1;
  // The stencil test runs for this material only while `stencilWrite` is on.
  bool stencilWrite = false;
  int stencilRef = 0;
  unsigned stencilFunc = kAlwaysStencilFunc;
  unsigned stencilFuncMask = 0xFF;
  unsigned stencilWriteMask = 0xFF;
  unsigned stencilFail = kKeepStencilOp;
  unsigned stencilZFail = kKeepStencilOp;
  unsigned stencilZPass = kKeepStencilOp;

  // Raised by whoever changes a parameter that selects another program or GL state.
  std::uint64_t version() const { return version_; }
  void markNeedsUpdate() { ++version_; }

  // Final sources before the renderer's common prefix, defines included as #define lines.
  virtual ShaderSource buildSource(bool points) const = 0;
  // Equal keys mean the same compiled program. The renderer adds its own per-draw flags.
  virtual std::string programCacheKey() const = 0;

 private:
  std::uint64_t version_ = 0;
};

// Unlit colour (times vertex or instance colours when present) for meshes and lines.
class BasicMaterial : public Material {
 public:
  ShaderSource buildSource(bool points) const override;
  std::string programCacheKey() const override { return "basic"; }
};

class PointsMaterial : public Material {
 public:
  float size = 1;  // pixels; with attenuation, pixels at one world unit from the camera
  bool sizeAttenuation = true;
  ShaderSource buildSource(bool points) const override;
  std::string programCacheKey() const override { return sizeAttenuation ? "points-att" : "points"; }
};

class ShaderMaterial : public Material {
 public:
  std::string vertexShader;
  std::string fragmentShader;
  std::map<std::string, std::string> defines;
  std::map<std::string, UniformValue> uniforms;
  // Edits the sources before they are compiled (snippet injection).
  std::function<void(ShaderSource&)> onBeforeCompile;
  // Distinguishes programs whose compile hook produces different sources.
  std::function<std::string()> customProgramCacheKey;

  ShaderSource buildSource(bool points) const override;
  std::string programCacheKey() const override;
};

}  // namespace platform::scene3d

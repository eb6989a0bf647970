#include "platform/scene3d/material.h"

#include <stdexcept>

namespace platform::scene3d {

std::string injectAfter(std::string_view source, std::string_view marker, std::string_view snippet) {
  const auto at = source.find(marker);
  if (at == std::string_view::npos) {
    throw std::invalid_argument("shader marker not found: " + std::string(marker));
  }
  auto lineEnd = source.find('\n', at);
  std::string out;
  out.reserve(source.size() + snippet.size() + 2);
  if (lineEnd == std::string_view::npos) {
    out.append(source).append("\n");
  } else {
    out.append(source.substr(0, lineEnd + 1));
  }
  out.append(snippet).append("\n");
  if (lineEnd != std::string_view::npos) out.append(source.substr(lineEnd + 1));
  return out;
}

std::uint64_t stableHash(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

namespace {

constexpr const char* kBasicVertex = R"(varying vec3 vColor;
void main() {
  vColor = vec3(1.0);
#ifdef USE_COLOR
  vColor *= color;
#endif
#ifdef USE_INSTANCING_COLOR
  vColor *= instanceColor;
#endif
  vec4 mvPosition = vec4(position, 1.0);
#ifdef USE_INSTANCING
  mvPosition = instanceMatrix * mvPosition;
#endif
  mvPosition = modelViewMatrix * mvPosition;
  gl_Position = projectionMatrix * mvPosition;
#ifdef IS_POINTS
  gl_PointSize = size;
#ifdef SIZE_ATTENUATION
  gl_PointSize *= scale / -mvPosition.z;
#endif
#endif
}
)";

constexpr const char* kBasicFragment = R"(uniform vec3 diffuse;
uniform float opacity;
varying vec3 vColor;
void main() {
  gl_FragColor = vec4(diffuse * vColor, opacity);
}
)";

}  // namespace

ShaderSource BasicMaterial::buildSource(bool) const { return {kBasicVertex, kBasicFragment}; }

ShaderSource PointsMaterial::buildSource(bool) const {
  std::string vertex = "uniform float size;\nuniform float scale;\n";
  if (sizeAttenuation) vertex += "#define SIZE_ATTENUATION\n";
  return {vertex + kBasicVertex, kBasicFragment};
}

ShaderSource ShaderMaterial::buildSource(bool) const {
  std::string defineLines;
  for (const auto& [name, value] : defines) defineLines += "#define " + name + " " + value + "\n";
  ShaderSource source{defineLines + vertexShader, defineLines + fragmentShader};
  if (onBeforeCompile) onBeforeCompile(source);
  return source;
}

std::string ShaderMaterial::programCacheKey() const {
  std::string key = "shader:" + std::to_string(stableHash(vertexShader)) + ":" +
                    std::to_string(stableHash(fragmentShader));
  for (const auto& [name, value] : defines) key += ";" + name + "=" + value;
  if (customProgramCacheKey) key += "|" + customProgramCacheKey();
  return key;
}

}  // namespace platform::scene3d

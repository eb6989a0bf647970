#include "annotation_editor/src/lidar/utils/cuboid_path_object_3d.h"

#include <cmath>
#include <numbers>

namespace annotation_editor {

namespace s3d = platform::scene3d;

namespace {

constexpr const char* kDashedVertex = R"(in float lineDistance;
varying float vLineDistance;
varying vec3 vColor;
void main() {
  vColor = vec3(1.0);
#ifdef USE_COLOR
  vColor *= color;
#endif
  vLineDistance = lineDistance;
  gl_Position = projectionMatrix * modelViewMatrix * vec4(position, 1.0);
}
)";

constexpr const char* kDashedFragment = R"(uniform vec3 diffuse;
uniform float opacity;
uniform float dashSize;
uniform float totalSize;
varying float vLineDistance;
varying vec3 vColor;
void main() {
  if (mod(vLineDistance, totalSize) > dashSize) discard;
  gl_FragColor = vec4(diffuse * vColor, opacity);
}
)";

}  // namespace

std::shared_ptr<s3d::ShaderMaterial> makeDashedLineMaterial(float dashSize, float gapSize) {
  auto material = std::make_shared<s3d::ShaderMaterial>();
  material->vertexShader = kDashedVertex;
  material->fragmentShader = kDashedFragment;
  material->vertexColors = true;
  material->uniforms["dashSize"] = dashSize;
  material->uniforms["totalSize"] = dashSize + gapSize;
  return material;
}

bool isDashedLineMaterial(const s3d::Material& material) {
  const auto* shader = dynamic_cast<const s3d::ShaderMaterial*>(&material);
  return shader && shader->uniforms.count("dashSize") != 0;
}

void computeLineSegmentDistances(s3d::LineSegments& lines) {
  const auto position = lines.geometry->attribute("position");
  if (!position) return;
  std::vector<float> distances(static_cast<std::size_t>(position->count()), 0.0f);
  for (int i = 0; i + 1 < position->count(); i += 2) {
    distances[static_cast<std::size_t>(i) + 1] = (position->getXYZ(i + 1) - position->getXYZ(i)).norm();
  }
  lines.geometry->setAttribute("lineDistance", std::make_shared<s3d::BufferAttribute>(std::move(distances), 1));
}

void applyCameraCuboidFrontFaceOpacity(const Object3DList& objects, double opacity) {
  for (const auto& object : objects) {
    const auto it = object->userData.find(kCuboidFrontFaceUserDataKey);
    if (it == object->userData.end()) continue;
    const auto* flag = std::any_cast<bool>(&it->second);
    if (!flag || !*flag) continue;
    if (!(opacity > 0)) {  // also NaN
      object->layers.set(1);
      continue;
    }
    object->layers.enable(0);
    if (auto* mesh = dynamic_cast<s3d::Mesh*>(object.get()); mesh && mesh->material) {
      mesh->material->opacity = static_cast<float>(opacity);
      mesh->material->transparent = true;
    }
  }
}

std::shared_ptr<s3d::BufferGeometry> makeCuboidPathArrowGeometry() {
  constexpr double kRadius = 0.2, kHalfHeight = 0.3;
  const s3d::Vec3 tip = s3d::vec3(kHalfHeight, 0, 0);
  const s3d::Vec3 baseCentre = s3d::vec3(-kHalfHeight, 0, 0);
  std::vector<s3d::Vec3> base;
  for (int k = 0; k < 4; ++k) {
    const double theta = k * std::numbers::pi / 2;
    base.push_back(s3d::vec3(-kHalfHeight, -kRadius * std::sin(theta), kRadius * std::cos(theta)));
  }
  std::vector<float> positions;
  const auto push = [&](const s3d::Vec3& v) { positions.insert(positions.end(), {v.x(), v.y(), v.z()}); };
  for (int k = 0; k < 4; ++k) {
    push(base[static_cast<std::size_t>(k)]);
    push(base[static_cast<std::size_t>((k + 1) % 4)]);
    push(tip);
    push(base[static_cast<std::size_t>((k + 1) % 4)]);
    push(base[static_cast<std::size_t>(k)]);
    push(baseCentre);
  }
  auto geometry = std::make_shared<s3d::BufferGeometry>();
  geometry->setAttribute("position", std::make_shared<s3d::BufferAttribute>(std::move(positions), 3));
  geometry->computeBoundingBox();
  geometry->computeBoundingSphere();
  return geometry;
}

CuboidPathObject3d::CuboidPathObject3d() : arrowGeometry(makeCuboidPathArrowGeometry()) {}

}  // namespace annotation_editor

#include "platform/scene3d/objects.h"

#include <algorithm>
#include <cmath>

#include "platform/scene3d/raycaster.h"

namespace platform::scene3d {

namespace {

bool withinRange(const Raycaster& raycaster, float distance) {
  return distance >= raycaster.near && distance <= raycaster.far;
}

float worldDistance(const Raycaster& raycaster, const Vec3& worldPoint) {
  return static_cast<float>((worldPoint.cast<double>() - raycaster.ray.origin.cast<double>()).norm());
}

float localThreshold(float threshold, const Vec3& scale) {
  return threshold / ((scale.x() + scale.y() + scale.z()) / 3);
}

}  // namespace

void Mesh::raycast(const Raycaster& raycaster, std::vector<Intersection>& out) const {
  raycastWith(raycaster, matrixWorld, -1, out);
}

void Mesh::raycastWith(const Raycaster& raycaster, const Mat4& world, int instanceId,
                       std::vector<Intersection>& out) const {
  if (!geometry || !material) return;
  const auto position = geometry->attribute("position");
  if (!position) return;
  if (!geometry->boundingBox()) geometry->computeBoundingBox();
  const Ray local = raycaster.ray.transformed(world.inverse());
  if (!local.intersectsBox(*geometry->boundingBox())) return;

  const auto& index = geometry->index();
  const int total = index ? index->count() : position->count();
  const int start = std::max(0, geometry->drawStart);
  const int end = geometry->drawCount < 0 ? total : std::min(total, start + geometry->drawCount);
  const auto vertexAt = [&](int i) { return index ? static_cast<int>(index->get(i, 0)) : i; };
  for (int i = start; i + 2 < end; i += 3) {
    const Vec3 a = position->getXYZ(vertexAt(i));
    const Vec3 b = position->getXYZ(vertexAt(i + 1));
    const Vec3 c = position->getXYZ(vertexAt(i + 2));
    std::optional<Vec3> hit;
    switch (material->side) {
      case Side::Front: hit = local.intersectTriangle(a, b, c, true); break;
      case Side::Back: hit = local.intersectTriangle(c, b, a, true); break;
      case Side::Double: hit = local.intersectTriangle(a, b, c, false); break;
    }
    if (!hit) continue;
    const Vec3 worldPoint = applyMatrix4(*hit, world);
    const float distance = worldDistance(raycaster, worldPoint);
    if (!withinRange(raycaster, distance)) continue;
    out.push_back({distance, worldPoint, this, vertexAt(i), instanceId, 0});
  }
}

InstancedMesh::InstancedMesh(std::shared_ptr<BufferGeometry> geometry, std::shared_ptr<Material> material, int count)
    : Mesh(std::move(geometry), std::move(material)), count_(count) {
  std::vector<float> matrices(static_cast<std::size_t>(count) * 16, 0.0f);
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < 4; ++k) matrices[static_cast<std::size_t>(i) * 16 + k * 5] = 1;
  }
  instanceMatrix_ = std::make_shared<BufferAttribute>(std::move(matrices), 16);
}

void InstancedMesh::setCount(int count) { count_ = std::clamp(count, 0, capacity()); }

void InstancedMesh::setMatrixAt(int i, const Mat4& m) {
  auto& values = std::get<std::vector<float>>(instanceMatrix_->storage());
  const Eigen::Matrix4f f = m.cast<float>();
  std::copy(f.data(), f.data() + 16, values.begin() + static_cast<std::ptrdiff_t>(i) * 16);
}

Mat4 InstancedMesh::getMatrixAt(int i) const {
  const auto& values = std::get<std::vector<float>>(instanceMatrix_->storage());
  return Eigen::Map<const Eigen::Matrix4f>(values.data() + static_cast<std::ptrdiff_t>(i) * 16).cast<double>();
}

void InstancedMesh::setColorAt(int i, const Vec3& rgb) {
  if (!instanceColor_) {
    instanceColor_ = std::make_shared<BufferAttribute>(std::vector<float>(static_cast<std::size_t>(capacity()) * 3, 1.0f), 3);
  }
  for (int c = 0; c < 3; ++c) instanceColor_->set(i, c, rgb[c]);
}

void InstancedMesh::raycast(const Raycaster& raycaster, std::vector<Intersection>& out) const {
  for (int i = 0; i < count_; ++i) raycastWith(raycaster, Mat4(matrixWorld * getMatrixAt(i)), i, out);
}

void Points::raycast(const Raycaster& raycaster, std::vector<Intersection>& out) const {
  if (!geometry) return;
  const auto position = geometry->attribute("position");
  if (!position) return;
  const Ray local = raycaster.ray.transformed(matrixWorld.inverse());
  const float threshold = localThreshold(raycaster.params.pointsThreshold, scale);
  const float thresholdSq = threshold * threshold;
  const int start = std::max(0, geometry->drawStart);
  const int end = geometry->drawCount < 0 ? position->count() : std::min(position->count(), start + geometry->drawCount);
  for (int i = start; i < end; ++i) {
    const Vec3 p = position->getXYZ(i);
    const float distSq = local.distanceSqToPoint(p);
    if (!(distSq < thresholdSq)) continue;
    const Vec3 worldPoint = applyMatrix4(local.closestPointToPoint(p), matrixWorld);
    const float distance = worldDistance(raycaster, worldPoint);
    if (!withinRange(raycaster, distance)) continue;
    out.push_back({distance, worldPoint, this, i, -1, std::sqrt(distSq)});
  }
}

void LineSegments::raycast(const Raycaster& raycaster, std::vector<Intersection>& out) const {
  if (!geometry) return;
  const auto position = geometry->attribute("position");
  if (!position) return;
  const Ray local = raycaster.ray.transformed(matrixWorld.inverse());
  const float threshold = localThreshold(raycaster.params.linesThreshold, scale);
  const float thresholdSq = threshold * threshold;
  // Indexed segments take their vertices from the index; the hit's index is the entry's.
  const auto& index = geometry->index();
  const int total = index ? index->count() : position->count();
  const auto vertexAt = [&](int i) { return index ? static_cast<int>(index->get(i, 0)) : i; };
  for (int i = 0; i + 1 < total; i += 2) {
    Vec3 onRay, onSegment;
    const float distSq =
        local.distanceSqToSegment(position->getXYZ(vertexAt(i)), position->getXYZ(vertexAt(i + 1)), &onRay, &onSegment);
    if (!(distSq <= thresholdSq)) continue;
    const float distance = worldDistance(raycaster, applyMatrix4(onRay, matrixWorld));
    if (!withinRange(raycaster, distance)) continue;
    out.push_back({distance, applyMatrix4(onSegment, matrixWorld), this, i, -1, std::sqrt(distSq)});
  }
}

}  // namespace platform::scene3d

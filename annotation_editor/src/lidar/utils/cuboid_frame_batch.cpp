#include "annotation_editor/src/lidar/utils/cuboid_frame_batch.h"

#include <algorithm>

namespace annotation_editor {

namespace s3d = platform::scene3d;

const s3d::Mat4& cuboidTransform(const PointCloudCuboid& cuboid, s3d::Mat4& out) {
  const auto& centre = cuboid.worldPositionCached();
  const Eigen::Matrix3d rotation = cuboid.worldRotationCached().toRotationMatrix();
  out.setIdentity();
  out.block<3, 1>(0, 0) = rotation.col(0) * cuboid.dx();
  out.block<3, 1>(0, 1) = rotation.col(1) * cuboid.dy();
  out.block<3, 1>(0, 2) = rotation.col(2) * cuboid.dz();
  out(0, 3) = centre.x();
  out(1, 3) = centre.y();
  out(2, 3) = centre.z();
  return out;
}

void cuboidCorners(const s3d::Mat4& transform, CuboidCorners& out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto& c = kCuboidUnitCorners[i];
    out[i] = transform.block<3, 3>(0, 0) * Eigen::Vector3d(c[0], c[1], c[2]) + transform.block<3, 1>(0, 3);
  }
}

namespace {

float* writeVec3(float* out, const Eigen::Vector3d& v) {
  out[0] = static_cast<float>(v.x());
  out[1] = static_cast<float>(v.y());
  out[2] = static_cast<float>(v.z());
  return out + 3;
}

std::vector<float>& floats(s3d::BufferAttribute& attribute) {
  return std::get<std::vector<float>>(attribute.storage());
}

}  // namespace

void writeCuboidWireframe(const CuboidCorners& corners, bool offsetFace, float* out) {
  const int s = offsetFace ? 1 : 0;
  for (const auto& edge : kCuboidEdges) {
    out = writeVec3(out, corners[edge[0]]);
    out = writeVec3(out, corners[edge[1]]);
  }
  // The chevron points from the back corners of the top face to the middle of the front's top edge.
  const Eigen::Vector3d heading = (corners[5 + s] + corners[6 + s]) * 0.5;
  out = writeVec3(out, corners[offsetFace ? 5 : 4]);
  out = writeVec3(out, heading);
  out = writeVec3(out, corners[offsetFace ? 4 : 7]);
  writeVec3(out, heading);
}

void writeCuboidFrontFace(const CuboidCorners& corners, bool offsetFace, float* out) {
  const int s = offsetFace ? 1 : 0;
  for (const int corner : {2 + s, 1 + s, 5 + s, 2 + s, 6 + s, 5 + s}) out = writeVec3(out, corners[corner]);
}

void fillColor(float* out, int count, const RendererColor& color) {
  for (int i = 0; i < count; ++i, out += 3) {
    out[0] = static_cast<float>(color.r);
    out[1] = static_cast<float>(color.g);
    out[2] = static_cast<float>(color.b);
  }
}

std::shared_ptr<s3d::BasicMaterial> makeCuboidLineMaterial() {
  auto material = std::make_shared<s3d::BasicMaterial>();
  material->vertexColors = true;
  return material;
}

std::shared_ptr<s3d::BasicMaterial> makeCuboidFaceMaterial() {
  auto material = makeCuboidLineMaterial();
  material->opacity = 0.4f;
  material->transparent = true;
  material->side = s3d::Side::Double;
  material->depthWrite = false;
  return material;
}

std::optional<CuboidRaycastInfo> CuboidInteractionInstancedMesh::cuboidRaycastInfoFromIntersection(
    const s3d::Intersection& intersection) const {
  const int i = intersection.instanceId;
  if (i < 0 || static_cast<std::size_t>(i) >= raycastInfo.size()) return std::nullopt;
  return raycastInfo[static_cast<std::size_t>(i)];
}

std::optional<CuboidRaycastInfo> cuboidRaycastInfoFromIntersection(const s3d::Intersection& intersection) {
  const auto* subject = dynamic_cast<const CuboidInteractionSubject*>(intersection.object);
  if (!subject) return std::nullopt;
  return subject->cuboidRaycastInfoFromIntersection(intersection);
}

std::shared_ptr<const CuboidInteractionSubject> asCuboidInteractionSubject(
    const std::shared_ptr<s3d::Object3D>& object) {
  return std::dynamic_pointer_cast<const CuboidInteractionSubject>(object);
}

CuboidFrameBatch::CuboidFrameBatch(std::shared_ptr<s3d::BufferGeometry> unitBox,
                                   std::shared_ptr<s3d::Material> pickMaterial, bool visible)
    : unitBox_(std::move(unitBox)),
      pickMaterial_(std::move(pickMaterial)),
      wireframeGeometry_(std::make_shared<s3d::BufferGeometry>()),
      frontFaceGeometry_(std::make_shared<s3d::BufferGeometry>()) {
  wireframe_ = std::make_shared<s3d::LineSegments>(wireframeGeometry_, makeCuboidLineMaterial());
  frontFaces_ = std::make_shared<s3d::Mesh>(frontFaceGeometry_, makeCuboidFaceMaterial());
  setVisible(visible);
}

void CuboidFrameBatch::setVisible(bool visible) {
  wireframe_->visible = visible;
  frontFaces_->visible = visible;
}

Object3DList CuboidFrameBatch::allMeshes() const {
  Object3DList meshes{wireframe_, frontFaces_};
  if (pickMesh_) meshes.push_back(pickMesh_);
  return meshes;
}

void CuboidFrameBatch::flushRemovedRaycastObjects(const std::function<void(const Object3DList&)>& callback) {
  if (removedPickMeshes_.empty()) return;
  Object3DList removed;
  removed.swap(removedPickMeshes_);
  callback(removed);
}

std::optional<int> CuboidFrameBatch::indexOf(const QUuid& uid) const {
  const auto it = indexByUid_.find(uid);
  if (it == indexByUid_.end()) return std::nullopt;
  return it->second;
}

void CuboidFrameBatch::setCuboids(CuboidGeometryScratch& scratch, const CuboidColorFunction& color,
                                  const std::vector<PointCloudCuboidRenderInfo>& infos, bool visible) {
  const int n = static_cast<int>(infos.size());
  ensureCapacity(n);
  cuboidUids_.clear();
  indexByUid_.clear();
  for (int i = 0; i < n; ++i) {
    cuboidUids_.push_back(infos[static_cast<std::size_t>(i)].cuboid.objectId());
    indexByUid_[cuboidUids_.back()] = i;
  }
  pickMesh_->clearRaycastInfo();
  for (int i = 0; i < n; ++i) {
    const auto& info = infos[static_cast<std::size_t>(i)];
    writeCuboidAt(i, scratch, color(info.cuboid), info);
  }
  pickMesh_->setCount(n);
  flagGeometriesDirty();
  setVisible(visible);
}

void CuboidFrameBatch::ensureCapacity(int n) {
  const auto makeAttributes = [](s3d::BufferGeometry& geometry, std::size_t size,
                                 std::shared_ptr<s3d::BufferAttribute>& positions,
                                 std::shared_ptr<s3d::BufferAttribute>& colors) {
    if (positions && floats(*positions).size() == size) return;
    positions = std::make_shared<s3d::BufferAttribute>(std::vector<float>(size, 0.0f), 3);
    colors = std::make_shared<s3d::BufferAttribute>(std::vector<float>(size, 0.0f), 3);
    geometry.setAttribute("position", positions);
    geometry.setAttribute("color", colors);
  };
  const auto count = static_cast<std::size_t>(std::max(n, 0));
  makeAttributes(*wireframeGeometry_, count * kWireframeFloatsPerCuboid, wireframePositions_, wireframeColors_);
  makeAttributes(*frontFaceGeometry_, count * kFaceFloatsPerCuboid, facePositions_, faceColors_);
  ensureRaycastCapacity(n);
}

void CuboidFrameBatch::ensureRaycastCapacity(int n) {
  if (pickMesh_ && pickCapacity_ >= n) return;
  if (pickMesh_) removedPickMeshes_.push_back(pickMesh_);
  // Twice what is needed, within the bounds; a frame with more cuboids than the upper bound gets
  // exactly as many instances, so that every cuboid stays pickable.
  const int capacity = n <= 0 ? kMinPickCapacity
                       : n > kMaxPickCapacity / 2
                           ? std::max(n, kMaxPickCapacity)
                           : std::clamp(2 * n, kMinPickCapacity, kMaxPickCapacity);
  pickMesh_ = std::make_shared<CuboidInteractionInstancedMesh>(unitBox_, pickMaterial_, capacity);
  pickMesh_->visible = false;
  pickMesh_->setCount(n);
  pickCapacity_ = capacity;
}

void CuboidFrameBatch::writeCuboidAt(int i, CuboidGeometryScratch& scratch, const RendererColor& color,
                                     const PointCloudCuboidRenderInfo& info) {
  cuboidTransform(info.cuboid, scratch.matrix);
  cuboidCorners(scratch.matrix, scratch.corners);
  const auto wireStart = static_cast<std::size_t>(i) * kWireframeFloatsPerCuboid;
  const auto faceStart = static_cast<std::size_t>(i) * kFaceFloatsPerCuboid;
  writeCuboidWireframe(scratch.corners, info.cuboid.offsetFace(), floats(*wireframePositions_).data() + wireStart);
  writeCuboidFrontFace(scratch.corners, info.cuboid.offsetFace(), floats(*facePositions_).data() + faceStart);
  fillColor(floats(*wireframeColors_).data() + wireStart, kWireframeVerticesPerCuboid, color);
  fillColor(floats(*faceColors_).data() + faceStart, kFaceVerticesPerCuboid, color);
  if (info.raycastInfo && pickMesh_) {
    pickMesh_->setMatrixAt(i, scratch.matrix);
    auto& infos = pickMesh_->raycastInfo;
    if (infos.size() <= static_cast<std::size_t>(i)) infos.resize(static_cast<std::size_t>(i) + 1);
    infos[static_cast<std::size_t>(i)] = info.raycastInfo;
  }
}

void CuboidFrameBatch::flagGeometriesDirty() {
  for (auto* attribute : {wireframePositions_.get(), wireframeColors_.get(), facePositions_.get(), faceColors_.get()}) {
    attribute->markNeedsUpdate();
  }
  // The sphere is fitted around the bounding box, which it recomputes first.
  wireframeGeometry_->computeBoundingSphere();
  frontFaceGeometry_->computeBoundingSphere();
  pickMesh_->instanceMatrix()->markNeedsUpdate();
}

}  // namespace annotation_editor

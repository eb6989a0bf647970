#pragma once
// All cuboids of one frame as three scene objects: one line-segments object with every wireframe
// (twelve edges plus a heading chevron on the top face), one translucent mesh with every front
// face, and one invisible instanced unit box per cuboid that only pointer rays see. The batch
// keeps its cuboids' order so that a hit instance maps back to its cuboid.
#include <QHash>
#include <QUuid>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"
#include "annotation_editor/src/lidar/editor_3d_content_interactions_cubit.h"
#include "ostrel_common/models/point_cloud_cuboid/lidar_frame_cuboid_data.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

using ostrel_common::CuboidRaycastInfo;
using ostrel_common::PointCloudCuboid;
using ostrel_common::PointCloudCuboidRenderInfo;

// Corners of the unit box, in the order every cuboid drawing and pick object uses.
inline constexpr std::array<std::array<float, 3>, 8> kCuboidUnitCorners = {{
    {-0.5f, -0.5f, -0.5f},
    {0.5f, -0.5f, -0.5f},
    {0.5f, 0.5f, -0.5f},
    {-0.5f, 0.5f, -0.5f},
    {-0.5f, -0.5f, 0.5f},
    {0.5f, -0.5f, 0.5f},
    {0.5f, 0.5f, 0.5f},
    {-0.5f, 0.5f, 0.5f},
}};

// The twelve edges as corner pairs: bottom ring, top ring, then the uprights.
inline constexpr std::array<std::array<int, 2>, 12> kCuboidEdges = {{
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7},
}};

// 14 segments (12 edges, 2 heading strokes) of 2 vertices, and 2 triangles, of 3 floats each.
inline constexpr int kWireframeVerticesPerCuboid = 28;
inline constexpr int kFaceVerticesPerCuboid = 6;
inline constexpr int kWireframeFloatsPerCuboid = kWireframeVerticesPerCuboid * 3;
inline constexpr int kFaceFloatsPerCuboid = kFaceVerticesPerCuboid * 3;

// Pick meshes are made with room to spare, between these bounds.
inline constexpr int kMinPickCapacity = 8;
inline constexpr int kMaxPickCapacity = 1048576;

using CuboidCorners = std::array<Eigen::Vector3d, 8>;

struct UuidHash {
  std::size_t operator()(const QUuid& uid) const { return qHash(uid); }
};
using CuboidColorFunction = std::function<RendererColor(const PointCloudCuboid&)>;

// Reused for every cuboid written, so that filling a batch allocates nothing per cuboid.
struct CuboidGeometryScratch {
  CuboidCorners corners;
  platform::scene3d::Mat4 matrix = platform::scene3d::Mat4::Identity();
};

// The unit box turned by the cuboid's world rotation, stretched by its size and moved to its
// world centre.
const platform::scene3d::Mat4& cuboidTransform(const PointCloudCuboid& cuboid, platform::scene3d::Mat4& out);
// The transformed unit-box corners, in corner order.
void cuboidCorners(const platform::scene3d::Mat4& transform, CuboidCorners& out);
// Writes a cuboid's 28 wireframe vertices (edges, then the heading chevron towards the front's
// top edge) or its 6 front-face vertices from `out` on; the front is +x, or +y with `offsetFace`.
void writeCuboidWireframe(const CuboidCorners& corners, bool offsetFace, float* out);
void writeCuboidFrontFace(const CuboidCorners& corners, bool offsetFace, float* out);
// Vertex-coloured wireframes; translucent (0.4), double-sided front faces that write no depth.
std::shared_ptr<platform::scene3d::BasicMaterial> makeCuboidLineMaterial();
std::shared_ptr<platform::scene3d::BasicMaterial> makeCuboidFaceMaterial();
// Writes `count` copies of the colour.
void fillColor(float* out, int count, const RendererColor& color);

// A scene object that stands for cuboids under the pointer.
class CuboidInteractionSubject : public InteractionSubject3d {
 public:
  virtual std::optional<CuboidRaycastInfo> cuboidRaycastInfoFromIntersection(
      const platform::scene3d::Intersection& intersection) const = 0;
};

// Invisible unit boxes, one instance per cuboid, each carrying the cuboid's pick identity.
class CuboidInteractionInstancedMesh : public platform::scene3d::InstancedMesh, public CuboidInteractionSubject {
 public:
  using InstancedMesh::InstancedMesh;
  std::vector<std::optional<CuboidRaycastInfo>> raycastInfo;
  void clearRaycastInfo() { raycastInfo.clear(); }
  std::optional<CuboidRaycastInfo> cuboidRaycastInfoFromIntersection(
      const platform::scene3d::Intersection& intersection) const override;
};

// One cuboid's invisible pick box, transformed like the cuboid.
class CuboidInteractionObject3d : public platform::scene3d::Mesh, public CuboidInteractionSubject {
 public:
  CuboidInteractionObject3d(std::shared_ptr<platform::scene3d::BufferGeometry> unitBox,
                            std::shared_ptr<platform::scene3d::Material> material, CuboidRaycastInfo info)
      : Mesh(std::move(unitBox), std::move(material)), info(std::move(info)) {}
  CuboidRaycastInfo info;
  std::optional<CuboidRaycastInfo> cuboidRaycastInfoFromIntersection(
      const platform::scene3d::Intersection&) const override {
    return info;
  }
};

// The cuboid a ray hit stands for; none for objects that stand for no cuboid.
std::optional<CuboidRaycastInfo> cuboidRaycastInfoFromIntersection(const platform::scene3d::Intersection& intersection);
// The object as a cuboid pick subject, or null.
std::shared_ptr<const CuboidInteractionSubject> asCuboidInteractionSubject(
    const std::shared_ptr<platform::scene3d::Object3D>& object);

class CuboidFrameBatch {
 public:
  // The unit box and the pick material are shared by all batches of a manager.
  CuboidFrameBatch(std::shared_ptr<platform::scene3d::BufferGeometry> unitBox,
                   std::shared_ptr<platform::scene3d::Material> pickMaterial, bool visible);

  // Replaces the content with these cuboids, in order. Vertex arrays are replaced only when the
  // number of cuboids changes, the pick mesh only when it outgrows its capacity.
  void setCuboids(CuboidGeometryScratch& scratch, const CuboidColorFunction& color,
                  const std::vector<PointCloudCuboidRenderInfo>& infos, bool visible);
  // The pick mesh stays invisible either way.
  void setVisible(bool visible);
  // Wireframe, front faces, then the pick mesh when there is one.
  Object3DList allMeshes() const;
  // Hands over the pick meshes replaced by larger ones, once, when there are any.
  void flushRemovedRaycastObjects(const std::function<void(const Object3DList&)>& callback);

  const std::shared_ptr<platform::scene3d::LineSegments>& wireframe() const { return wireframe_; }
  const std::shared_ptr<platform::scene3d::Mesh>& frontFaces() const { return frontFaces_; }
  const std::shared_ptr<CuboidInteractionInstancedMesh>& pickMesh() const { return pickMesh_; }
  int pickCapacity() const { return pickCapacity_; }
  const std::vector<QUuid>& cuboidUids() const { return cuboidUids_; }
  std::optional<int> indexOf(const QUuid& uid) const;

 private:
  void ensureCapacity(int n);
  void ensureRaycastCapacity(int n);
  void writeCuboidAt(int i, CuboidGeometryScratch& scratch, const RendererColor& color,
                     const PointCloudCuboidRenderInfo& info);
  void flagGeometriesDirty();

  std::shared_ptr<platform::scene3d::BufferGeometry> unitBox_;
  std::shared_ptr<platform::scene3d::Material> pickMaterial_;
  std::shared_ptr<platform::scene3d::BufferGeometry> wireframeGeometry_;
  std::shared_ptr<platform::scene3d::BufferGeometry> frontFaceGeometry_;
  std::shared_ptr<platform::scene3d::LineSegments> wireframe_;
  std::shared_ptr<platform::scene3d::Mesh> frontFaces_;
  std::shared_ptr<CuboidInteractionInstancedMesh> pickMesh_;
  int pickCapacity_ = 0;
  std::vector<QUuid> cuboidUids_;
  std::unordered_map<QUuid, int, UuidHash> indexByUid_;
  Object3DList removedPickMeshes_;
  std::shared_ptr<platform::scene3d::BufferAttribute> wireframePositions_, wireframeColors_;
  std::shared_ptr<platform::scene3d::BufferAttribute> facePositions_, faceColors_;
};

}  // namespace annotation_editor

#pragma once
// Drawable objects: triangle meshes, instanced meshes, point clouds and line segment lists. Each
// answers ray queries on the CPU from its geometry.
#include <memory>

#include "platform/scene3d/geometry.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/object3d.h"

namespace platform::scene3d {

enum class DrawMode { Triangles, Points, Lines };

class Drawable : public Object3D {
 public:
  Drawable(std::shared_ptr<BufferGeometry> geometry, std::shared_ptr<Material> material)
      : geometry(std::move(geometry)), material(std::move(material)) {}
  std::shared_ptr<BufferGeometry> geometry;
  std::shared_ptr<Material> material;
  virtual DrawMode drawMode() const = 0;
  // Called right before the object is drawn (per-draw uniforms).
  std::function<void(Drawable&)> onBeforeRender;
};

class Mesh : public Drawable {
 public:
  using Drawable::Drawable;
  DrawMode drawMode() const override { return DrawMode::Triangles; }
  void raycast(const Raycaster& raycaster, std::vector<Intersection>& out) const override;

 protected:
  // Triangle hits of the geometry placed by `world`.
  void raycastWith(const Raycaster& raycaster, const Mat4& world, int instanceId, std::vector<Intersection>& out) const;
};

class InstancedMesh : public Mesh {
 public:
  InstancedMesh(std::shared_ptr<BufferGeometry> geometry, std::shared_ptr<Material> material, int count);
  // Instances drawn and ray cast: the first `count` of the `capacity` the matrices were made for.
  int count() const { return count_; }
  int capacity() const { return instanceMatrix_->count(); }
  // Clamped to 0..capacity; the matrices and colours of the other instances are kept.
  void setCount(int count);
  void setMatrixAt(int i, const Mat4& m);
  Mat4 getMatrixAt(int i) const;
  // Creates the colour attribute (white) on first use.
  void setColorAt(int i, const Vec3& rgb);
  // 16 floats per instance, column-major; mark it for upload after changes.
  const std::shared_ptr<BufferAttribute>& instanceMatrix() const { return instanceMatrix_; }
  const std::shared_ptr<BufferAttribute>& instanceColor() const { return instanceColor_; }
  void raycast(const Raycaster& raycaster, std::vector<Intersection>& out) const override;

 private:
  int count_;
  std::shared_ptr<BufferAttribute> instanceMatrix_;
  std::shared_ptr<BufferAttribute> instanceColor_;
};

class Points : public Drawable {
 public:
  using Drawable::Drawable;
  DrawMode drawMode() const override { return DrawMode::Points; }
  void raycast(const Raycaster& raycaster, std::vector<Intersection>& out) const override;
};

// Pairs of vertices, one segment each.
class LineSegments : public Drawable {
 public:
  using Drawable::Drawable;
  DrawMode drawMode() const override { return DrawMode::Lines; }
  void raycast(const Raycaster& raycaster, std::vector<Intersection>& out) const override;
};

}  // namespace platform::scene3d

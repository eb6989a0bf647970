#pragma once
// The scene tree: objects with a local transform (position, rotation as quaternion and Euler
// angles kept in step, scale), render layers, visibility, user data and children. World matrices
// are recomputed by updateMatrixWorld; nothing here needs a GL context.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene3d/math.h"

namespace platform::scene3d {

class Raycaster;
class Object3D;

// A 32-bit mask of render layers; an object is seen by a camera (or hit by a ray caster) when
// their masks share a layer. New masks hold layer 0 only.
struct Layers {
  std::uint32_t mask = 1;
  void set(int layer) { mask = 1u << layer; }
  void enable(int layer) { mask |= 1u << layer; }
  void disable(int layer) { mask &= ~(1u << layer); }
  bool isEnabled(int layer) const { return (mask & (1u << layer)) != 0; }
  bool test(const Layers& other) const { return (mask & other.mask) != 0; }
};

struct Intersection {
  float distance = 0;  // along the ray from its origin
  Vec3 point = Vec3::Zero();
  const Object3D* object = nullptr;
  int index = -1;       // point or segment index, or the first vertex of the hit triangle
  int instanceId = -1;  // instanced meshes only
  float distanceToRay = 0;  // points and lines only
};

class Object3D : public std::enable_shared_from_this<Object3D> {
 public:
  Object3D();
  virtual ~Object3D();
  Object3D(const Object3D&) = delete;
  Object3D& operator=(const Object3D&) = delete;

  // The up direction new objects start with; the 3D views set it to +z once at start.
  static Vec3& defaultUp();

  std::string name;
  Vec3 position = Vec3::Zero();
  Vec3 scale = Vec3::Ones();
  Vec3 up;
  Layers layers;
  bool visible = true;
  bool frustumCulled = true;
  int renderOrder = 0;
  std::map<std::string, std::any> userData;
  Mat4 matrix = Mat4::Identity();
  Mat4 matrixWorld = Mat4::Identity();
  bool matrixAutoUpdate = true;

  const Quat& quaternion() const { return quaternion_; }
  const Euler& rotation() const { return rotation_; }
  // Each keeps the other in step.
  void setQuaternion(const Quat& q);
  void setRotation(const Euler& e);
  void setRotationFromAngles(double x, double y, double z) { setRotation({x, y, z, rotation_.order}); }
  // Re-expresses the current rotation in another order.
  void setRotationOrder(EulerOrder order);

  void add(const std::shared_ptr<Object3D>& child);
  void remove(const std::shared_ptr<Object3D>& child);
  void clear();
  const std::vector<std::shared_ptr<Object3D>>& children() const { return children_; }
  Object3D* parent() const { return parent_; }

  // Turns the object so that its forward axis points at the world point (cameras: -z; other
  // objects: +z), with `up` as the up hint.
  void lookAt(const Vec3& target);
  void updateMatrix();
  void updateMatrixWorld(bool force = false);
  // Recomputes this object's world matrix, first its ancestors' when asked.
  void updateWorldMatrix(bool updateParents, bool updateChildren);
  Vec3 getWorldPosition();
  Quat getWorldQuaternion();

  void traverse(const std::function<void(Object3D&)>& fn);
  void traverseVisible(const std::function<void(Object3D&)>& fn);

  virtual bool isCamera() const { return false; }
  // Adds this object's own hits (not its children's) to `out`.
  virtual void raycast(const Raycaster& raycaster, std::vector<Intersection>& out) const;

 protected:
  // Runs after every world matrix update (cameras refresh their inverse here).
  virtual void onMatrixWorldUpdated() {}

  Quat quaternion_ = Quat::Identity();
  Euler rotation_;
  Object3D* parent_ = nullptr;
  std::vector<std::shared_ptr<Object3D>> children_;
};

class Scene : public Object3D {
 public:
  std::optional<Vec4> background;  // clear colour when rendered, when set
};

}  // namespace platform::scene3d

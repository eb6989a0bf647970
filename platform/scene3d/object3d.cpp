#include "platform/scene3d/object3d.h"

#include <algorithm>

namespace platform::scene3d {

Vec3& Object3D::defaultUp() {
  static Vec3 up = vec3(0, 1, 0);
  return up;
}

Object3D::Object3D() : up(defaultUp()) {}

Object3D::~Object3D() {
  for (auto& child : children_) child->parent_ = nullptr;
}

void Object3D::setQuaternion(const Quat& q) {
  quaternion_ = q;
  rotation_ = Euler::fromQuaternion(q, rotation_.order);
}

void Object3D::setRotation(const Euler& e) {
  rotation_ = e;
  quaternion_ = e.toQuaternion();
}

void Object3D::setRotationOrder(EulerOrder order) { rotation_ = Euler::fromQuaternion(quaternion_, order); }

void Object3D::add(const std::shared_ptr<Object3D>& child) {
  if (!child || child.get() == this) return;
  if (child->parent_) {
    auto keep = child;
    child->parent_->remove(keep);
  }
  child->parent_ = this;
  children_.push_back(child);
}

void Object3D::remove(const std::shared_ptr<Object3D>& child) {
  const auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  children_.erase(it);
}

void Object3D::clear() {
  for (auto& child : children_) child->parent_ = nullptr;
  children_.clear();
}

void Object3D::lookAt(const Vec3& target) {
  updateWorldMatrix(true, false);
  const Vec3 worldPosition = vec3(matrixWorld(0, 3), matrixWorld(1, 3), matrixWorld(2, 3));
  const Mat4 m = isCamera() ? lookAtRotation(worldPosition, target, up) : lookAtRotation(target, worldPosition, up);
  Quat q(Eigen::Matrix3d(m.topLeftCorner<3, 3>()));
  if (parent_) {
    Vec3 p, s;
    Quat parentQ;
    decompose(parent_->matrixWorld, p, parentQ, s);
    q = parentQ.inverse() * q;
  }
  setQuaternion(q.normalized());
}

void Object3D::updateMatrix() { matrix = compose(position, quaternion_, scale); }

void Object3D::updateMatrixWorld(bool /*force*/) {
  if (matrixAutoUpdate) updateMatrix();
  matrixWorld = parent_ ? Mat4(parent_->matrixWorld * matrix) : matrix;
  onMatrixWorldUpdated();
  for (auto& child : children_) child->updateMatrixWorld(true);
}

void Object3D::updateWorldMatrix(bool updateParents, bool updateChildren) {
  if (updateParents && parent_) parent_->updateWorldMatrix(true, false);
  if (matrixAutoUpdate) updateMatrix();
  matrixWorld = parent_ ? Mat4(parent_->matrixWorld * matrix) : matrix;
  onMatrixWorldUpdated();
  if (updateChildren) {
    for (auto& child : children_) child->updateWorldMatrix(false, true);
  }
}

Vec3 Object3D::getWorldPosition() {
  updateWorldMatrix(true, false);
  return vec3(matrixWorld(0, 3), matrixWorld(1, 3), matrixWorld(2, 3));
}

Quat Object3D::getWorldQuaternion() {
  updateWorldMatrix(true, false);
  Vec3 p, s;
  Quat q;
  decompose(matrixWorld, p, q, s);
  return q;
}

void Object3D::traverse(const std::function<void(Object3D&)>& fn) {
  fn(*this);
  for (auto& child : children_) child->traverse(fn);
}

void Object3D::traverseVisible(const std::function<void(Object3D&)>& fn) {
  if (!visible) return;
  fn(*this);
  for (auto& child : children_) child->traverseVisible(fn);
}

void Object3D::raycast(const Raycaster&, std::vector<Intersection>&) const {}

}  // namespace platform::scene3d

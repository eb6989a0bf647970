#pragma once
// Value types of the scene layer: single-precision vectors (what scene objects and buffers hold),
// double-precision quaternions and 4x4 matrices (what transforms are computed in), Euler angles
// with an order, rays, planes, boxes and frustums. Matrices are column-major and map column
// vectors, so a world matrix is parent * local.
#include <Eigen/Core>
#include <Eigen/Geometry>
#include <optional>

namespace platform::scene3d {

using Vec2 = Eigen::Vector2f;
using Vec3 = Eigen::Vector3f;
using Vec4 = Eigen::Vector4f;
using Quat = Eigen::Quaterniond;
using Mat4 = Eigen::Matrix4d;

inline Vec3 vec3(double x, double y, double z) {
  return Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
// x, y, z, w order (Eigen's constructor takes w first).
inline Quat quat(double x, double y, double z, double w) { return Quat(w, x, y, z); }

// Point transform with the perspective divide.
Vec3 applyMatrix4(const Vec3& v, const Mat4& m);
// Direction transform by the upper 3x3 of m, normalised.
Vec3 transformDirection(const Vec3& v, const Mat4& m);
Mat4 compose(const Vec3& position, const Quat& q, const Vec3& scale);
void decompose(const Mat4& m, Vec3& position, Quat& q, Vec3& scale);
// Rotation whose -z axis points from eye to target (cameras look down -z), with `up` as a hint.
Mat4 lookAtRotation(const Vec3& eye, const Vec3& target, const Vec3& up);
Mat4 makePerspective(double left, double right, double top, double bottom, double near, double far);
Mat4 makeOrthographic(double left, double right, double top, double bottom, double near, double far);
double maxScaleOnAxis(const Mat4& m);

enum class EulerOrder { XYZ, YXZ, ZXY, ZYX, YZX, XZY };

// Intrinsic rotations in the order the name gives (XYZ: R = Rx * Ry * Rz).
struct Euler {
  double x = 0, y = 0, z = 0;
  EulerOrder order = EulerOrder::XYZ;

  Quat toQuaternion() const;
  // Angles of the rotation part of m in this order.
  static Euler fromRotationMatrix(const Mat4& m, EulerOrder order);
  static Euler fromQuaternion(const Quat& q, EulerOrder order);
  bool operator==(const Euler&) const = default;
};

class Box3f {
 public:
  Vec3 min = Vec3::Constant(std::numeric_limits<float>::infinity());
  Vec3 max = Vec3::Constant(-std::numeric_limits<float>::infinity());

  Box3f() = default;
  Box3f(const Vec3& a, const Vec3& b) : min(a), max(b) {}
  bool isEmpty() const { return max.x() < min.x() || max.y() < min.y() || max.z() < min.z(); }
  void expandByPoint(const Vec3& p) {
    min = min.cwiseMin(p);
    max = max.cwiseMax(p);
  }
  bool containsPoint(const Vec3& p) const {
    return p.x() >= min.x() && p.x() <= max.x() && p.y() >= min.y() && p.y() <= max.y() &&
           p.z() >= min.z() && p.z() <= max.z();
  }
  Vec3 center() const { return (min + max) * 0.5f; }
};

struct Sphere {
  Vec3 center = Vec3::Zero();
  float radius = -1;
};

// n . p + constant = 0.
struct Plane {
  Vec3 normal = vec3(1, 0, 0);
  float constant = 0;
  float distanceToPoint(const Vec3& p) const { return normal.dot(p) + constant; }
};

struct Ray {
  Vec3 origin = Vec3::Zero();
  Vec3 direction = vec3(0, 0, -1);

  Vec3 at(float t) const { return origin + direction * t; }
  // Slab test: the entry point, or the exit point when the origin is inside; none when the box is
  // missed or lies behind the origin.
  std::optional<Vec3> intersectBox(const Box3f& box) const;
  bool intersectsBox(const Box3f& box) const { return intersectBox(box).has_value(); }
  // None when parallel and off the plane, or when the plane is behind the origin.
  std::optional<Vec3> intersectPlane(const Plane& plane) const;
  std::optional<Vec3> intersectSphere(const Sphere& s) const;
  // Moller-Trumbore; `backfaceCulling` skips triangles facing away from the ray.
  std::optional<Vec3> intersectTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool backfaceCulling) const;
  Vec3 closestPointToPoint(const Vec3& p) const;
  float distanceSqToPoint(const Vec3& p) const;
  // Squared distance between the ray and the segment v0-v1, with the closest points on each.
  float distanceSqToSegment(const Vec3& v0, const Vec3& v1, Vec3* onRay, Vec3* onSegment) const;
  Ray transformed(const Mat4& m) const;
};

// Six planes of a projection-view matrix; a point is inside when it is on the positive side of all.
struct Frustum {
  Plane planes[6];
  static Frustum fromProjectionMatrix(const Mat4& m);
  bool containsPoint(const Vec3& p) const;
};

}  // namespace platform::scene3d

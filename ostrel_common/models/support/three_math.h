#pragma once
// Maths on the scene renderer's value types: 3D vectors with 32-bit components and quaternions
// with 64-bit components. Every operation computes in double and rounds each stored vector
// component to single precision, so numbers match what the renderer itself would hold.
#include <Eigen/Core>
#include <Eigen/Geometry>
#include <cmath>

namespace ostrel_common::three {

using Vec3 = Eigen::Vector3f;      // renderer vector (32-bit components)
using Quat = Eigen::Quaterniond;   // renderer quaternion (64-bit components)

// Eigen's constructor takes w first; this one takes the components in x, y, z, w order.
inline Quat quat(double x, double y, double z, double w) { return Quat(w, x, y, z); }
inline Quat identityQuat() { return quat(0, 0, 0, 1); }

inline Vec3 vec3(double x, double y, double z) {
  return Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

inline Vec3 add(const Vec3& a, const Vec3& b) {
  return vec3(double(a.x()) + b.x(), double(a.y()) + b.y(), double(a.z()) + b.z());
}
inline Vec3 sub(const Vec3& a, const Vec3& b) {
  return vec3(double(a.x()) - b.x(), double(a.y()) - b.y(), double(a.z()) - b.z());
}
inline Vec3 scale(const Vec3& a, double s) { return vec3(a.x() * s, a.y() * s, a.z() * s); }

// Rotation of v by q (q · v · q⁻¹ for a unit q).
inline Vec3 applyQuaternion(const Vec3& v, const Quat& q) {
  const double x = v.x(), y = v.y(), z = v.z();
  const double qx = q.x(), qy = q.y(), qz = q.z(), qw = q.w();
  const double ix = qw * x + qy * z - qz * y;
  const double iy = qw * y + qz * x - qx * z;
  const double iz = qw * z + qx * y - qy * x;
  const double iw = -qx * x - qy * y - qz * z;
  return vec3(ix * qw + iw * -qx + iy * -qz - iz * -qy,
              iy * qw + iw * -qy + iz * -qx - ix * -qz,
              iz * qw + iw * -qz + ix * -qy - iy * -qx);
}

// Hamilton product a × b.
inline Quat multiply(const Quat& a, const Quat& b) {
  const double ax = a.x(), ay = a.y(), az = a.z(), aw = a.w();
  const double bx = b.x(), by = b.y(), bz = b.z(), bw = b.w();
  return quat(ax * bw + aw * bx + ay * bz - az * by,
              ay * bw + aw * by + az * bx - ax * bz,
              az * bw + aw * bz + ax * by - ay * bx,
              aw * bw - ax * bx - ay * by - az * bz);
}

inline Quat conjugate(const Quat& q) { return quat(-q.x(), -q.y(), -q.z(), q.w()); }

// Normalised copy; a zero quaternion becomes the identity.
inline Quat normalized(const Quat& q) {
  double l = std::sqrt(q.x() * q.x() + q.y() * q.y() + q.z() * q.z() + q.w() * q.w());
  if (l == 0) return identityQuat();
  l = 1 / l;
  return quat(q.x() * l, q.y() * l, q.z() * l, q.w() * l);
}

inline Vec3 normalized(const Vec3& v) {
  const double l = std::sqrt(double(v.x()) * v.x() + double(v.y()) * v.y() + double(v.z()) * v.z());
  return scale(v, 1 / (l == 0 ? 1.0 : l));
}

// Column `axis` (0, 1, 2) of the single-precision rotation matrix of q: the image of the unit
// direction along that axis.
inline Vec3 rotationColumn(const Quat& q, int axis) {
  const double x = q.x(), y = q.y(), z = q.z(), w = q.w();
  const double x2 = x + x, y2 = y + y, z2 = z + z;
  const double xx = x * x2, xy = x * y2, xz = x * z2;
  const double yy = y * y2, yz = y * z2, zz = z * z2;
  const double wx = w * x2, wy = w * y2, wz = w * z2;
  switch (axis) {
    case 0: return vec3(1 - (yy + zz), xy + wz, xz - wy);
    case 1: return vec3(xy - wz, 1 - (xx + zz), yz + wx);
    default: return vec3(xz + wy, yz - wx, 1 - (xx + yy));
  }
}

// Conversions between the 64-bit maths types and the renderer's types, component by component.
inline Vec3 toThreeVector3(const Eigen::Vector3d& v) { return vec3(v.x(), v.y(), v.z()); }
inline Eigen::Vector3d toMathVector3(const Vec3& v) { return Eigen::Vector3d(v.x(), v.y(), v.z()); }

}  // namespace ostrel_common::three

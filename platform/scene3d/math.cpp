#include "platform/scene3d/math.h"

#include <algorithm>
#include <cmath>

namespace platform::scene3d {

namespace {

Eigen::Vector3d d(const Vec3& v) { return v.cast<double>(); }
Vec3 f(const Eigen::Vector3d& v) { return v.cast<float>(); }

Quat axisQuat(char axis, double angle) {
  const double s = std::sin(angle / 2), c = std::cos(angle / 2);
  switch (axis) {
    case 'X': return quat(s, 0, 0, c);
    case 'Y': return quat(0, s, 0, c);
    default: return quat(0, 0, s, c);
  }
}

const char* orderName(EulerOrder order) {
  switch (order) {
    case EulerOrder::XYZ: return "XYZ";
    case EulerOrder::YXZ: return "YXZ";
    case EulerOrder::ZXY: return "ZXY";
    case EulerOrder::ZYX: return "ZYX";
    case EulerOrder::YZX: return "YZX";
    case EulerOrder::XZY: return "XZY";
  }
  return "XYZ";
}

double clamp1(double v) { return std::clamp(v, -1.0, 1.0); }

}  // namespace

Vec3 applyMatrix4(const Vec3& v, const Mat4& m) {
  const Eigen::Vector4d r = m * Eigen::Vector4d(v.x(), v.y(), v.z(), 1.0);
  return f(r.head<3>() / r.w());
}

Vec3 transformDirection(const Vec3& v, const Mat4& m) {
  const Eigen::Vector3d r = m.topLeftCorner<3, 3>() * d(v);
  const double n = r.norm();
  return f(n == 0 ? r : Eigen::Vector3d(r / n));
}

Mat4 compose(const Vec3& position, const Quat& q, const Vec3& scale) {
  Mat4 m = Mat4::Identity();
  m.topLeftCorner<3, 3>() = q.toRotationMatrix() * d(scale).asDiagonal();
  m.topRightCorner<3, 1>() = d(position);
  return m;
}

void decompose(const Mat4& m, Vec3& position, Quat& q, Vec3& scale) {
  Eigen::Vector3d s(m.col(0).head<3>().norm(), m.col(1).head<3>().norm(), m.col(2).head<3>().norm());
  if (m.topLeftCorner<3, 3>().determinant() < 0) s.x() = -s.x();
  position = f(m.topRightCorner<3, 1>());
  Eigen::Matrix3d r = m.topLeftCorner<3, 3>();
  for (int i = 0; i < 3; ++i) {
    if (s[i] != 0) r.col(i) /= s[i];
  }
  q = Quat(r).normalized();
  scale = f(s);
}

Mat4 lookAtRotation(const Vec3& eye, const Vec3& target, const Vec3& up) {
  Eigen::Vector3d z = d(eye) - d(target);
  const Eigen::Vector3d u = d(up);
  if (z.squaredNorm() == 0) z.z() = 1;
  z.normalize();
  Eigen::Vector3d x = u.cross(z);
  if (x.squaredNorm() == 0) {
    if (std::abs(u.z()) == 1) {
      z.x() += 0.0001;
    } else {
      z.z() += 0.0001;
    }
    z.normalize();
    x = u.cross(z);
  }
  x.normalize();
  const Eigen::Vector3d y = z.cross(x);
  Mat4 m = Mat4::Identity();
  m.block<3, 1>(0, 0) = x;
  m.block<3, 1>(0, 1) = y;
  m.block<3, 1>(0, 2) = z;
  return m;
}

Mat4 makePerspective(double left, double right, double top, double bottom, double near, double far) {
  Mat4 m = Mat4::Zero();
  m(0, 0) = 2 * near / (right - left);
  m(1, 1) = 2 * near / (top - bottom);
  m(0, 2) = (right + left) / (right - left);
  m(1, 2) = (top + bottom) / (top - bottom);
  m(2, 2) = -(far + near) / (far - near);
  m(2, 3) = -2 * far * near / (far - near);
  m(3, 2) = -1;
  return m;
}

Mat4 makeOrthographic(double left, double right, double top, double bottom, double near, double far) {
  const double w = 1.0 / (right - left), h = 1.0 / (top - bottom), p = 1.0 / (far - near);
  Mat4 m = Mat4::Identity();
  m(0, 0) = 2 * w;
  m(1, 1) = 2 * h;
  m(2, 2) = -2 * p;
  m(0, 3) = -(right + left) * w;
  m(1, 3) = -(top + bottom) * h;
  m(2, 3) = -(far + near) * p;
  return m;
}

double maxScaleOnAxis(const Mat4& m) {
  return std::sqrt(std::max({m.col(0).head<3>().squaredNorm(), m.col(1).head<3>().squaredNorm(),
                             m.col(2).head<3>().squaredNorm()}));
}

Quat Euler::toQuaternion() const {
  const char* name = orderName(order);
  const auto angle = [this](char axis) { return axis == 'X' ? x : axis == 'Y' ? y : z; };
  Quat q = Quat::Identity();
  for (int i = 0; i < 3; ++i) q = q * axisQuat(name[i], angle(name[i]));
  return q;
}

Euler Euler::fromRotationMatrix(const Mat4& mat, EulerOrder order) {
  // mRC: row R, column C, 1-based, of the rotation part.
  const auto m = [&mat](int r, int c) { return mat(r - 1, c - 1); };
  const double eps = 0.9999999;
  Euler e;
  e.order = order;
  switch (order) {
    case EulerOrder::XYZ:
      e.y = std::asin(clamp1(m(1, 3)));
      if (std::abs(m(1, 3)) < eps) {
        e.x = std::atan2(-m(2, 3), m(3, 3));
        e.z = std::atan2(-m(1, 2), m(1, 1));
      } else {
        e.x = std::atan2(m(3, 2), m(2, 2));
      }
      break;
    case EulerOrder::YXZ:
      e.x = std::asin(-clamp1(m(2, 3)));
      if (std::abs(m(2, 3)) < eps) {
        e.y = std::atan2(m(1, 3), m(3, 3));
        e.z = std::atan2(m(2, 1), m(2, 2));
      } else {
        e.y = std::atan2(-m(3, 1), m(1, 1));
      }
      break;
    case EulerOrder::ZXY:
      e.x = std::asin(clamp1(m(3, 2)));
      if (std::abs(m(3, 2)) < eps) {
        e.y = std::atan2(-m(3, 1), m(3, 3));
        e.z = std::atan2(-m(1, 2), m(2, 2));
      } else {
        e.z = std::atan2(m(2, 1), m(1, 1));
      }
      break;
    case EulerOrder::ZYX:
      e.y = std::asin(-clamp1(m(3, 1)));
      if (std::abs(m(3, 1)) < eps) {
        e.x = std::atan2(m(3, 2), m(3, 3));
        e.z = std::atan2(m(2, 1), m(1, 1));
      } else {
        e.z = std::atan2(-m(1, 2), m(2, 2));
      }
      break;
    case EulerOrder::YZX:
      e.z = std::asin(clamp1(m(2, 1)));
      if (std::abs(m(2, 1)) < eps) {
        e.x = std::atan2(-m(2, 3), m(2, 2));
        e.y = std::atan2(-m(3, 1), m(1, 1));
      } else {
        e.y = std::atan2(m(1, 3), m(3, 3));
      }
      break;
    case EulerOrder::XZY:
      e.z = std::asin(-clamp1(m(1, 2)));
      if (std::abs(m(1, 2)) < eps) {
        e.x = std::atan2(m(3, 2), m(2, 2));
        e.y = std::atan2(m(1, 3), m(1, 1));
      } else {
        e.x = std::atan2(-m(2, 3), m(3, 3));
      }
      break;
  }
  return e;
}

Euler Euler::fromQuaternion(const Quat& q, EulerOrder order) {
  Mat4 m = Mat4::Identity();
  m.topLeftCorner<3, 3>() = q.normalized().toRotationMatrix();
  return fromRotationMatrix(m, order);
}

std::optional<Vec3> Ray::intersectBox(const Box3f& box) const {
  const Eigen::Vector3d o = d(origin), inv = d(direction).cwiseInverse();
  const Eigen::Vector3d lo = d(box.min), hi = d(box.max);
  double tmin, tmax;
  const auto slab = [&](int axis, double& a, double& b) {
    if (inv[axis] >= 0) {
      a = (lo[axis] - o[axis]) * inv[axis];
      b = (hi[axis] - o[axis]) * inv[axis];
    } else {
      a = (hi[axis] - o[axis]) * inv[axis];
      b = (lo[axis] - o[axis]) * inv[axis];
    }
  };
  slab(0, tmin, tmax);
  for (int axis = 1; axis < 3; ++axis) {
    double a, b;
    slab(axis, a, b);
    if (tmin > b || a > tmax) return std::nullopt;
    if (a > tmin || std::isnan(tmin)) tmin = a;
    if (b < tmax || std::isnan(tmax)) tmax = b;
  }
  if (tmax < 0) return std::nullopt;
  const double t = tmin >= 0 ? tmin : tmax;
  if (std::isnan(t)) return std::nullopt;  // a box with NaN corners is never hit
  return f(o + d(direction) * t);
}

std::optional<Vec3> Ray::intersectPlane(const Plane& plane) const {
  const double denominator = d(plane.normal).dot(d(direction));
  if (denominator == 0) {
    if (plane.distanceToPoint(origin) == 0) return origin;
    return std::nullopt;
  }
  const double t = -(d(origin).dot(d(plane.normal)) + plane.constant) / denominator;
  if (!(t >= 0)) return std::nullopt;
  return f(d(origin) + d(direction) * t);
}

std::optional<Vec3> Ray::intersectSphere(const Sphere& s) const {
  const Eigen::Vector3d v = d(s.center) - d(origin);
  const double tca = v.dot(d(direction));
  const double d2 = v.dot(v) - tca * tca;
  const double r2 = double(s.radius) * s.radius;
  if (d2 > r2) return std::nullopt;
  const double thc = std::sqrt(r2 - d2);
  const double t0 = tca - thc, t1 = tca + thc;
  if (t1 < 0) return std::nullopt;
  return f(d(origin) + d(direction) * (t0 < 0 ? t1 : t0));
}

std::optional<Vec3> Ray::intersectTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool backfaceCulling) const {
  const Eigen::Vector3d e1 = d(b) - d(a), e2 = d(c) - d(a), n = e1.cross(e2), dir = d(direction);
  double ddn = dir.dot(n);
  double sign;
  if (ddn > 0) {
    if (backfaceCulling) return std::nullopt;
    sign = 1;
  } else if (ddn < 0) {
    sign = -1;
    ddn = -ddn;
  } else {
    return std::nullopt;
  }
  const Eigen::Vector3d diff = d(origin) - d(a);
  const double ddqxe2 = sign * dir.dot(diff.cross(e2));
  if (ddqxe2 < 0) return std::nullopt;
  const double dde1xq = sign * dir.dot(e1.cross(diff));
  if (dde1xq < 0 || ddqxe2 + dde1xq > ddn) return std::nullopt;
  const double qdn = -sign * diff.dot(n);
  if (qdn < 0) return std::nullopt;
  return f(d(origin) + dir * (qdn / ddn));
}

Vec3 Ray::closestPointToPoint(const Vec3& p) const {
  const double t = (d(p) - d(origin)).dot(d(direction));
  if (t < 0) return origin;
  return f(d(origin) + d(direction) * t);
}

float Ray::distanceSqToPoint(const Vec3& p) const {
  return static_cast<float>((d(closestPointToPoint(p)) - d(p)).squaredNorm());
}

float Ray::distanceSqToSegment(const Vec3& v0, const Vec3& v1, Vec3* onRay, Vec3* onSegment) const {
  // Closest points of a ray and a segment (Eberly, "Distance between a line and a segment").
  const Eigen::Vector3d segCenter = (d(v0) + d(v1)) * 0.5;
  Eigen::Vector3d segDir = d(v1) - d(v0);
  const double segExtent = segDir.norm() * 0.5;
  if (segExtent > 0) segDir /= segExtent * 2;
  const Eigen::Vector3d diff = d(origin) - segCenter, dir = d(direction);
  const double a01 = -dir.dot(segDir), b0 = diff.dot(dir), b1 = -diff.dot(segDir), c = diff.squaredNorm();
  const double det = std::abs(1 - a01 * a01);
  double s0, s1, sqrDist;
  if (det > 0) {
    s0 = a01 * b1 - b0;
    s1 = a01 * b0 - b1;
    const double extDet = segExtent * det;
    if (s0 >= 0) {
      if (s1 >= -extDet) {
        if (s1 <= extDet) {
          const double invDet = 1 / det;
          s0 *= invDet;
          s1 *= invDet;
          sqrDist = s0 * (s0 + a01 * s1 + 2 * b0) + s1 * (a01 * s0 + s1 + 2 * b1) + c;
        } else {
          s1 = segExtent;
          s0 = std::max(0.0, -(a01 * s1 + b0));
          sqrDist = -s0 * s0 + s1 * (s1 + 2 * b1) + c;
        }
      } else {
        s1 = -segExtent;
        s0 = std::max(0.0, -(a01 * s1 + b0));
        sqrDist = -s0 * s0 + s1 * (s1 + 2 * b1) + c;
      }
    } else if (s1 <= -extDet) {
      s0 = std::max(0.0, -(-a01 * segExtent + b0));
      s1 = s0 > 0 ? -segExtent : std::min(std::max(-segExtent, -b1), segExtent);
      sqrDist = -s0 * s0 + s1 * (s1 + 2 * b1) + c;
    } else if (s1 <= extDet) {
      s0 = 0;
      s1 = std::min(std::max(-segExtent, -b1), segExtent);
      sqrDist = s1 * (s1 + 2 * b1) + c;
    } else {
      s0 = std::max(0.0, -(a01 * segExtent + b0));
      s1 = s0 > 0 ? segExtent : std::min(std::max(-segExtent, -b1), segExtent);
      sqrDist = -s0 * s0 + s1 * (s1 + 2 * b1) + c;
    }
  } else {
    s1 = a01 > 0 ? -segExtent : segExtent;
    s0 = std::max(0.0, -(a01 * s1 + b0));
    sqrDist = -s0 * s0 + s1 * (s1 + 2 * b1) + c;
  }
  if (onRay) *onRay = f(d(origin) + dir * s0);
  if (onSegment) *onSegment = f(segCenter + segDir * s1);
  return static_cast<float>(sqrDist);
}

Ray Ray::transformed(const Mat4& m) const {
  Ray r;
  r.origin = applyMatrix4(origin, m);
  const Vec3 end = applyMatrix4(origin + direction, m);
  r.direction = f((d(end) - d(r.origin)).normalized());
  return r;
}

Frustum Frustum::fromProjectionMatrix(const Mat4& m) {
  Frustum fr;
  const int rows[6] = {0, 0, 1, 1, 2, 2};
  const double signs[6] = {-1, 1, 1, -1, -1, 1};
  for (int i = 0; i < 6; ++i) {
    const Eigen::Vector4d p = m.row(3).transpose() + signs[i] * m.row(rows[i]).transpose();
    const double len = p.head<3>().norm();
    fr.planes[i].normal = f(p.head<3>() / len);
    fr.planes[i].constant = static_cast<float>(p.w() / len);
  }
  return fr;
}

bool Frustum::containsPoint(const Vec3& p) const {
  for (const auto& plane : planes) {
    if (plane.distanceToPoint(p) < 0) return false;
  }
  return true;
}

}  // namespace platform::scene3d

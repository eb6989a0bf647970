#pragma once
// Conversions between the maths types (double-precision vectors and quaternions, the UI
// toolkit's colours, the application's boxes) and the renderer's own value types.
#include <QColor>
#include <Eigen/Core>
#include <Eigen/Geometry>

#include "ostrel_common/models/box3/box3.h"
#include "ostrel_common/models/support/three_math.h"

namespace ostrel_common::three {

// The renderer's colour: red, green, blue and alpha as real numbers 0…1.
struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// The renderer's axis-aligned box.
struct Box3 {
  Vec3 min = vec3(0, 0, 0);
  Vec3 max = vec3(0, 0, 0);
  bool operator==(const Box3&) const = default;
};

inline Quat toThreeQuaternion(const Eigen::Quaterniond& q) { return quat(q.x(), q.y(), q.z(), q.w()); }
inline Eigen::Quaterniond toMathQuaternion(const Quat& q) { return Eigen::Quaterniond(q.w(), q.x(), q.y(), q.z()); }

inline Color toThreeColor(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }

// Each channel × 255, truncated, its low 8 bits kept.
inline QColor toUiColor(const Color& c) {
  const auto channel = [](double v) { return static_cast<int>(static_cast<long long>(v * 255) & 0xff); };
  return QColor(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// Sets `target`'s corners to the box's and returns it.
inline Box3& toThreeBox3(const ostrel_common::Box3& box, Box3& target) {
  target.min = toThreeVector3(box.min());
  target.max = toThreeVector3(box.max());
  return target;
}

}  // namespace ostrel_common::three

#pragma once
// Small orientation helpers shared by the lidar scene objects.
#include "platform/scene3d/math.h"

namespace annotation_editor {

// The turn that takes +z onto the direction; none for a zero direction.
inline platform::scene3d::Quat quaternionTurningZTowards(const platform::scene3d::Vec3& direction) {
  const Eigen::Vector3d d = direction.cast<double>();
  if (d.norm() == 0) return platform::scene3d::Quat::Identity();
  return platform::scene3d::Quat::FromTwoVectors(Eigen::Vector3d::UnitZ(), d);
}

}  // namespace annotation_editor

#pragma once
// Small cuboids for the cuboid scene tests: placed in world space by centre, yaw and size.
#include <QUuid>
#include <cmath>
#include <optional>
#include <string>

#include "ostrel_common/models/point_cloud_cuboid/lidar_frame_cuboid_data.h"

namespace annotation_editor::testing {

inline QUuid uid(int n) { return QUuid(QString("00000000-0000-0000-0000-%1").arg(n, 12, 10, QChar('0'))); }

struct CuboidSpec {
  QUuid track = uid(1);
  std::optional<std::string> label = std::string("car");
  double x = 0, y = 0, z = 0;
  double yaw = 0;
  double dx = 1, dy = 1, dz = 1;
  bool offsetFace = false;
};

inline ostrel_common::PointCloudCuboid cuboid(const CuboidSpec& s) {
  ostrel_common::PointCloudCuboid::Fields f;
  f.label = s.label;
  f.objectId = s.track;
  f.frameBasedPx = s.x;
  f.frameBasedPy = s.y;
  f.frameBasedPz = s.z;
  f.dx = s.dx;
  f.dy = s.dy;
  f.dz = s.dz;
  f.frameBasedQz = std::sin(s.yaw / 2);
  f.frameBasedQw = std::cos(s.yaw / 2);
  f.offsetFace = s.offsetFace;
  return ostrel_common::PointCloudCuboid(f);
}

inline ostrel_common::LidarFrameKey frame(int index) { return {"frame-" + std::to_string(index), index}; }

}  // namespace annotation_editor::testing

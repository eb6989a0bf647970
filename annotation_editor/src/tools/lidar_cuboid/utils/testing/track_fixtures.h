#pragma once
// Small cuboid tracks for tests: boxes by world position and yaw, key-frame flags, and sensor
// records for a run of frames.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/tools/lidar_cuboid/models/frames_to_cuboids.h"
#include "annotation_editor/src/tools/lidar_cuboid/utils/sampled_frame_interpolator.h"

namespace annotation_editor::testing {

inline const QUuid kTrackUid("eeeeeeee-0000-4000-8000-000000000001");

inline ostrel_common::LidarFrameKey fk(std::int64_t index) { return {"frame-" + std::to_string(index), index}; }

struct BoxSpec {
  double x = 0, y = 0, z = 0;
  double yaw = 0;
  double dx = 4, dy = 2, dz = 1.5;
  bool keyFrame = true;
  bool back = false;
  bool fwd = false;
  bool uniqueSize = false;
  std::optional<std::int64_t> version = 2;
  std::optional<ostrel_common::CuboidTrackEditingMode> mode = ostrel_common::CuboidTrackEditingMode::keyFrames;
  std::optional<QUuid> uid{};
};

inline ostrel_common::LidarFrameCuboidData box(const BoxSpec& s) {
  ostrel_common::PointCloudCuboid::WorldPose pose;
  pose.label = "car";
  pose.uid = s.uid;
  pose.objectId = kTrackUid;
  pose.uniqueSize = s.uniqueSize;
  pose.dx = s.dx;
  pose.dy = s.dy;
  pose.dz = s.dz;
  pose.worldPx = s.x;
  pose.worldPy = s.y;
  pose.worldPz = s.z;
  pose.worldQz = std::sin(s.yaw / 2);
  pose.worldQw = std::cos(s.yaw / 2);
  pose.isKeyFrame = s.keyFrame;
  pose.continuesBackward = s.back;
  pose.continuesForward = s.fwd;
  pose.keyFrameSchemaVersion = s.version;
  pose.editingMode = s.mode;
  return ostrel_common::LidarFrameCuboidData(ostrel_common::PointCloudCuboid::fromWorldSpacePositionAndRotation(pose),
                                             ostrel_common::DatasetObjectEditionOrigin::manualDraw);
}

// A key frame at x linked as asked.
inline ostrel_common::LidarFrameCuboidData keyFrame(double x, bool back, bool fwd) {
  return box({.x = x, .back = back, .fwd = fwd});
}
inline ostrel_common::LidarFrameCuboidData derived(double x) { return box({.x = x, .keyFrame = false}); }

inline FramesToCuboids track(std::vector<std::pair<std::int64_t, ostrel_common::LidarFrameCuboidData>> entries) {
  FramesToCuboids::Entries out;
  for (auto& [index, entry] : entries) out.emplace_back(fk(index), std::move(entry));
  return FramesToCuboids(std::move(out));
}

inline ostrel_common::LidarSensor sensorAt(double x, double y = 0, double yaw = 0) {
  const Eigen::Vector3d position(x, y, 0);
  const Eigen::Quaterniond heading(Eigen::AngleAxisd(yaw, Eigen::Vector3d::UnitZ()));
  return ostrel_common::LidarSensor(position, heading, position, heading);
}

// Frames first..last, each with its key and an identity sensor pose.
inline AllFramesSensorData sensorRecords(std::int64_t first, std::int64_t last) {
  AllFramesSensorData out;
  for (auto i = first; i <= last; ++i) out.emplace(i, FrameSensorRecord{fk(i), sensorAt(0)});
  return out;
}

inline std::vector<std::int64_t> indicesOf(const std::vector<ostrel_common::LidarFrameKey>& keys) {
  std::vector<std::int64_t> out;
  for (const auto& key : keys) out.push_back(key.index);
  return out;
}

template <typename Keys>
inline std::vector<std::int64_t> sortedIndicesOf(const Keys& keys) {
  std::vector<std::int64_t> out;
  for (const auto& key : keys) out.push_back(key.index);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace annotation_editor::testing

#pragma once
// Cuboids of the frames between loaded sample steps, and the one interpolation formula of the
// cuboid tool: a frame between two cuboids gets a pose on the curve from one to the other and
// the first one's size.
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

#include "annotation_editor/src/tools/lidar_cuboid/models/frames_to_cuboids.h"
#include "ostrel_common/models/frame_range/frame_range_spec.h"
#include "ostrel_common/models/lidar_data/lidar_data.h"

namespace annotation_editor {

using FrameKeySet = std::unordered_set<ostrel_common::LidarFrameKey>;

// What a sequence knows of one frame, loaded or not: its key (when known) and the sensor's
// world pose, which relates the frame's coordinates to world coordinates.
struct FrameSensorRecord {
  std::optional<ostrel_common::LidarFrameKey> frameKey;
  ostrel_common::LidarSensor sensor;
};

// Every frame of the sequence by frame index.
using AllFramesSensorData = std::map<std::int64_t, FrameSensorRecord>;

// The frame ranges a sequence was loaded with; only every step-th frame of a range is loaded.
struct FrameLoadSpec {
  std::vector<ostrel_common::FrameRangeSpec> ranges;
  // The sorted distinct indices of all expanded ranges.
  std::vector<std::int64_t> frameIndices() const;
};

// A frame's neighbouring sample steps in its range; either may be missing.
struct SampledStepNeighbours {
  std::optional<std::int64_t> next;
  std::optional<std::int64_t> previous;
  friend bool operator==(const SampledStepNeighbours&, const SampledStepNeighbours&) = default;
};

// The frames a routine wrote and the track it wrote them into.
struct TrackWrite {
  FrameKeySet written;
  FramesToCuboids frames;
};

// The frame's sensor pose in the form a cuboid stores it.
ostrel_common::three::Vec3 cuboidSensorPosition(const ostrel_common::LidarSensor& sensor);
const ostrel_common::three::Quat& cuboidSensorQuaternion(const ostrel_common::LidarSensor& sensor);

class SampledFrameInterpolator {
 public:
  // The entry of a frame a fraction t of the way from `from` to `to`, stored relative to the
  // target frame's sensor. A t that is not a finite number counts as 0.
  static ostrel_common::LidarFrameCuboidData interpolateSingleFrame(const ostrel_common::LidarFrameCuboidData& from,
                                                                   const ostrel_common::LidarSensor& target,
                                                                   const ostrel_common::LidarFrameCuboidData& to,
                                                                   double t,
                                                                   std::optional<bool> uniqueSize = std::nullopt);
  // The cuboid of that entry alone, with the given result uid: what derivation writes.
  static ostrel_common::PointCloudCuboid interpolateCuboid(const ostrel_common::PointCloudCuboid& from,
                                                           const ostrel_common::LidarSensor& target,
                                                           const ostrel_common::PointCloudCuboid& to, double t,
                                                           bool uniqueSize, const std::optional<QUuid>& uid);
  // Orders A and B by index; two entries at the same index give A's pose.
  static ostrel_common::LidarFrameCuboidData interpolateBetweenFrames(
      const ostrel_common::LidarFrameCuboidData& a, std::int64_t aIndex, std::int64_t targetIndex,
      const ostrel_common::LidarSensor& target, const ostrel_common::LidarFrameCuboidData& b, std::int64_t bIndex,
      std::optional<bool> uniqueSize = std::nullopt);

  // None when the frame lies in no range whose step is above 1.
  static std::optional<SampledStepNeighbours> sampledStepNeighbours(std::int64_t frameIndex, const FrameLoadSpec& loadPlan);
  // The unloaded frames between the frame and its sample steps on both sides.
  static FrameKeySet getIntermediateFrameKeys(const ostrel_common::LidarFrameKey& frame,
                                              const AllFramesSensorData& sensorData, const FrameLoadSpec& loadPlan);
  // Re-interpolates the unloaded frames on both sides of one edited sampled frame.
  static std::optional<TrackWrite> interpolate(const ostrel_common::LidarFrameKey& frame,
                                               const AllFramesSensorData& sensorData, const FramesToCuboids& track,
                                               const FrameLoadSpec& loadPlan,
                                               const std::vector<ostrel_common::LidarFrameKey>& allFramesInOrder);
  // Fills the gaps between anchors that are neighbouring sample steps of one range.
  static std::optional<TrackWrite> interpolateBetweenAnchors(const AllFramesSensorData& sensorData,
                                                             const std::vector<ostrel_common::LidarFrameKey>& anchors,
                                                             const FramesToCuboids& track, const FrameLoadSpec& loadPlan);
};

}  // namespace annotation_editor

#include "annotation_editor/src/tools/lidar_cuboid/utils/sampled_frame_interpolator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

namespace annotation_editor {

using ostrel_common::FrameRangeSpec;
using ostrel_common::LidarFrameCuboidData;
using ostrel_common::LidarFrameKey;
using ostrel_common::LidarSensor;
using ostrel_common::PointCloudCuboid;
namespace three = ostrel_common::three;

namespace {

// Plain numbers rather than vector expressions: this runs for every derived frame of a track.
struct Pose {
  double position[3];
  Eigen::Quaterniond rotation;
  double forward[3];
};

Pose worldPose(const PointCloudCuboid& cuboid) {
  const auto& p = cuboid.worldPositionCached();
  const auto& f = cuboid.worldForwardVector();
  return {{p.x(), p.y(), p.z()}, cuboid.worldRotationCached(), {f.x(), f.y(), f.z()}};
}

// Cubic Hermite curve whose end tangents follow the two boxes' headings, scaled by the distance
// between them; a straight line when the two positions coincide.
std::array<double, 3> interpolatePosition(const Pose& a, const Pose& b, double t) {
  const double d[3] = {b.position[0] - a.position[0], b.position[1] - a.position[1], b.position[2] - a.position[2]};
  const double squared = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  std::array<double, 3> out{};
  if (squared < 1e-12) {
    for (int i = 0; i < 3; ++i) out[i] = a.position[i] + d[i] * t;
    return out;
  }
  const double c = std::sqrt(squared);
  const double t2 = t * t;
  const double t3 = t2 * t;
  const double h00 = 2 * t3 - 3 * t2 + 1;
  const double h10 = t3 - 2 * t2 + t;
  const double h01 = -2 * t3 + 3 * t2;
  const double h11 = t3 - t2;
  for (int i = 0; i < 3; ++i) {
    out[i] = h00 * a.position[i] + h10 * c * a.forward[i] + h01 * b.position[i] + h11 * c * b.forward[i];
  }
  return out;
}

// Shortest-arc spherical interpolation from a towards b.
Eigen::Quaterniond interpolateRotation(const Eigen::Quaterniond& a, const Eigen::Quaterniond& b, double t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  double bx = b.x(), by = b.y(), bz = b.z(), bw = b.w();
  double dot = a.x() * bx + a.y() * by + a.z() * bz + a.w() * bw;
  if (dot < 0) {
    bx = -bx, by = -by, bz = -bz, bw = -bw;
    dot = -dot;
  }
  if (dot >= 1) return a;
  const double sqrSin = 1 - dot * dot;
  if (sqrSin <= std::numeric_limits<double>::denorm_min()) {
    const double s = 1 - t;
    return three::normalized(
        three::quat(s * a.x() + t * bx, s * a.y() + t * by, s * a.z() + t * bz, s * a.w() + t * bw));
  }
  const double sinHalf = std::sqrt(sqrSin);
  const double half = std::atan2(sinHalf, dot);
  const double ra = std::sin((1 - t) * half) / sinHalf;
  const double rb = std::sin(t * half) / sinHalf;
  return three::quat(a.x() * ra + bx * rb, a.y() * ra + by * rb, a.z() * ra + bz * rb, a.w() * ra + bw * rb);
}

const FrameRangeSpec* findRangeForFrame(std::int64_t index, const FrameLoadSpec& loadPlan) {
  for (const auto& range : loadPlan.ranges) {
    if (range.start() <= index && index <= range.end()) return &range;
  }
  return nullptr;
}

std::optional<std::int64_t> findPrevStepIndex(const std::vector<std::int64_t>& steps, std::int64_t index) {
  std::optional<std::int64_t> out;
  for (const auto step : steps) {
    if (step < index) out = step;
  }
  return out;
}

std::optional<std::int64_t> findNextStepIndex(const std::vector<std::int64_t>& steps, std::int64_t index) {
  for (const auto step : steps) {
    if (step > index) return step;
  }
  return std::nullopt;
}

std::optional<LidarFrameKey> frameKeyForIndex(std::int64_t index, const AllFramesSensorData& sensorData,
                                              const std::vector<LidarFrameKey>& allFramesInOrder) {
  for (const auto& key : allFramesInOrder) {
    if (key.index == index) return key;
  }
  const auto it = sensorData.find(index);
  if (it == sensorData.end()) return std::nullopt;
  return it->second.frameKey;
}

// Writes the frames strictly between a and b, overwriting what the track held there.
void interpolateBetween(const LidarFrameCuboidData& from, std::int64_t a, const LidarFrameCuboidData& to,
                        std::int64_t b, const AllFramesSensorData& sensorData, FramesToCuboids& track,
                        FrameKeySet& written) {
  if (b - a <= 1) return;
  for (auto it = sensorData.upper_bound(a); it != sensorData.end() && it->first < b; ++it) {
    if (!it->second.frameKey) continue;
    const double t = static_cast<double>(it->first - a) / static_cast<double>(b - a);
    track.set(*it->second.frameKey, SampledFrameInterpolator::interpolateSingleFrame(from, it->second.sensor, to, t));
    written.insert(*it->second.frameKey);
  }
}

const FrameRangeSpec* sampledRangeSpanning(std::int64_t a, std::int64_t b, const FrameLoadSpec& loadPlan) {
  for (const auto& range : loadPlan.ranges) {
    if (range.step() > 1 && range.start() <= a && a <= range.end() && range.start() <= b && b <= range.end()) {
      return &range;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<std::int64_t> FrameLoadSpec::frameIndices() const {
  std::set<std::int64_t> all;
  for (const auto& range : ranges) {
    for (const auto index : range.expand()) all.insert(index);
  }
  return {all.begin(), all.end()};
}

three::Vec3 cuboidSensorPosition(const LidarSensor& sensor) {
  return three::toThreeVector3(sensor.positionWithCalibrationDelta());
}

const three::Quat& cuboidSensorQuaternion(const LidarSensor& sensor) {
  return sensor.threeQuaternionWithCalibrationDelta();
}

PointCloudCuboid SampledFrameInterpolator::interpolateCuboid(const PointCloudCuboid& source, const LidarSensor& target,
                                                            const PointCloudCuboid& to, double t, bool uniqueSize,
                                                            const std::optional<QUuid>& uid) {
  if (!std::isfinite(t)) t = 0;
  const Pose a = worldPose(source);
  const Pose b = worldPose(to);
  const auto position = interpolatePosition(a, b, t);
  const Eigen::Quaterniond rotation = interpolateRotation(a.rotation, b.rotation, t);

  PointCloudCuboid::WorldPose pose;
  pose.label = source.label();
  pose.uid = uid;
  pose.sensorPosition = cuboidSensorPosition(target);
  pose.sensorQuaternion = cuboidSensorQuaternion(target);
  pose.objectId = source.objectId();
  pose.uniqueSize = uniqueSize;
  pose.dx = source.dx();
  pose.dy = source.dy();
  pose.dz = source.dz();
  pose.worldPx = position[0];
  pose.worldPy = position[1];
  pose.worldPz = position[2];
  pose.worldQx = rotation.x();
  pose.worldQy = rotation.y();
  pose.worldQz = rotation.z();
  pose.worldQw = rotation.w();
  return PointCloudCuboid::fromWorldSpacePositionAndRotation(pose);
}

LidarFrameCuboidData SampledFrameInterpolator::interpolateSingleFrame(const LidarFrameCuboidData& from,
                                                                      const LidarSensor& target,
                                                                      const LidarFrameCuboidData& to, double t,
                                                                      std::optional<bool> uniqueSize) {
  const auto& source = from.cuboid();
  auto cuboid = interpolateCuboid(source, target, to.cuboid(), t, uniqueSize.value_or(source.uniqueSize()), source.uid());
  return from.copyWith({.cuboid = cuboid,
                        .creationOrigin = ostrel_common::DatasetObjectEditionOrigin::interpolated,
                        .originalCreationGeometry = cuboid});
}

LidarFrameCuboidData SampledFrameInterpolator::interpolateBetweenFrames(const LidarFrameCuboidData& a,
                                                                        std::int64_t aIndex, std::int64_t targetIndex,
                                                                        const LidarSensor& target,
                                                                        const LidarFrameCuboidData& b,
                                                                        std::int64_t bIndex,
                                                                        std::optional<bool> uniqueSize) {
  if (aIndex == bIndex) return interpolateSingleFrame(a, target, b, 0, uniqueSize);
  if (aIndex < bIndex) {
    const double t = static_cast<double>(targetIndex - aIndex) / static_cast<double>(bIndex - aIndex);
    return interpolateSingleFrame(a, target, b, t, uniqueSize);
  }
  const double t = static_cast<double>(targetIndex - bIndex) / static_cast<double>(aIndex - bIndex);
  return interpolateSingleFrame(b, target, a, t, uniqueSize);
}

std::optional<SampledStepNeighbours> SampledFrameInterpolator::sampledStepNeighbours(std::int64_t frameIndex,
                                                                                     const FrameLoadSpec& loadPlan) {
  const auto* range = findRangeForFrame(frameIndex, loadPlan);
  if (!range || range->step() <= 1) return std::nullopt;
  const auto steps = range->expand();
  return SampledStepNeighbours{findNextStepIndex(steps, frameIndex), findPrevStepIndex(steps, frameIndex)};
}

FrameKeySet SampledFrameInterpolator::getIntermediateFrameKeys(const LidarFrameKey& frame,
                                                               const AllFramesSensorData& sensorData,
                                                               const FrameLoadSpec& loadPlan) {
  FrameKeySet out;
  const auto neighbours = sampledStepNeighbours(frame.index, loadPlan);
  if (!neighbours) return out;
  auto collect = [&sensorData, &out](std::int64_t lo, std::int64_t hi) {
    for (auto it = sensorData.upper_bound(lo); it != sensorData.end() && it->first < hi; ++it) {
      if (it->second.frameKey) out.insert(*it->second.frameKey);
    }
  };
  if (neighbours->previous) collect(*neighbours->previous, frame.index);
  if (neighbours->next) collect(frame.index, *neighbours->next);
  return out;
}

std::optional<TrackWrite> SampledFrameInterpolator::interpolate(const LidarFrameKey& frame,
                                                                const AllFramesSensorData& sensorData,
                                                                const FramesToCuboids& track, const FrameLoadSpec& loadPlan,
                                                                const std::vector<LidarFrameKey>& allFramesInOrder) {
  const auto* range = findRangeForFrame(frame.index, loadPlan);
  if (!range || range->step() <= 1) return std::nullopt;
  const auto* edited = track.find(frame);
  if (!edited) return std::nullopt;
  TrackWrite out{{}, track};
  const auto steps = range->expand();
  if (const auto previous = findPrevStepIndex(steps, frame.index)) {
    const auto key = frameKeyForIndex(*previous, sensorData, allFramesInOrder);
    if (const auto* entry = key ? track.find(*key) : nullptr) {
      interpolateBetween(*entry, *previous, *edited, frame.index, sensorData, out.frames, out.written);
    }
  }
  if (const auto next = findNextStepIndex(steps, frame.index)) {
    const auto key = frameKeyForIndex(*next, sensorData, allFramesInOrder);
    if (const auto* entry = key ? track.find(*key) : nullptr) {
      interpolateBetween(*edited, frame.index, *entry, *next, sensorData, out.frames, out.written);
    }
  }
  if (out.written.empty()) return std::nullopt;
  return out;
}

std::optional<TrackWrite> SampledFrameInterpolator::interpolateBetweenAnchors(const AllFramesSensorData& sensorData,
                                                                              const std::vector<LidarFrameKey>& anchors,
                                                                              const FramesToCuboids& track,
                                                                              const FrameLoadSpec& loadPlan) {
  if (anchors.size() < 2) return std::nullopt;
  auto sorted = anchors;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const LidarFrameKey& a, const LidarFrameKey& b) { return a.index < b.index; });
  TrackWrite out{{}, track};
  const auto loaded = loadPlan.frameIndices();
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
    const auto& a = sorted[i];
    const auto& b = sorted[i + 1];
    const auto* from = track.find(a);
    const auto* to = track.find(b);
    if (!from || !to || !sampledRangeSpanning(a.index, b.index, loadPlan)) continue;
    const auto firstLoadedAfter = std::upper_bound(loaded.begin(), loaded.end(), a.index);
    if (firstLoadedAfter != loaded.end() && *firstLoadedAfter < b.index) continue;
    interpolateBetween(*from, a.index, *to, b.index, sensorData, out.frames, out.written);
  }
  if (out.written.empty()) return std::nullopt;
  return out;
}

}  // namespace annotation_editor

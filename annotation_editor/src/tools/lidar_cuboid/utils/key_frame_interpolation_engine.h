#pragma once
// Keeps a key-frame track consistent: key frames never move by themselves, and the frames
// strictly between two linked key frames (a live span) are derived from them. Every operation
// takes a track and returns one; a track it does not change comes back as the very same map.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "annotation_editor/src/tools/lidar_cuboid/models/frames_to_cuboids.h"
#include "annotation_editor/src/tools/lidar_cuboid/utils/sampled_frame_interpolator.h"

namespace annotation_editor {

// Two key frames that are neighbours in frame order; `from` has the smaller index.
struct KeyFrameSpan {
  ostrel_common::LidarFrameKey from;
  ostrel_common::LidarFrameKey to;
  friend bool operator==(const KeyFrameSpan&, const KeyFrameSpan&) = default;
};

// The nearest key frames after and before a frame index; a key frame at the index is neither.
struct EnclosingKeyFrames {
  std::optional<ostrel_common::LidarFrameKey> next;
  std::optional<ostrel_common::LidarFrameKey> previous;
  friend bool operator==(const EnclosingKeyFrames&, const EnclosingKeyFrames&) = default;
};

// A track after an operation and the frames whose entries it changed.
struct DerivedTrack {
  FrameKeySet derived;
  FramesToCuboids frames;
};
struct SealedTrack {
  FramesToCuboids frames;
  std::vector<ostrel_common::LidarFrameKey> touched;
};

class KeyFrameInterpolationEngine {
 public:
  static EnclosingKeyFrames enclosingKeyFrames(std::int64_t frameIndex, const FramesToCuboids& track);
  // Whether the span from one key frame to the next is linked on both sides.
  static bool spanIsLive(const ostrel_common::LidarFrameCuboidData* from, const ostrel_common::LidarFrameCuboidData* to);
  static std::vector<KeyFrameSpan> liveSpans(const FramesToCuboids& track);

  // Links (or unlinks) two key frames: the earlier one's forward flag and the later one's
  // backward flag. The same map when either frame is not a key frame or nothing changes.
  static FramesToCuboids setSpanConnected(bool connected, const FramesToCuboids& track,
                                          const ostrel_common::LidarFrameKey& a, const ostrel_common::LidarFrameKey& b);

  // The frames strictly between a and b (either order) that are not key frames. With sensor
  // data every frame of the sequence there counts, held by the track or not.
  static std::vector<ostrel_common::LidarFrameKey> derivedFramesBetween(
      const FramesToCuboids& track, const ostrel_common::LidarFrameKey& a, const ostrel_common::LidarFrameKey& b,
      const AllFramesSensorData* allFramesSensorData = nullptr);
  // The key frame after (forward) or before the given key frame, or none.
  static std::optional<ostrel_common::LidarFrameKey> neighbourKeyFrame(bool forward, const FramesToCuboids& track,
                                                                      const ostrel_common::LidarFrameKey& keyFrame);

  // The derived frames that follow the key frame: those of its live spans.
  static std::vector<ostrel_common::LidarFrameKey> framesAffectedBy(const AllFramesSensorData& allFramesSensorData,
                                                                    const FramesToCuboids& track,
                                                                    const ostrel_common::LidarFrameKey& keyFrame);
  // Re-derives the live spans on both sides of every changed key frame.
  template <typename Keys>
  static DerivedTrack deriveSpansAround(const AllFramesSensorData& allFramesSensorData, const Keys& changed,
                                        const FramesToCuboids& track) {
    return deriveSpansAround(allFramesSensorData, std::vector<ostrel_common::LidarFrameKey>(changed.begin(), changed.end()),
                             track);
  }
  static DerivedTrack deriveSpansAround(const AllFramesSensorData& allFramesSensorData,
                                        const std::vector<ostrel_common::LidarFrameKey>& changed,
                                        const FramesToCuboids& track);
  // Drops the derived frames that no live span covers.
  static FramesToCuboids removeOrphanedDerivedFrames(const FramesToCuboids& track);
  // Splits the track at a frame whose cuboid was removed, so nothing links across the hole.
  static SealedTrack sealHoleAroundRemovedFrame(const FramesToCuboids& track, std::int64_t removedIndex,
                                                const std::optional<SampledStepNeighbours>& stepNeighbours);

  // Whether two derived cuboids differ beyond what re-deriving may change by rounding.
  static bool geometryDiffers(const ostrel_common::PointCloudCuboid& a, const ostrel_common::PointCloudCuboid& b);
};

}  // namespace annotation_editor

#pragma once
// How every cuboid edit ends: the edited frames are fitted back into the track's key-frame
// structure (or, for a legacy track, the track is re-linked and its sampled gaps refilled), and
// the difference between the old and the new track becomes one change record. Also the copy of
// the active cuboid to neighbouring frames of a legacy track. Pure functions over tracks; the
// tool's handlers keep the history and emit the states.
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "annotation_editor/src/tools/lidar_cuboid/models/cuboid_transform_change.h"
#include "annotation_editor/src/tools/lidar_cuboid/utils/key_frame_interpolation_engine.h"

namespace annotation_editor {

// A loaded lidar frame: its key and its sensor pose.
struct LoadedLidarFrame {
  ostrel_common::LidarFrameKey frameKey;
  ostrel_common::LidarSensor sensor;
};

// What the cuboid routines need of the loaded sequence.
struct CuboidSequenceData {
  std::vector<LoadedLidarFrame> loadedFrames;
  // Every frame, loaded or not, with its stored sensor pose.
  AllFramesSensorData allFramesSensorData;
  // Present when only sampled frames are loaded.
  std::optional<FrameLoadSpec> frameLoadSpec;
};

// A frame that has neither a loaded nor a stored sensor pose.
class MissingFrameSensorData : public std::runtime_error {
 public:
  explicit MissingFrameSensorData(const ostrel_common::LidarFrameKey& frame);
};

// The sensor pose of the loaded frame, else the stored pose for its index.
const ostrel_common::LidarSensor& sensorForFrame(const CuboidSequenceData& sequence,
                                                 const ostrel_common::LidarFrameKey& frame);

// Every frame's record, the loaded frames overriding the stored ones.
AllFramesSensorData derivableSensorData(const CuboidSequenceData& sequence);

// Keeps the derivable sensor data of the last sequence object asked about.
class DerivableSensorDataCache {
 public:
  const AllFramesSensorData& get(const std::shared_ptr<const CuboidSequenceData>& sequence);

 private:
  std::shared_ptr<const CuboidSequenceData> sequence_;
  AllFramesSensorData data_;
};

// The change from `before` to `after` over the frames whose entries differ; none when equal.
std::optional<CuboidTransformChange> buildTransformChange(const FramesToCuboids& after, const FramesToCuboids& before);

// A legacy track with every frame a key frame linked to its direct frame neighbours.
FramesToCuboids legacyTrackHeldFullyKeyed(const FramesToCuboids& track);

struct KeyFrameDerivationOptions {
  std::vector<ostrel_common::LidarFrameKey> fillGapsAround{};
  bool promoteEditedFrames = true;
};
// Fits edited frames back into the key-frame structure and re-derives the spans they touch.
DerivedTrack applyKeyFrameDerivation(const AllFramesSensorData& derivable,
                                     const std::vector<ostrel_common::LidarFrameKey>& editedFrames,
                                     const FramesToCuboids& track, const KeyFrameDerivationOptions& options = {});

struct AutoInterpolationOptions {
  // The edited frames; the active frame alone when none.
  std::optional<std::vector<ostrel_common::LidarFrameKey>> modifiedKeyframes{};
  // A cuboid was just placed at the active frame: link it to the key frames on both sides.
  bool placedActiveFrame = false;
};
FramesToCuboids applyAutoInterpolation(const CuboidSequenceData& sequence, const AllFramesSensorData& derivable,
                                       const FramesToCuboids& track, const ostrel_common::LidarFrameKey& activeFrame,
                                       const std::vector<ostrel_common::LidarFrameKey>& allFramesInOrder,
                                       const AutoInterpolationOptions& options = {});

// The frames whose cuboids may change when the edited frames change (not the edited ones).
FrameKeySet collateralFramesFor(const CuboidSequenceData& sequence, const AllFramesSensorData& derivable,
                                const std::vector<ostrel_common::LidarFrameKey>& editedFrames,
                                const FramesToCuboids& track);

enum class CopyToFramesKind { nextFrame, previousFrame, allNextFrames, allPreviousFrames };

// The legacy track with the active cuboid copied along the motion towards the next cuboid in
// the chosen direction; none for a key-frame track, without an active cuboid, or when there is
// no frame to copy to. Fails with MissingFrameSensorData for a target frame without a pose.
std::optional<FramesToCuboids> copyToFrames(CopyToFramesKind kind, const CuboidSequenceData& sequence,
                                            const AllFramesSensorData& derivable, const FramesToCuboids& track,
                                            const ostrel_common::LidarFrameKey& activeFrame,
                                            const std::vector<ostrel_common::LidarFrameKey>& allFramesInOrder);

}  // namespace annotation_editor

#pragma once
// One cuboid track: the object followed through the frames of a sequence, one cuboid per
// annotated frame, with the key-frame bookkeeping every cuboid carries. Key frames are placed
// by the annotator; the frames strictly between two linked key frames are derived from them.
#include <QUuid>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "annotation_editor/src/tools/lidar_cuboid/models/frames_to_cuboids.h"
#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"
#include "ostrel_common/models/support/annotation_object.h"
#include "ostrel_common/models/support/nullable.h"

namespace annotation_editor {

using ostrel_common::CuboidTrackEditingMode;

// Joins the timeline draws between a frame cell and its neighbours.
struct RunLink {
  bool backward = false;
  bool forward = false;
  friend bool operator==(const RunLink&, const RunLink&) = default;
};

// The key frames that bound the linked span (or spans) around a frame.
struct KeyFrameBounds {
  std::optional<ostrel_common::LidarFrameKey> previous;
  std::optional<ostrel_common::LidarFrameKey> next;
  friend bool operator==(const KeyFrameBounds&, const KeyFrameBounds&) = default;
};

// Frame indices start..end, both included.
struct FrameIndexSpan {
  std::int64_t start = 0;
  std::int64_t end = 0;
  friend bool operator==(const FrameIndexSpan&, const FrameIndexSpan&) = default;
};

// The keys of the track sorted by frame index; entries of equal index keep their order.
std::vector<ostrel_common::LidarFrameKey> framesInIndexOrder(const FramesToCuboids& frames);
// The entries in the same order, pointing into the track.
std::vector<const FramesToCuboids::Entry*> entriesInIndexOrder(const FramesToCuboids& frames);
// The keys whose cuboid is a key frame, sorted by frame index.
std::vector<ostrel_common::LidarFrameKey> sortedKeyFrames(const FramesToCuboids& frames);

struct LidarCuboidInstanceFigureData {
  FramesToCuboids framesToCuboids;
  std::optional<ostrel_common::AnnotationObject> annotationObject;
  // Quality-control status of the track's result; every copy keeps it.
  ostrel_common::ResultQcStatus qcStatus = ostrel_common::ResultQcStatus::inProgress;

  struct CopyArgs {
    std::optional<ostrel_common::Nullable<ostrel_common::AnnotationObject>> annotationObject{};
    std::optional<FramesToCuboids> framesToCuboids{};
  };
  LidarCuboidInstanceFigureData copyWith(const CopyArgs& args) const;

  // The object id of the cuboid of the first entry in insertion order; none for an empty track.
  std::optional<QUuid> trackingUid() const {
    if (framesToCuboids.empty()) return std::nullopt;
    return framesToCuboids.front().second.cuboid().objectId();
  }

  // Key frames for an empty track; legacy as soon as one cuboid is legacy or predates the
  // key-frame schema.
  static CuboidTrackEditingMode editingModeOf(const FramesToCuboids& frames);
  CuboidTrackEditingMode editingMode() const { return editingModeOf(framesToCuboids); }
  bool isKeyFrameTrack() const { return editingMode() == CuboidTrackEditingMode::keyFrames; }

  // Every frame becomes a key frame in `mode`, linked to a neighbour exactly when that
  // neighbour's frame index is next to its own; the entries come out in frame order.
  LidarCuboidInstanceFigureData withAllFramesAsKeyFrames(CuboidTrackEditingMode mode) const;

  bool isLegacyKeyFrameTrack() const;
  bool hasMixedKeyFrameSchemaVersions() const;
  bool needsLegacyKeyFrameNormalization() const { return isLegacyKeyFrameTrack() || hasMixedKeyFrameSchemaVersions(); }

  std::vector<ostrel_common::LidarFrameKey> keyFrames() const { return sortedKeyFrames(framesToCuboids); }
  // Runs follow links, not frame contiguity: a key frame not linked back starts a new run and
  // derived frames join the current one.
  std::vector<std::vector<ostrel_common::LidarFrameKey>> runs() const;
  // Empty unless the track is in key-frame mode.
  std::unordered_map<ostrel_common::LidarFrameKey, RunLink> runLinks() const;
  KeyFrameBounds keyFrameBoundsAround(std::int64_t frameIndex) const;
  // The frames an edit at the index affects; none unless the track is in key-frame mode and
  // holds a cuboid there.
  std::optional<FrameIndexSpan> spanRangeAround(std::int64_t frameIndex) const;
  // Chain ends and lone key frames: key frames not linked on both sides.
  bool isTerminalKeyFrame(const ostrel_common::LidarFrameKey& frame) const;

  friend bool operator==(const LidarCuboidInstanceFigureData&, const LidarCuboidInstanceFigureData&) = default;
};

}  // namespace annotation_editor

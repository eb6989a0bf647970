#pragma once
// What decides whether a single lidar point is drawn: category and instance visibility, the
// current chunk, show-only point sets and categories, and the isolation of one annotated object.
// The rules themselves are operations of the lidar data mesh manager; this header holds their
// configurations and the chunk rules that need no manager.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ostrel_common/models/lidar_camera_image/lidar_camera_image.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "ostrel_common/models/mask/segmentation_types.h"

namespace annotation_editor {

// Per frame, the ascending point indices that alone are shown.
struct ShowOnlyPointsConfig {
  std::unordered_map<ostrel_common::LidarFrameKey, std::vector<int>> pointsByFrame;
  bool operator==(const ShowOnlyPointsConfig&) const = default;
};

// Per frame, the ascending point indices inside the current chunk.
struct ShowPointsInChunkConfig {
  std::unordered_map<ostrel_common::LidarFrameKey, std::vector<int>> pointsByFrame;
  bool operator==(const ShowPointsInChunkConfig&) const = default;
};

// When not empty, only points with one of these labels are shown.
struct ShowOnlyCategoriesConfig {
  std::vector<int> categories;
  bool operator==(const ShowOnlyCategoriesConfig&) const = default;
};

// Isolation of one annotated object: the instance segmentation figure's frames (one per frame)
// and the category and instance to keep. Compared by identity.
struct FigurePointsFilter {
  std::vector<ostrel_common::FrameObjectInstanceSegmentationData> frames;
  int category = 0;
  int instanceId = 0;
};

using ostrel_common::SegmentationCategoryVisibility;

// Point i is a member when bit (i mod 8) of byte i / 8 is set.
using ChunkMembership = std::vector<std::uint8_t>;

// Whether the chunk rule applies to the frame at all.
bool filtersFrameWithChunk(const ostrel_common::LidarFrameKey& frame, bool hideUnclassifiedChunkFrames,
                           const std::optional<ShowPointsInChunkConfig>& config);
// Whether the frame is hidden whole because the chunk configuration does not list it.
bool hidesUnclassifiedChunkFrame(const ostrel_common::LidarFrameKey& frame, bool hideUnclassifiedChunkFrames,
                                 const std::optional<ShowPointsInChunkConfig>& config);
// The frames whose chunk lists differ; none means every frame changed.
std::optional<std::unordered_set<ostrel_common::LidarFrameKey>> changedChunkFrameKeys(
    const std::optional<ShowPointsInChunkConfig>& previous, const std::optional<ShowPointsInChunkConfig>& next);
// Membership bits of `pointCount` points from an index list (indices outside the range ignored).
ChunkMembership chunkMembershipOf(const std::vector<int>* indices, int pointCount);

}  // namespace annotation_editor

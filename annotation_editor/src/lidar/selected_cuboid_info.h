#pragma once
// What the selected-cuboid bar of the lidar editor shows and checks: the size text, the frame
// span of a track, and which frames block moving cuboids onto another track.
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/lidar/lidar_figures.h"

namespace annotation_editor {

// "LxWxH: 4.5 x 1.9 x 1.6"
std::string cuboidSizeText(const ostrel_common::PointCloudCuboid& cuboid);

// "frame 7", "frames 3–9", none for a track without frames.
std::optional<std::string> frameSpanLabel(const LidarCuboidInstanceFigure& track);

// The frames of `frames` on which `target` already has a cuboid, in the order of `frames`.
std::vector<LidarFrameKey> retrackConflicts(const LidarCuboidInstanceFigure& target, const std::vector<LidarFrameKey>& frames);

// The message of the dialog that refuses a re-track onto occupied frames.
std::string retrackBlockedMessage(const std::vector<LidarFrameKey>& conflicts);

}  // namespace annotation_editor

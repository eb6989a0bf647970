#include "ostrel_common/models/point_cloud_cuboid/lidar_frame_cuboid_data.h"

namespace ostrel_common {

LidarFrameCuboidData LidarFrameCuboidData::copyWithEditingMode(CuboidTrackEditingMode mode) const {
  if (cuboid_.editingMode() == mode && cuboid_.keyFrameSchemaVersion()) return *this;
  return LidarFrameCuboidData(
      cuboid_.copyWith({.keyFrameSchemaVersion = Nullable<std::int64_t>(PointCloudCuboid::kWriterKeyFrameSchemaVersion),
                        .editingMode = Nullable<CuboidTrackEditingMode>(mode)}),
      creationOrigin_, originalCreationGeometry_);
}

LidarFrameCuboidData LidarFrameCuboidData::copyWithKeyFrameFlag(bool isKeyFrame, std::optional<bool> continuesBackward,
                                                                std::optional<bool> continuesForward) const {
  const bool back = isKeyFrame && continuesBackward.value_or(cuboid_.continuesBackward());
  const bool fwd = isKeyFrame && continuesForward.value_or(cuboid_.continuesForward());
  if (isKeyFrame == cuboid_.isKeyFrame() && back == cuboid_.continuesBackward() && fwd == cuboid_.continuesForward()) {
    return *this;
  }
  return LidarFrameCuboidData(
      cuboid_.copyWith({.isKeyFrame = isKeyFrame, .continuesBackward = back, .continuesForward = fwd}), creationOrigin_,
      originalCreationGeometry_);
}

}  // namespace ostrel_common

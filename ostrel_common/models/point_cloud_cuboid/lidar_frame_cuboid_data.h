#pragma once
// One frame's entry of a cuboid track (the box, how it came about and its geometry at creation),
// and what the 3D scene draws for one cuboid.
#include <QUuid>
#include <optional>
#include <string>

#include "ostrel_api/generated/enums.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"

namespace ostrel_common {

using DatasetObjectEditionOrigin = ostrel_api::DatasetObjectEditionOrigin;

// The tag a ray cast reports for a cuboid.
struct CuboidRaycastInfo {
  LidarFrameKey frameKey;
  QUuid objectUid;
  bool operator==(const CuboidRaycastInfo&) const = default;
};

class LidarFrameCuboidData {
 public:
  LidarFrameCuboidData(PointCloudCuboid cuboid, std::optional<DatasetObjectEditionOrigin> creationOrigin = std::nullopt,
                       std::optional<PointCloudCuboid> originalCreationGeometry = std::nullopt)
      : cuboid_(std::move(cuboid)),
        creationOrigin_(creationOrigin),
        originalCreationGeometry_(std::move(originalCreationGeometry)) {}

  const PointCloudCuboid& cuboid() const { return cuboid_; }
  const std::optional<DatasetObjectEditionOrigin>& creationOrigin() const { return creationOrigin_; }
  const std::optional<PointCloudCuboid>& originalCreationGeometry() const { return originalCreationGeometry_; }

  struct CopyArgs {
    std::optional<PointCloudCuboid> cuboid{};
    std::optional<DatasetObjectEditionOrigin> creationOrigin{};
    std::optional<PointCloudCuboid> originalCreationGeometry{};
  };
  LidarFrameCuboidData copyWith(const CopyArgs& args) const {
    return LidarFrameCuboidData(args.cuboid.value_or(cuboid_), args.creationOrigin ? args.creationOrigin : creationOrigin_,
                                args.originalCreationGeometry ? args.originalCreationGeometry : originalCreationGeometry_);
  }

  // This entry unchanged when the cuboid already has the mode and a key-frame version;
  // otherwise the mode with key-frame version 2.
  LidarFrameCuboidData copyWithEditingMode(CuboidTrackEditingMode mode) const;
  // Key-frame flags: a non-key frame never continues; absent continuations keep the cuboid's.
  // This entry unchanged when the flags are already so.
  LidarFrameCuboidData copyWithKeyFrameFlag(bool isKeyFrame, std::optional<bool> continuesBackward = std::nullopt,
                                            std::optional<bool> continuesForward = std::nullopt) const;
  // The entry of a box that propagation copied into this frame.
  LidarFrameCuboidData copyWithPropagatedOverwrite(const PointCloudCuboid& cuboid) const {
    return LidarFrameCuboidData(cuboid, DatasetObjectEditionOrigin::copiedFromFrame, cuboid);
  }

  bool operator==(const LidarFrameCuboidData&) const = default;

 private:
  PointCloudCuboid cuboid_;
  std::optional<DatasetObjectEditionOrigin> creationOrigin_;
  std::optional<PointCloudCuboid> originalCreationGeometry_;
};

struct PointCloudCuboidRenderInfo {
  PointCloudCuboid cuboid;
  std::optional<CuboidRaycastInfo> raycastInfo;
  bool operator==(const PointCloudCuboidRenderInfo&) const = default;
};

// What the save path hands on for a new cuboid.
struct NewCuboidRecord {
  PointCloudCuboid cuboid;
  std::string datasetItemUid;
  bool frClassChanged = false;
  std::optional<DatasetObjectEditionOrigin> origin;
  std::optional<PointCloudCuboid> originalCreationGeometry;
};

}  // namespace ostrel_common

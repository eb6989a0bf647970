#include "ostrel_common/models/point_cloud_cuboid/lidar_frame_cuboid_data.h"

#include <gtest/gtest.h>

#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {
namespace {

PointCloudCuboid cuboid(std::optional<std::int64_t> version, std::optional<CuboidTrackEditingMode> mode,
                        bool keyFrame = false) {
  PointCloudCuboid::Fields f;
  f.objectId = parseUuid("00000000-0000-4000-8000-000000000001");
  f.dx = f.dy = f.dz = 1;
  f.keyFrameSchemaVersion = version;
  f.editingMode = mode;
  f.isKeyFrame = keyFrame;
  f.continuesBackward = keyFrame;
  return PointCloudCuboid(f);
}

TEST(LidarFrameCuboidDataTest, EditingMode) {
  const LidarFrameCuboidData withVersion(cuboid(1, CuboidTrackEditingMode::legacy), DatasetObjectEditionOrigin::cloned);
  const auto same = withVersion.copyWithEditingMode(CuboidTrackEditingMode::legacy);
  EXPECT_EQ(same.cuboid().keyFrameSchemaVersion(), 1);
  const LidarFrameCuboidData noVersion(cuboid(std::nullopt, CuboidTrackEditingMode::legacy));
  EXPECT_EQ(noVersion.copyWithEditingMode(CuboidTrackEditingMode::legacy).cuboid().keyFrameSchemaVersion(), 2);
  const auto changed = withVersion.copyWithEditingMode(CuboidTrackEditingMode::keyFrames);
  EXPECT_EQ(changed.cuboid().editingMode(), CuboidTrackEditingMode::keyFrames);
  EXPECT_EQ(changed.cuboid().keyFrameSchemaVersion(), 2);
  EXPECT_EQ(changed.creationOrigin(), DatasetObjectEditionOrigin::cloned);
}

TEST(LidarFrameCuboidDataTest, KeyFrameFlags) {
  const LidarFrameCuboidData plain(cuboid(2, std::nullopt));
  const auto notKey = plain.copyWithKeyFrameFlag(false, std::nullopt, true);
  EXPECT_FALSE(notKey.cuboid().continuesForward());
  EXPECT_FALSE(notKey.cuboid().continuesBackward());

  const LidarFrameCuboidData key(cuboid(2, std::nullopt, true), DatasetObjectEditionOrigin::manualDraw);
  EXPECT_EQ(key.copyWithKeyFrameFlag(true), key);
  const auto forward = key.copyWithKeyFrameFlag(true, std::nullopt, true);
  EXPECT_TRUE(forward.cuboid().continuesBackward());  // kept
  EXPECT_TRUE(forward.cuboid().continuesForward());
  EXPECT_EQ(forward.creationOrigin(), DatasetObjectEditionOrigin::manualDraw);
  const auto cleared = key.copyWithKeyFrameFlag(false, true, true);
  EXPECT_FALSE(cleared.cuboid().isKeyFrame());
  EXPECT_FALSE(cleared.cuboid().continuesBackward());
}

TEST(LidarFrameCuboidDataTest, PropagatedOverwriteReplacesEverything) {
  const LidarFrameCuboidData entry(cuboid(2, std::nullopt), DatasetObjectEditionOrigin::manualDraw, cuboid(1, std::nullopt));
  const auto other = cuboid(2, std::nullopt).copyWith({.dx = 5.0});
  const auto copied = entry.copyWithPropagatedOverwrite(other);
  EXPECT_EQ(copied.creationOrigin(), DatasetObjectEditionOrigin::copiedFromFrame);
  EXPECT_EQ(copied.originalCreationGeometry(), other);
  EXPECT_EQ(copied.cuboid(), other);
  EXPECT_EQ(entry.copyWith({.cuboid = other}).creationOrigin(), DatasetObjectEditionOrigin::manualDraw);
}

}  // namespace
}  // namespace ostrel_common

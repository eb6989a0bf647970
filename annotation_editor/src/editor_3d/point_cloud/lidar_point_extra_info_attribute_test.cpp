#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/point_cloud/lidar_point_extra_info_attribute.h"
#include "platform/scene3d/material.h"

namespace annotation_editor {
namespace {

TEST(LidarPointExtraInfoAttribute, FlagsAndLookup) {
  auto geometry = std::make_shared<platform::scene3d::BufferGeometry>();
  platform::scene3d::Points points(geometry, std::make_shared<platform::scene3d::PointsMaterial>());
  EXPECT_EQ(LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(points), nullptr);
  auto attribute = std::make_shared<LidarPointExtraInfoAttribute>(4);
  LidarPointExtraInfoAttribute::setToGeometry(*geometry, attribute);
  ASSERT_EQ(LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(points), attribute);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(attribute->isPointVisible(i));
  attribute->bytes()[1] = LidarPointExtraInfoAttribute::kHidden | LidarPointExtraInfoAttribute::kMergeHighlighted;
  attribute->bytes()[2] = LidarPointExtraInfoAttribute::kSplitDimmed;
  attribute->markNeedsUpdate();
  EXPECT_FALSE(attribute->isPointVisible(1));  // 5: hidden and highlighted
  EXPECT_TRUE(attribute->isPointVisible(2));
  EXPECT_EQ(attribute->version(), 1u);
  EXPECT_EQ(attribute->type(), platform::scene3d::ComponentType::UInt8);
  EXPECT_FALSE(attribute->normalized());
}

}  // namespace
}  // namespace annotation_editor

#include "varnook/common/models/shared_records.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ostrel_telemetry/telemetry.h"
#include "varnook/common/utils/spatial_reference_system.h"

namespace varnook::common {
namespace {

TEST(SharedRecords, CuboidVisibilityAndValues) {
  EXPECT_TRUE(CuboidVisibility::isCuboidVisible("a", {"a"}, true, "a"));
  EXPECT_FALSE(CuboidVisibility::isCuboidVisible("b", {}, false, "a"));
  EXPECT_FALSE(CuboidVisibility::isCuboidVisible("b", {}, true, std::nullopt));
  EXPECT_FALSE(CuboidVisibility::isCuboidVisible("b", {"b"}, false, std::nullopt));
  EXPECT_TRUE(CuboidVisibility::isCuboidVisible("c", {"b"}, false, std::nullopt));

  const ObjectDistributionObject a{"box", {}, ObjectDistributionObject::colorForKey("box"), 1};
  ObjectDistributionObject b = a;
  b.count = 2;
  EXPECT_NE(a, b);
  EXPECT_EQ(ObjectDistributionObject::colorForKey("polygon"), 0xFFA422E1u);
  EXPECT_EQ(ConfidenceBreakdownObjectCategory::of("cAR").displayName, "Car");

  FieldInfoTyped<std::string, int> field{"x", true, std::nullopt, "x"};
  const auto edited = field.copyWith("y");
  EXPECT_FALSE(edited.untouched);
  EXPECT_EQ(edited.initialValue, "x");
  EXPECT_EQ(edited.copyWith("z", std::optional<int>(3)).error, 3);
  EXPECT_EQ(MediaType::json().subtype, "json");
}

TEST(SpatialReferenceSystem, SimpleProjection) {
  std::vector<std::string> reports;
  auto previous = ostrel_telemetry::setDebugPrintSink([&](std::string_view l) { reports.emplace_back(l); });
  EXPECT_FALSE(SpatialReferenceSystem::fromServerCode("Simple"));
  ostrel_telemetry::setDebugPrintSink(previous);
  const auto srs = SpatialReferenceSystem::fromServerCode("simple");
  ASSERT_TRUE(srs);
  EXPECT_EQ(srs->projectYDown({10, 20}), (MapPoint{20, -10}));
  EXPECT_EQ(srs->unProjectYDown({20, -10}), (LatLng{10, 20}));
  EXPECT_EQ(srs->unProjectYDown({200, -100}), (LatLng{90, 180}));
  EXPECT_TRUE(std::isnan(srs->unProjectYDown({std::nan(""), 0}).longitude));
  EXPECT_EQ(MapPoint::toPoint(MapPoint{1, 2}.toOffset()), (MapPoint{1, 2}));
}

}  // namespace
}  // namespace varnook::common

#include "varnook/common/models/annotation_records.h"

namespace varnook::common {
namespace {

TEST(AnnotationRecords, OverlapPairsAreUnordered) {
  const QUuid a = QUuid::fromString(QStringLiteral("aaaaaaaa-0000-4000-8000-000000000000"));
  const QUuid b = QUuid::fromString(QStringLiteral("0bbbbbbb-0000-4000-8000-000000000000"));
  EXPECT_EQ(CuboidOverlapPair::of(a, b), CuboidOverlapPair::of(b, a));
  EXPECT_EQ(CuboidOverlapPair::of(a, b).first, b);
  EXPECT_EQ(CuboidVisiblityState{true}.toggled(), CuboidVisiblityState{false});
  EXPECT_EQ(cuboidGridViewColumnTitle(CuboidGridViewColumn::cameraViews), "Camera Views");
}

}  // namespace
}  // namespace varnook::common

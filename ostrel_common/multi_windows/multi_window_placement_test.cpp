#include "ostrel_common/multi_windows/multi_window_placement.h"

#include <gtest/gtest.h>

#include "ostrel_common/multi_windows/testing/multi_window_test_trees.h"

namespace ostrel_common {
namespace {

using O = MultiWindowElementOrientation;
using K = MultiWindowDropZoneKind;
using S = WindowSide;
using testing_trees::box;
using testing_trees::win;

MultiWindowLayoutControllerState stateOf(MultiWindowTreeNodePtr root) {
  MultiWindowLayoutControllerState s;
  s.elements = std::move(root);
  return s;
}

TEST(MultiWindowPlacementTest, SlotsFollowTheRatesAndHiddenWindowsTakeNoSpace) {
  {
    auto p = placeMultiWindowLayout(stateOf(box(O::vertical, 1, {win("a", 0.25), win("b", 0.75)})), {800, 600});
    ASSERT_EQ(p.windowSlots.size(), 2u);
    EXPECT_EQ(p.windowSlots[0].rect, QRectF(0, 0, 800, 150));
    EXPECT_EQ(p.windowSlots[1].rect, QRectF(0, 150, 800, 450));
  }
  {
    auto p = placeMultiWindowLayout(
        stateOf(box(O::horizontal, 1, {win("a", 0.5), win("m", 0.2, true), win("c", 0.3)})), {800, 100});
    EXPECT_DOUBLE_EQ(p.windowSlots[0].rect.width(), 500);
    EXPECT_TRUE(p.windowSlots[1].offscreen);
    EXPECT_DOUBLE_EQ(p.windowSlots[2].rect.left(), 500);
    EXPECT_DOUBLE_EQ(p.windowSlots[2].rect.width(), 300);
  }
  {  // a container of minimized windows is hidden itself
    auto p = placeMultiWindowLayout(
        stateOf(box(O::horizontal, 1, {win("a", 0.5), box(O::vertical, 0.5, {win("m", 0.5, true), win("n", 0.5, true)})})),
        {800, 100});
    EXPECT_DOUBLE_EQ(p.windowSlots[0].rect.width(), 800);
    EXPECT_TRUE(p.windowSlots[1].offscreen && p.windowSlots[2].offscreen);
  }
  EXPECT_TRUE(placeMultiWindowLayout(stateOf(box(O::vertical, 1, {})), {800, 600}).empty);
}

TEST(MultiWindowPlacementTest, HandlesSitOnSharedBoundariesOnlyWhenIdle) {
  auto root = box(O::horizontal, 1, {win("a", 0.5), win("m", 0.2, true), win("c", 0.3)});
  auto idle = placeMultiWindowLayout(stateOf(root), {800, 100});
  ASSERT_EQ(idle.handles.size(), 2u);
  EXPECT_EQ(idle.handles[0].node->def().elementId, "a");
  EXPECT_EQ(idle.handles[0].neighbour->def().elementId, "c");
  EXPECT_EQ(idle.handles[0].rect, QRectF(494, 0, 6, 100));
  EXPECT_EQ(idle.handles[1].rect, QRectF(500, 0, 6, 100));
  EXPECT_EQ(idle.handles[1].parentRect, QRectF(0, 0, 800, 100));

  auto full = stateOf(root);
  full.fullScreenNode = root->children()[0];
  auto p = placeMultiWindowLayout(full, {800, 100});
  EXPECT_TRUE(p.handles.empty());
  EXPECT_TRUE(p.windowSlots[0].filler);
  EXPECT_TRUE(p.windowSlots[2].offscreen);
}

TEST(MultiWindowPlacementTest, DraggingOffersWindowZonesAndFullLengthZonesAlongTheParentsAxis) {
  auto root = box(O::horizontal, 1, {win("a", 0.5), win("b", 0.5)});
  auto s = stateOf(root);
  s.dragInfo = MultiWindowDragInfo{root, win("d", 1)};
  auto p = placeMultiWindowLayout(s, {800, 400});
  EXPECT_TRUE(p.handles.empty());
  std::vector<std::tuple<K, S, QString>> zones;
  for (const auto& z : p.zones) zones.emplace_back(z.kind, z.side, z.elementId);
  ASSERT_EQ(zones.size(), 16u + 1 + 1 + 4);
  EXPECT_EQ(zones[0], std::make_tuple(K::splitHalf, S::left, QString("a")));
  EXPECT_EQ(zones[4], std::make_tuple(K::addToEdge, S::left, QString("a")));
  // a offers only its right side, b only its left; the root offers all four.
  EXPECT_EQ(zones[16], std::make_tuple(K::fullLength, S::right, QString("a")));
  EXPECT_EQ(zones[17], std::make_tuple(K::fullLength, S::left, QString("b")));
  EXPECT_EQ(std::get<1>(zones[18]), S::left);
  EXPECT_EQ(std::get<1>(zones[21]), S::bottom);

  // The topmost zone under the pointer wins: the full-length band beats the window's zones.
  EXPECT_EQ(multiWindowZoneAt(p.zones, {398, 200}), 16);
  EXPECT_EQ(p.zones[multiWindowZoneAt(p.zones, {390, 200})].kind, K::addToEdge);
  EXPECT_EQ(p.zones[multiWindowZoneAt(p.zones, {100, 200})].side, S::left);
  EXPECT_EQ(p.zones[multiWindowZoneAt(p.zones, {200, 40})].side, S::top);

  FullLengthPatternZoneUnderCursorNotifier notifier;
  notifier.update("a", S::right);
  EXPECT_TRUE(notifier.highlights(p.zones[16]));
  EXPECT_TRUE(notifier.highlights(p.zones[17]));
  EXPECT_FALSE(notifier.highlights(p.zones[18]));
}

TEST(MultiWindowPlacementTest, ZoneShapesAndHighlights) {
  const QSizeF size(200, 100);
  EXPECT_EQ(multiWindowZonePolygon(K::fullLength, S::left, size),
            QPolygonF({{8, 92}, {0, 100}, {0, 0}, {8, 8}, {8, 92}}));
  EXPECT_EQ(multiWindowZonePolygon(K::addToEdge, S::bottom, size),
            QPolygonF({{180, 80}, {192, 92}, {8, 92}, {20, 80}, {180, 80}}));
  EXPECT_EQ(multiWindowZonePolygon(K::splitHalf, S::right, size),
            QPolygonF({{100, 50}, {180, 20}, {180, 80}, {100, 50}}));
  EXPECT_EQ(multiWindowZoneHighlight(K::splitHalf, S::left, size), QRectF(0, 0, 100, 100));
  EXPECT_EQ(multiWindowZoneHighlight(K::splitHalf, S::bottom, size), QRectF(0, 50, 200, 50));
  EXPECT_EQ(multiWindowZoneHighlight(K::addToEdge, S::right, size), QRectF(180, 0, 20, 100));
  EXPECT_EQ(multiWindowZoneHighlight(K::fullLength, S::top, size), QRectF(0, 0, 200, 8));
}

}  // namespace
}  // namespace ostrel_common

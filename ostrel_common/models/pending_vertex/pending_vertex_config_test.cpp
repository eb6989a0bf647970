#include "ostrel_common/models/pending_vertex/pending_vertex_config.h"

#include <gtest/gtest.h>

#include <limits>

namespace ostrel_common {
namespace {

const std::vector<Offset> kTrace = {{0, 0}, {1, 1}};
const std::vector<Offset> kOtherTrace = {{5, 5}};

TEST(PendingVertexConfigTest, CopyWithDropsThePreviewWhenTheAimMovesOrWhenAsked) {
  const PendingVertexConfig base{2, 3, BoardAlignment{0.5, -0.5}, kTrace};
  struct Case {
    const char* name;
    PendingVertexConfig::CopyArgs args;
    std::optional<std::vector<Offset>> preview;
    BoardAlignment aim;
  };
  const Case cases[] = {
      {"nothing given keeps all", {}, kTrace, {0.5, -0.5}},
      {"new path replaces", {.previewPath = kOtherTrace}, kOtherTrace, {0.5, -0.5}},
      {"moved aim clears even a new path", {.aimAlignment = BoardAlignment{0, 0}, .previewPath = kOtherTrace},
       std::nullopt, {0, 0}},
      {"same aim keeps the path", {.aimAlignment = BoardAlignment{0.5, -0.5}}, kTrace, {0.5, -0.5}},
      {"same aim takes a new path", {.aimAlignment = BoardAlignment{0.5, -0.5}, .previewPath = kOtherTrace},
       kOtherTrace, {0.5, -0.5}},
      {"clear wins over a new path", {.clearPreviewPath = true, .previewPath = kOtherTrace}, std::nullopt,
       {0.5, -0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PendingVertexConfig copy = base.copyWith(c.args);
    EXPECT_EQ(copy.previewPath, c.preview);
    EXPECT_EQ(copy.aimAlignment, c.aim);
    EXPECT_EQ(copy.firstConnectionVertexIndex, 2);
    EXPECT_EQ(copy.secondConnectionVertexIndex, 3);
  }
  EXPECT_EQ(PendingVertexConfig{}.aimAlignment, BoardAlignment::center());
}

TEST(PolygonDataWithMutableListTest, InPlaceChangesAreVisibleToEqualityAndCopiesRecomputeTheRect) {
  PolygonDataWithMutableList data;
  constexpr double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(data.rect(), Rect::fromLTRB(inf, inf, -inf, -inf));

  auto grown = data.vertices().modify([](auto& list) {
    list.push_back({1, 2});
    list.push_back({-3, 4});
  });
  const PolygonDataWithMutableList next = data.copyWith({.vertices = grown});
  EXPECT_FALSE(next == data);
  EXPECT_EQ(&next.vertices().list(), &data.vertices().list());  // the same list, changed in place
  EXPECT_EQ(next.rect(), Rect::fromLTRB(-3, 2, 1, 4));
  // The old instance keeps the rectangle it computed before the change.
  EXPECT_EQ(data.rect(), Rect::fromLTRB(inf, inf, -inf, -inf));

  const auto withPending = next.copyWith({.pendingVertex = Offset{9, 9}});
  EXPECT_EQ(withPending.pendingVertex(), (Offset{9, 9}));
  // No argument keeps the pending vertex: copyWith cannot clear it.
  EXPECT_EQ(withPending.copyWith({}).pendingVertex(), (Offset{9, 9}));
  EXPECT_TRUE(withPending.copyWith({}) == withPending);
  // Two wrappers of distinct lists differ even with the same content and counter.
  EXPECT_FALSE(PolygonDataWithMutableList() == PolygonDataWithMutableList());
}

}  // namespace
}  // namespace ostrel_common

#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace ostrel_common {
namespace {

using Ranges = std::vector<BufferIndicesRawRange>;

TEST(FrameIndexListTest, SlotsAreAddressedFromTheRangeStart) {
  FrameIndexInSequenceBasedList<int> list(IndicesInclusiveRange(5, 9));
  EXPECT_EQ(list.count(), 5);
  EXPECT_TRUE(list.every([](const std::optional<int>& v) { return !v; }));
  list.setAtFrameIndex(5, 50);
  list.setAtFrameKey(LidarFrameKey{"k", 9}, 90);
  EXPECT_EQ(list.getAtFrameIndex(5), 50);
  EXPECT_EQ(list.getAtFrameKey(LidarFrameKey{"other", 9}), 90);
  EXPECT_EQ(list.optimisedListIndex(9), 4);
  EXPECT_THROW(list.getAtFrameIndex(4), IndexError);
  EXPECT_THROW(list.setAtFrameIndex(10, 1), IndexError);

  std::vector<std::int64_t> visited;
  list.forEach([&](std::int64_t i, const std::optional<int>&) { visited.push_back(i); });
  EXPECT_EQ(visited, (std::vector<std::int64_t>{5, 6, 7, 8, 9}));
}

TEST(FrameIndexListTest, QueriesAreLazyAndRepeatable) {
  FrameIndexInSequenceBasedList<int> list(IndicesInclusiveRange(5, 9), 0);
  list.setAtFrameIndex(6, 1);
  int calls = 0;
  auto indices = list.sequenceIndicesWhere([&](const std::optional<int>& v) {
    ++calls;
    return v == 1;
  });
  EXPECT_EQ(calls, 0);
  std::vector<std::int64_t> got;
  for (auto i : indices) got.push_back(i);
  EXPECT_EQ(got, (std::vector<std::int64_t>{6}));
  const int afterFirst = calls;
  for (auto i : indices) (void)i;
  EXPECT_GT(calls, afterFirst);
  auto values = list.where([](const std::optional<int>& v) { return v == 0; });
  EXPECT_EQ(std::ranges::distance(values), 4);

  EXPECT_FALSE(list.any([](const std::optional<int>& v) { return v == 7; }));
  int everyCalls = 0;
  EXPECT_FALSE(list.every([&](const std::optional<int>& v) {
    ++everyCalls;
    return v == 1;
  }));
  EXPECT_EQ(everyCalls, 1);
  EXPECT_EQ(list.firstWhereOrNull([](std::int64_t i, const std::optional<int>&) { return i == 6; }), 1);
  EXPECT_EQ(list.firstWhereOrNull([](std::int64_t i, const std::optional<int>&) { return i == 60; }), std::nullopt);

  FrameIndexInSequenceBasedList<int> empty(IndicesInclusiveRange(3, 2));
  EXPECT_TRUE(empty.every([](const std::optional<int>&) { return false; }));
}

TEST(FrameIndexListTest, CloneOwnsItsSlots) {
  FrameIndexInSequenceBasedList<int> list(IndicesInclusiveRange(0, 2), 1);
  auto copy = list.clone();
  EXPECT_TRUE(copy.equals(list));
  copy.setAtFrameIndex(1, 5);
  EXPECT_EQ(list.getAtFrameIndex(1), 1);
  EXPECT_FALSE(copy.equals(list));
  copy.setAll(std::nullopt);
  EXPECT_EQ(copy.getAtFrameIndex(0), std::nullopt);
  FrameIndexInSequenceBasedList<int> shorter(IndicesInclusiveRange(0, 1), 1);
  EXPECT_THROW(list.equals(shorter), IndexError);
}

TEST(BufferIndicesTest, WindowAroundThePlayhead) {
  using D = PlaybackDirection;
  struct Case {
    D d;
    std::int64_t b, c, n;
    Ranges expected;
  } cases[] = {
      {D::forward, 10, 50, 100, {{50, 59}, {41, 49}}},
      {D::forward, 10, 95, 100, {{95, 99}, {0, 4}, {86, 94}}},
      {D::backward, 10, 3, 100, {{0, 3}, {94, 99}, {4, 12}}},
      {D::forward, 10, 2, 5, {{2, 4}, {0, 1}}},
      {D::forward, 10, 0, 12, {{0, 9}, {10, 11}}},
      {D::forward, 2, 7, 20, {{7, 8}, {6, 6}}},
      {D::forward, 10, 107, 100, {{7, 16}, {0, 6}, {98, 99}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BufferIndicesRangeSet::create(c.d, c.b, c.c, c.n).ranges(), c.expected) << c.c << "/" << c.n;
  }
  EXPECT_TRUE(BufferIndicesRangeSet::create(D::forward, 0, 1, 10).ranges().empty());
  EXPECT_TRUE(BufferIndicesRangeSet::create(D::forward, 5, 1, 0).ranges().empty());
}

TEST(BufferIndicesTest, SubtractionAndRemoval) {
  const BufferIndicesRawRange r{0, 9};
  EXPECT_TRUE(r.subtract(r).empty());
  EXPECT_EQ(r.subtract({3, 3}), (Ranges{{0, 2}, {4, 9}}));
  EXPECT_EQ(r.subtract({10, 12}), (Ranges{{0, 9}}));
  EXPECT_TRUE(BufferIndicesRawRange({5, 9}).subtract({0, 20}).empty());

  const auto w51 = BufferIndicesRangeSet::create(PlaybackDirection::forward, 10, 51, 100);
  const auto w50 = BufferIndicesRangeSet::create(PlaybackDirection::forward, 10, 50, 100);
  EXPECT_EQ(w51.subtract(w50).ranges(), (Ranges{{60, 60}}));
  EXPECT_EQ(w50.subtract(w51).ranges(), (Ranges{{41, 41}}));

  const BufferIndicesRangeSet set(Ranges{{4, 4}, {10, 15}});
  EXPECT_EQ(set.removeIndex(4).ranges(), (Ranges{{10, 15}}));
  EXPECT_EQ(set.removeIndex(10).ranges(), (Ranges{{4, 4}, {11, 15}}));
  EXPECT_EQ(set.removeIndex(15).ranges(), (Ranges{{4, 4}, {10, 14}}));
  EXPECT_TRUE(set.contains(12));
  EXPECT_FALSE(set.contains(5));
}

TEST(BufferIndicesTest, VisitInPlaybackOrder) {
  const BufferIndicesRangeSet set(Ranges{{0, 3}, {94, 99}});
  std::vector<std::int64_t> back, fwd;
  set.forEachValueInRange([&](std::int64_t i) { back.push_back(i); }, PlaybackDirection::backward);
  set.forEachValueInRange([&](std::int64_t i) { fwd.push_back(i); }, PlaybackDirection::forward);
  EXPECT_EQ(back, (std::vector<std::int64_t>{3, 2, 1, 0, 99, 98, 97, 96, 95, 94}));
  EXPECT_EQ(fwd.front(), 0);
  EXPECT_EQ(fwd.back(), 99);
}

TEST(LidarFrameKeyTest, EqualityOverKeyAndIndex) {
  EXPECT_EQ((LidarFrameKey{"a", 1}), (LidarFrameKey{"a", 1}));
  EXPECT_NE((LidarFrameKey{"a", 1}), (LidarFrameKey{"a", 2}));
  EXPECT_NE((LidarFrameKey{"a", 1}), (LidarFrameKey{"b", 1}));
  EXPECT_EQ((LidarFrameKey{"a", 1}).hash(), (LidarFrameKey{"a", 1}).hash());
  std::unordered_map<LidarFrameKey, int> perFrame{{{"a", 1}, 5}};
  EXPECT_EQ(perFrame.at(LidarFrameKey{"a", 1}), 5);
  EXPECT_FALSE(perFrame.contains(LidarFrameKey{"a", 2}));
}

}  // namespace
}  // namespace ostrel_common

#include "ostrel_common/playback/media_source.h"

#include <gtest/gtest.h>

namespace ostrel_common {
namespace {

using Dir = PlaybackDirection;

// A loader whose loads finish when the test says so.
struct PendingLoads {
  struct Load {
    int item;
    std::function<void(int)> done;
    std::function<void()> failed;
  };
  std::vector<Load> loads;
  std::vector<int> disposed;
  MediaLoader<int, int> loader() {
    return [this](const int& item, std::function<void(int)> done, std::function<void()> failed) {
      loads.push_back({item, std::move(done), std::move(failed)});
    };
  }
  std::function<void(int&)> disposer() {
    return [this](int& d) { disposed.push_back(d); };
  }
  std::vector<int> requested() const {
    std::vector<int> out;
    for (const auto& l : loads) out.push_back(l.item);
    return out;
  }
  void finish(int item) {
    for (auto& l : loads) {
      if (l.item == item && l.done) std::exchange(l.done, nullptr)(item * 10);
    }
  }
};

std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

TEST(SequencedDataMediaSourceTest, RequestsTheWindowAheadFirstAndOnlyTheDifferenceAfterwards) {
  PendingLoads p;
  SequencedDataMediaSource<int, int> source(range(0, 99), p.disposer(), p.loader());
  source.onCurrentFrameChanged(0, Dir::forward);
  auto requested = p.requested();
  ASSERT_EQ(requested.size(), 39u);
  EXPECT_EQ(std::vector<int>(requested.begin(), requested.begin() + 20), range(0, 19));
  std::vector<int> behind(requested.begin() + 20, requested.end());
  std::sort(behind.begin(), behind.end());
  EXPECT_EQ(behind, range(81, 99));

  source.onCurrentFrameChanged(0, Dir::forward);
  EXPECT_EQ(p.loads.size(), 39u);

  p.finish(81);
  source.onCurrentFrameChanged(1, Dir::forward);
  ASSERT_EQ(p.loads.size(), 40u);
  EXPECT_EQ(p.loads.back().item, 20);
  EXPECT_EQ(p.disposed, (std::vector<int>{810}));
  EXPECT_EQ(source.getDataAtFrame(81).loadStatus, CacheEntryLoadStatus::notRequested);
}

TEST(SequencedDataMediaSourceTest, ReadinessFollowsTheFramesLoadedAhead) {
  PendingLoads p;
  SequencedDataMediaSource<int, int> source(range(0, 99), p.disposer(), p.loader());
  source.onCurrentFrameChanged(0, Dir::forward);
  EXPECT_EQ(source.bufferStatusNotifier.value().readiness, BufferReadinessStatus::empty);
  for (int i = 1; i <= 9; ++i) p.finish(i);
  EXPECT_EQ(source.bufferStatusNotifier.value().readiness, BufferReadinessStatus::starving);
  EXPECT_EQ(source.bufferStatusNotifier.value().cachedFramesCount, 9);
  // A failed frame counts as buffered.
  for (auto& l : p.loads) {
    if (l.item == 10) l.failed();
  }
  source.onCurrentFrameChanged(0, Dir::backward);
  source.onCurrentFrameChanged(0, Dir::forward);
  EXPECT_EQ(source.bufferStatusNotifier.value().readiness, BufferReadinessStatus::readyToPlay);
  EXPECT_TRUE(source.wasReadyToPlay);
}

TEST(SequencedDataMediaSourceTest, RunningDryAfterBeingReadyGrowsTheWindow) {
  for (const auto& [frames, grown] : {std::pair{100, 30}, std::pair{25, 25}}) {
    PendingLoads p;
    SequencedDataMediaSource<int, int> source(range(0, frames - 1), p.disposer(), p.loader());
    source.onCurrentFrameChanged(0, Dir::forward);
    for (int i = 1; i <= 10; ++i) p.finish(i);
    ASSERT_EQ(source.bufferStatusNotifier.value().readiness, BufferReadinessStatus::readyToPlay);
    const auto before = p.loads.size();
    for (int i = 1; i <= 10; ++i) source.buffer().removeFromMemoryAtIndex(i);
    source.onCurrentFrameChanged(0, Dir::forward);  // the same frame, now with nothing ahead
    EXPECT_EQ(source.bufferSize, grown) << frames;
    // The grown window is requested at once: 20 to 29 ahead and 71 to 80 behind.
    if (frames == 100) EXPECT_EQ(p.loads.size(), before + 20);
    if (frames == 25) EXPECT_EQ(p.loads.size(), before);
    EXPECT_FALSE(source.wasReadyToPlay);
    EXPECT_EQ(source.bufferStatusNotifier.value().readiness, BufferReadinessStatus::empty);
  }
}

TEST(SequencedDataMediaSourceTest, AReplacedItemIsLoadedAgainAfterItsEviction) {
  PendingLoads p;
  SequencedDataMediaSource<int, int> source(range(0, 99), p.disposer(), p.loader());
  source.onCurrentFrameChanged(0, Dir::forward);
  p.finish(5);
  source.items[5] = 500;
  source.buffer().removeFromMemoryAtIndex(5);
  source.bufferedRanges = source.bufferedRanges.removeIndex(5);
  source.onCurrentFrameChanged(1, Dir::forward);
  EXPECT_EQ(p.requested(), [] {
    auto first = range(0, 19);
    auto behind = range(81, 99);
    first.insert(first.end(), behind.begin(), behind.end());
    first.push_back(500);
    first.push_back(20);
    return first;
  }());
  EXPECT_EQ(p.disposed, (std::vector<int>{50}));
}

}  // namespace
}  // namespace ostrel_common

#include "ostrel_video_player/video_playlist.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrel_video_player {
namespace {

using namespace std::chrono_literals;

TEST(VideoPlaylistTimelineTest, JoinsEntriesIntoOneTimeline) {
  EXPECT_THROW(VideoPlaylistTimeline({}), std::invalid_argument);
  VideoPlaylistTimeline t({{QUrl("a"), 10s}, {QUrl("b"), 5s}, {QUrl("c"), 20s}});
  EXPECT_EQ(t.starts(), (std::vector<Milliseconds>{0s, 10s, 15s}));
  EXPECT_EQ(t.totalDuration(), 35s);
  const std::pair<Milliseconds, VideoPlaylistSeekTarget> seeks[] = {
      {12s, {1, 2s}}, {10s, {1, 0s}}, {40s, {2, 20s}}, {-3s, {0, 0s}}};
  for (const auto& [position, target] : seeks) EXPECT_EQ(t.seekTarget(position), target) << position.count();
  EXPECT_EQ(t.globalPosition(7s, 1), 15s);
  EXPECT_EQ(t.clampIndex(5), 2);
}

TEST(SensitiveMediaCacheLeaseTest, TheLastLeaseOfAnAddressEvictsIt) {
  std::vector<QString> evicted;
  auto evict = [&](const QString& k) { evicted.push_back(k); };
  const QString address = "https://hub.example/v.mp4";
  auto first = SensitiveMediaCacheLease::acquire({address, address}, evict);
  auto second = SensitiveMediaCacheLease::acquire({address}, evict);
  EXPECT_EQ(SensitiveMediaCacheLease::activeCount(address), 2) << "the same address twice counts once";
  first->release();
  EXPECT_TRUE(evicted.empty());
  second->release();
  EXPECT_EQ(evicted, std::vector<QString>{address});
  first->release();
  second->release();
  EXPECT_EQ(evicted.size(), 1u);
  EXPECT_EQ(SensitiveMediaCacheLease::activeCount(address), 0);
}

TEST(VideoFrameProtectionTest, ValidatesAndCopiesTheTile) {
  QByteArray bytes(16, 'x');
  VideoFrameProtection tile(bytes, 2);
  bytes[0] = 'y';
  EXPECT_EQ(tile.rgba()[0], 'x');
  EXPECT_EQ(tile.toString(), "VideoFrameProtection(redacted)");
  EXPECT_THROW(VideoFrameProtection(QByteArray(0, 'x'), 0), std::invalid_argument);
  EXPECT_THROW(VideoFrameProtection(QByteArray(4, 'x'), 2049), std::invalid_argument);
  EXPECT_THROW(VideoFrameProtection(QByteArray(15, 'x'), 2), std::invalid_argument);
  EXPECT_THROW(VideoFrameProtection(QByteArray(16, 'x'), 2, QPointF(INFINITY, 0)), std::invalid_argument);
}

}  // namespace
}  // namespace ostrel_video_player

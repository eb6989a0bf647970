#pragma once
// The pieces around the video controller: a playlist joined into one timeline, the lease that
// keeps what the player layer caches about a sensitive address no longer than its last player,
// and the protection tile painted over protected frames.
#include <QByteArray>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace ostrel_video_player {

using Milliseconds = std::chrono::milliseconds;

struct VideoPlaylistEntry {
  QUrl url;
  Milliseconds length{0};
};

struct VideoPlaylistSeekTarget {
  int entryIndex = 0;
  Milliseconds entryOffset{0};
  bool operator==(const VideoPlaylistSeekTarget&) const = default;
};

class VideoPlaylistTimeline {
 public:
  // Throws std::invalid_argument ("entries: A playlist timeline cannot be empty.").
  explicit VideoPlaylistTimeline(const std::vector<VideoPlaylistEntry>& entries);
  int clampIndex(int index) const;
  Milliseconds globalPosition(Milliseconds position, int entryIndex) const;
  VideoPlaylistSeekTarget seekTarget(Milliseconds position) const;
  const std::vector<Milliseconds>& starts() const { return starts_; }
  Milliseconds totalDuration() const { return total_; }

 private:
  std::vector<Milliseconds> starts_;
  std::vector<Milliseconds> durations_;
  Milliseconds total_{0};
};

// The cache key of a media address.
QString normalizedMediaAddress(const QString& address);

class SensitiveMediaCacheLease {
 public:
  using Evict = std::function<void(const QString& key)>;
  static std::unique_ptr<SensitiveMediaCacheLease> acquire(const std::vector<QString>& addresses, Evict evict);
  ~SensitiveMediaCacheLease() = default;
  // Gives the keys back; the last lease of a key evicts it. A second call does nothing.
  void release();
  // How many live leases hold `key` (for tests and diagnostics).
  static int activeCount(const QString& key);

 private:
  SensitiveMediaCacheLease(QSet<QString> keys, Evict evict) : keys_(std::move(keys)), evict_(std::move(evict)) {}
  QSet<QString> keys_;
  Evict evict_;
  bool released_ = false;
};

class VideoFrameProtection {
 public:
  // Throws std::invalid_argument ("Invalid video protection tile").
  VideoFrameProtection(const QByteArray& rgba, int tileSize, QPointF offset = {});
  const QByteArray& rgba() const { return rgba_; }
  int tileSize() const { return tileSize_; }
  QPointF offset() const { return offset_; }
  QString toString() const { return QStringLiteral("VideoFrameProtection(redacted)"); }

 private:
  QByteArray rgba_;
  int tileSize_;
  QPointF offset_;
};

}  // namespace ostrel_video_player

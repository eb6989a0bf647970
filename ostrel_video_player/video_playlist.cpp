#include "ostrel_video_player/video_playlist.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ostrel_video_player {

namespace {
QHash<QString, int>& activeCounts() {
  static QHash<QString, int> counts;
  return counts;
}
}  // namespace

VideoPlaylistTimeline::VideoPlaylistTimeline(const std::vector<VideoPlaylistEntry>& entries) {
  if (entries.empty()) throw std::invalid_argument("entries: A playlist timeline cannot be empty.");
  for (const auto& e : entries) {
    starts_.push_back(total_);
    durations_.push_back(e.length);
    total_ += e.length;
  }
}

int VideoPlaylistTimeline::clampIndex(int index) const {
  return std::clamp(index, 0, static_cast<int>(starts_.size()) - 1);
}

Milliseconds VideoPlaylistTimeline::globalPosition(Milliseconds position, int entryIndex) const {
  const auto i = static_cast<std::size_t>(clampIndex(entryIndex));
  return std::clamp(position, Milliseconds(0), durations_[i]) + starts_[i];
}

VideoPlaylistSeekTarget VideoPlaylistTimeline::seekTarget(Milliseconds position) const {
  const Milliseconds clamped = std::clamp(position, Milliseconds(0), total_);
  std::size_t target = starts_.size() - 1;
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    if (starts_[i] + durations_[i] > clamped) {
      target = i;
      break;
    }
  }
  return {static_cast<int>(target), clamped - starts_[target]};
}

QString normalizedMediaAddress(const QString& address) {
  // The form the player opens: a parsed, fully encoded URL without a fragment.
  QUrl url(address);
  url.setFragment(QString());
  return url.isValid() ? url.toString(QUrl::FullyEncoded) : address;
}

std::unique_ptr<SensitiveMediaCacheLease> SensitiveMediaCacheLease::acquire(const std::vector<QString>& addresses,
                                                                           Evict evict) {
  QSet<QString> keys;
  for (const auto& a : addresses) keys.insert(normalizedMediaAddress(a));
  for (const auto& k : keys) activeCounts()[k] += 1;
  return std::unique_ptr<SensitiveMediaCacheLease>(new SensitiveMediaCacheLease(std::move(keys), std::move(evict)));
}

void SensitiveMediaCacheLease::release() {
  if (released_) return;
  released_ = true;
  auto& counts = activeCounts();
  for (const auto& k : keys_) {
    const int count = counts.value(k, 1);
    if (count <= 1) {
      counts.remove(k);
      if (evict_) evict_(k);
    } else {
      counts[k] = count - 1;
    }
  }
}

int SensitiveMediaCacheLease::activeCount(const QString& key) { return activeCounts().value(key, 0); }

VideoFrameProtection::VideoFrameProtection(const QByteArray& rgba, int tileSize, QPointF offset)
    : rgba_(rgba.constData(), rgba.size()), tileSize_(tileSize), offset_(offset) {
  const bool sizeOk = tileSize >= 1 && tileSize <= 2048;
  if (!sizeOk || rgba.size() != 4LL * tileSize * tileSize || !std::isfinite(offset.x()) || !std::isfinite(offset.y())) {
    throw std::invalid_argument("Invalid video protection tile");
  }
}

}  // namespace ostrel_video_player

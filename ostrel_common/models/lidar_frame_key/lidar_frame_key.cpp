#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"

#include <algorithm>

namespace ostrel_common {

std::vector<BufferIndicesRawRange> BufferIndicesRawRange::subtract(const BufferIndicesRawRange& other) const {
  if (end >= other.start && other.end >= start) {
    std::vector<BufferIndicesRawRange> out;
    if (start < other.start) out.push_back({start, other.start - 1});
    if (other.end < end) out.push_back({other.end + 1, end});
    return out;
  }
  return {*this};
}

namespace {
std::int64_t mod(std::int64_t x, std::int64_t n) {
  const std::int64_t r = x % n;
  return r < 0 ? r + n : r;
}
}  // namespace

BufferIndicesRangeSet BufferIndicesRangeSet::create(PlaybackDirection direction, std::int64_t bufferSize,
                                                    std::int64_t currentFrame, std::int64_t frameCount) {
  // Callers pass at least one frame and a positive buffer; anything else holds nothing.
  if (frameCount < 1 || bufferSize < 1) return {};
  const std::int64_t n = frameCount;
  const std::int64_t s = playbackStep(direction);
  std::vector<BufferIndicesRawRange> ranges;
  auto addSegment = [&](std::int64_t a, std::int64_t b) {
    if (b >= n) {
      ranges.push_back({a, n - 1});
      ranges.push_back({0, mod(b, n)});
    } else if (b < 0) {
      ranges.push_back({0, a});
      ranges.push_back({mod(b, n), n - 1});
    } else {
      ranges.push_back({std::min(a, b), std::max(a, b)});
    }
  };
  const std::int64_t c = mod(currentFrame, n);
  const std::int64_t ahead = std::min(n, bufferSize);
  addSegment(c, c + (ahead - 1) * s);
  const std::int64_t behind = std::min(n - ahead + 1, bufferSize) - 1;
  if (behind > 0) {
    const std::int64_t p = mod(c - s, n);
    addSegment(p, p - (behind - 1) * s);
  }
  return BufferIndicesRangeSet(std::move(ranges));
}

BufferIndicesRangeSet BufferIndicesRangeSet::subtract(const BufferIndicesRangeSet& other) const {
  std::vector<BufferIndicesRawRange> result;
  for (const auto& r : ranges_) {
    std::vector<BufferIndicesRawRange> pieces{r};
    for (const auto& s : other.ranges_) {
      std::vector<BufferIndicesRawRange> next;
      for (const auto& piece : pieces) {
        auto rest = piece.subtract(s);
        next.insert(next.end(), rest.begin(), rest.end());
      }
      pieces = std::move(next);
    }
    result.insert(result.end(), pieces.begin(), pieces.end());
  }
  return BufferIndicesRangeSet(std::move(result));
}

BufferIndicesRangeSet BufferIndicesRangeSet::removeIndex(std::int64_t i) const {
  std::vector<BufferIndicesRawRange> result;
  for (const auto& r : ranges_) {
    if (!r.contains(i)) {
      result.push_back(r);
      continue;
    }
    auto rest = r.subtract({i, i});
    result.insert(result.end(), rest.begin(), rest.end());
  }
  return BufferIndicesRangeSet(std::move(result));
}

bool BufferIndicesRangeSet::contains(std::int64_t i) const {
  return std::any_of(ranges_.begin(), ranges_.end(), [i](const BufferIndicesRawRange& r) { return r.contains(i); });
}

void BufferIndicesRangeSet::forEachValueInRange(const std::function<void(std::int64_t)>& action,
                                                PlaybackDirection direction) const {
  for (const auto& r : ranges_) {
    if (direction == PlaybackDirection::backward) {
      for (std::int64_t i = r.end; i >= r.start; --i) action(i);
    } else {
      for (std::int64_t i = r.start; i <= r.end; ++i) action(i);
    }
  }
}

}  // namespace ostrel_common

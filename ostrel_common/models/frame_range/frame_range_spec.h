#pragma once
// One segment of a frame-load request: frames start..end (inclusive) every `step` frames.
#include <cstdint>
#include <vector>

namespace ostrel_common {

class FrameRangeSpec {
 public:
  // Fails with ArgumentError unless start <= end and step >= 1 (the segment decoder rejects
  // such segments before they get here; a step of 0 would never finish expanding).
  FrameRangeSpec(std::int64_t start, std::int64_t end, std::int64_t step);

  std::int64_t start() const { return start_; }
  std::int64_t end() const { return end_; }
  std::int64_t step() const { return step_; }

  // start, start + step, ... up to end; end is always the last element.
  std::vector<std::int64_t> expand() const;

  bool operator==(const FrameRangeSpec&) const = default;

 private:
  std::int64_t start_;
  std::int64_t end_;
  std::int64_t step_;
};

}  // namespace ostrel_common

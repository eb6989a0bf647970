#include "ostrel_common/models/frame_range/frame_range_spec.h"

#include <string>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

FrameRangeSpec::FrameRangeSpec(std::int64_t start, std::int64_t end, std::int64_t step)
    : start_(start), end_(end), step_(step) {
  if (step < 1) throw ArgumentError("Frame range step must be at least 1, got " + std::to_string(step));
  if (end < start) {
    throw ArgumentError("Frame range end " + std::to_string(end) + " is below its start " + std::to_string(start));
  }
}

std::vector<std::int64_t> FrameRangeSpec::expand() const {
  if (start_ == end_) return {start_};
  std::vector<std::int64_t> frames;
  std::int64_t value = start_;
  while (true) {
    frames.push_back(value);
    // Compared as a remaining distance so that ranges near the integer limits cannot overflow.
    if (static_cast<std::uint64_t>(end_) - static_cast<std::uint64_t>(value) < static_cast<std::uint64_t>(step_)) break;
    value += step_;
  }
  if (frames.back() != end_) frames.push_back(end_);
  return frames;
}

}  // namespace ostrel_common

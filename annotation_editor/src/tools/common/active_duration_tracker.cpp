#include "annotation_editor/src/tools/common/active_duration_tracker.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>

namespace annotation_editor {

ActiveDurationTracker::Clock ActiveDurationTracker::defaultClock() {
  auto stopwatch = std::make_shared<QElapsedTimer>();
  stopwatch->start();
  return [stopwatch] { return static_cast<std::int64_t>(stopwatch->elapsed()); };
}

void ActiveDurationTracker::start() {
  totalMs_ = 0;
  lastTickMs_.reset();
  isRunning_ = true;
}

void ActiveDurationTracker::tick() {
  if (!isRunning_) return;
  const auto now = clock_();
  if (lastTickMs_) totalMs_ += std::min(now - *lastTickMs_, maxGapMs);
  lastTickMs_ = now;
}

std::int64_t ActiveDurationTracker::stop() {
  tick();
  isRunning_ = false;
  return totalMs_;
}

}  // namespace annotation_editor

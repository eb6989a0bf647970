#include "mcap_visualizer/src/telemetry/playback_telemetry.h"

#include <chrono>

namespace mcap_visualizer {

namespace {
std::shared_ptr<McapPlaybackTelemetry>& activeSession() {
  static std::shared_ptr<McapPlaybackTelemetry> session;
  return session;
}
}  // namespace

std::int64_t telemetryNowUs() {
  static const auto origin = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               origin)
      .count();
}

void PlaybackTelemetryCollector::addStage(PlaybackStage stage, std::int64_t micros) {
  micros_[stage] += micros;
  seen_.insert(stage);
}

std::int64_t PlaybackTelemetryCollector::stageMicros(PlaybackStage stage) const {
  auto it = micros_.find(stage);
  return it == micros_.end() ? 0 : it->second;
}

std::shared_ptr<McapPlaybackTelemetry> McapPlaybackTelemetry::start() {
  if (auto previous = activeSession()) previous->close();
  activeSession() = std::make_shared<McapPlaybackTelemetry>();
  return activeSession();
}

std::shared_ptr<McapPlaybackTelemetry> McapPlaybackTelemetry::active() { return activeSession(); }

void McapPlaybackTelemetry::close() {
  if (activeSession().get() == this) activeSession().reset();
}

}  // namespace mcap_visualizer

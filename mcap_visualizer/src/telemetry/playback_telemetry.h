#pragma once
// Playback telemetry: time spent per stage of the recording playback pipeline. At most one
// session is active per process; stages are timed only while one is.
#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace mcap_visualizer {

enum class PlaybackStage { decompress, crc, parse };

// Microseconds on the process-wide stage clock, a stopwatch that runs from its first use.
std::int64_t telemetryNowUs();

class PlaybackTelemetryCollector {
 public:
  void addStage(PlaybackStage stage, std::int64_t micros);
  std::int64_t stageMicros(PlaybackStage stage) const;
  const std::set<PlaybackStage>& seenStages() const { return seen_; }

 private:
  std::map<PlaybackStage, std::int64_t> micros_;
  std::set<PlaybackStage> seen_;
};

class McapPlaybackTelemetry {
 public:
  // Starts a session, closing the previous one; the new one becomes the active session.
  static std::shared_ptr<McapPlaybackTelemetry> start();
  // The active session, or null.
  static std::shared_ptr<McapPlaybackTelemetry> active();

  void close();
  PlaybackTelemetryCollector& collector() { return collector_; }

 private:
  PlaybackTelemetryCollector collector_;
};

}  // namespace mcap_visualizer

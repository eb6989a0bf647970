// Key-frame interpolation of a large sequence: 1,000 cuboid tracks over 1,000 frames, each with
// a linked key frame every 10 frames. Deriving fills the 900 frames between the key frames of
// every track; re-deriving a derived track finds every frame within tolerance and writes nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "annotation_editor/src/tools/lidar_cuboid/models/lidar_cuboid_instance_figure_data.h"
#include "annotation_editor/src/tools/lidar_cuboid/utils/key_frame_interpolation_engine.h"
#include "annotation_editor/src/tools/lidar_cuboid/utils/testing/track_fixtures.h"

namespace {

using namespace annotation_editor;
using namespace annotation_editor::testing;

constexpr int kTracks = 1'000;
constexpr int kFrames = 1'000;
constexpr int kKeyFrameEvery = 10;

// The ego drives along x, turning slowly.
AllFramesSensorData movingSensors() {
  AllFramesSensorData out;
  for (int i = 0; i < kFrames; ++i) out.emplace(i, FrameSensorRecord{fk(i), sensorAt(i * 0.5, 0, i * 0.001)});
  return out;
}

std::vector<FramesToCuboids> keyFrameTracks() {
  std::vector<FramesToCuboids> tracks;
  tracks.reserve(kTracks);
  for (int t = 0; t < kTracks; ++t) {
    FramesToCuboids::Entries entries;
    for (int i = 0; i < kFrames; i += kKeyFrameEvery) {
      const bool last = i + kKeyFrameEvery >= kFrames;
      entries.emplace_back(fk(i), box({.x = i * 0.6 + t, .y = std::sin(i * 0.01) * 5, .yaw = i * 0.002, .back = i > 0,
                                       .fwd = !last}));
    }
    tracks.emplace_back(std::move(entries));
  }
  return tracks;
}

void derive(benchmark::State& state, const std::vector<FramesToCuboids>& tracks, const AllFramesSensorData& sensors) {
  std::size_t written = 0;
  for (auto _ : state) {
    written = 0;
    for (const auto& frames : tracks) {
      auto out = KeyFrameInterpolationEngine::deriveSpansAround(sensors, sortedKeyFrames(frames), frames);
      written += out.derived.size();
      benchmark::DoNotOptimize(out);
    }
  }
  state.counters["frames_written"] = static_cast<double>(written);
}

void BM_DeriveAllSpans(benchmark::State& state) {
  const auto sensors = movingSensors();
  derive(state, keyFrameTracks(), sensors);
}
BENCHMARK(BM_DeriveAllSpans)->Unit(benchmark::kMillisecond);

void BM_RederiveUnchangedTracks(benchmark::State& state) {
  const auto sensors = movingSensors();
  auto tracks = keyFrameTracks();
  for (auto& frames : tracks) {
    frames = KeyFrameInterpolationEngine::deriveSpansAround(sensors, sortedKeyFrames(frames), frames).frames;
  }
  derive(state, tracks, sensors);
}
BENCHMARK(BM_RederiveUnchangedTracks)->Unit(benchmark::kMillisecond);

}  // namespace

// Lockstep playback of 4 sequenced sources: our own work to step one frame across all of them
// (window update, loads and evictions at the window's edges, buffer status), with loads that
// finish at once so decoding is left out.
#include <benchmark/benchmark.h>

#include <memory>

#include "ostrel_common/playback/playback_controller.h"
#include "platform/async/fake_time.h"

namespace {

using namespace ostrel_common;

void BM_StepOneFrameAcrossFourSources(benchmark::State& state) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  PlaybackController controller(true, timers, clock);
  constexpr int kFrames = 2000;
  std::vector<int> items(kFrames);
  for (int i = 0; i < kFrames; ++i) items[static_cast<std::size_t>(i)] = i;
  std::vector<std::unique_ptr<SequencedDataMediaSource<int, int>>> sources;
  for (int s = 0; s < 4; ++s) {
    sources.push_back(std::make_unique<SequencedDataMediaSource<int, int>>(
        items, [](int&) {}, [](const int& item, std::function<void(int)> done, std::function<void()>) { done(item); }));
    controller.addMediaSource(sources.back().get());
  }
  int frame = 0;
  for (auto _ : state) {
    frame = (frame + 1) % kFrames;
    controller.setFrame(frame);
  }
  benchmark::DoNotOptimize(controller.state().currentFrameIndex);
}
BENCHMARK(BM_StepOneFrameAcrossFourSources);

}  // namespace

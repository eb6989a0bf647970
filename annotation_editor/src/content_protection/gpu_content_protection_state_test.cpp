#include "annotation_editor/src/content_protection/gpu_content_protection_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/async/fake_time.h"
#include "platform/testing/debug_print_capture.h"

namespace annotation_editor {
namespace {

using ostrel_common::ContentWatermarkIdentity;
using ostrel_common::ContentWatermarkTileRgba;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Mode = ContentWatermarkProtectionMode;

// 2023-11-14T22:13:00Z, the start of a minute.
constexpr std::int64_t kMinuteStartMs = 1'699'999'980'000;
constexpr milliseconds kBuildTime{100};

struct GpuContentProtectionTest : ::testing::Test {
  platform::FakeClock clock{kMinuteStartMs};
  platform::FakeTimerService timers{clock};
  ostrel_common::ContentWatermarkRegistry registry;
  int renders = 0;
  bool failBuilds = false;
  std::vector<QString> builtTexts;
  const ContentWatermarkIdentity alice{"alice@example.com", "s1"};
  const ContentWatermarkIdentity bob{"bob@example.com", "s2"};

  std::unique_ptr<GpuContentProtectionState> makeState() {
    GpuContentProtectionState::Dependencies deps;
    deps.registry = &registry;
    deps.timers = &timers;
    // The coroutine takes the fixture as a parameter: a capturing coroutine lambda would read its
    // captures from a closure that the state frees while a build is still running.
    deps.tileBuilder = [this](QString text, int minimum) { return buildTile(this, std::move(text), minimum); };
    return std::make_unique<GpuContentProtectionState>([this] { ++renders; }, std::move(deps));
  }
  static QCoro::Task<ContentWatermarkTileRgba> buildTile(GpuContentProtectionTest* self, QString text, int minimum) {
    EXPECT_EQ(minimum, 384);
    self->builtTexts.push_back(text);
    auto wait = self->timers.delay(kBuildTime);
    co_await std::move(wait);
    if (self->failBuilds) throw std::runtime_error("no pixels");
    co_return ContentWatermarkTileRgba{QByteArray(4, '\x52'), 1};
  }
  void publish(const ContentWatermarkIdentity& identity) {
    registry.publish(this, identity, [this] { return std::optional(clock.nowUtc()); });
  }
  QString lineNow(const ContentWatermarkIdentity& identity) { return ostrel_common::contentWatermarkLine(identity, clock.nowUtc()); }
};

TEST(ContentProtectionRetryDelay, GrowsToEightSeconds) {
  const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {5, 8}, {6, 8}, {100, 8}};
  for (const auto& [attempt, secondsExpected] : cases)
    EXPECT_EQ(contentProtectionRetryDelay(attempt), seconds(secondsExpected)) << attempt;
}

TEST(NonOverlappingProtectedRects, SplitsOverlapsAndSkipsUnusable) {
  EXPECT_EQ(nonOverlappingProtectedRects({QRectF(0, 0, 10, 10), QRectF(5, 5, 10, 10)}),
            (std::vector<QRectF>{QRectF(0, 0, 10, 10), QRectF(5, 10, 10, 5), QRectF(10, 5, 5, 5)}));
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(nonOverlappingProtectedRects({QRectF(0, 0, inf, 10), QRectF(3, 3, 0, 4), QRectF(0, 0, 20, 20),
                                          QRectF(2, 2, 5, 5), QRectF(std::nan(""), 0, 1, 1)}),
            (std::vector<QRectF>{QRectF(0, 0, 20, 20)}));
  // A hole in the middle of a later rectangle leaves four bands around it.
  EXPECT_EQ(nonOverlappingProtectedRects({QRectF(4, 4, 2, 2), QRectF(0, 0, 10, 10)}).size(), 5u);
}

TEST_F(GpuContentProtectionTest, WithoutIdentityFramesAreObscuredAndNothingIsBuilt) {
  auto state = makeState();
  const auto frame = state->prepareFrame();
  EXPECT_EQ(frame.mode, Mode::obscure);
  EXPECT_FALSE(frame.utc);
  EXPECT_FALSE(frame.tile);
  EXPECT_TRUE(builtTexts.empty());
  timers.advance(seconds(15));
  EXPECT_EQ(renders, 0);  // the refresh timer redraws only when there is something to watermark
}

TEST_F(GpuContentProtectionTest, BuildsTheLineAndKeepsTheOldTileWhileTheMinuteChanges) {
  auto state = makeState();
  publish(alice);
  EXPECT_EQ(renders, 1);
  auto frame = state->prepareFrame();
  EXPECT_EQ(frame.mode, Mode::obscure);
  EXPECT_EQ(frame.utc, clock.nowUtc());
  state->prepareFrame();  // the running build is not started twice
  EXPECT_EQ(builtTexts, (std::vector<QString>{lineNow(alice)}));

  timers.advance(kBuildTime);
  EXPECT_EQ(renders, 2);
  frame = state->prepareFrame();
  EXPECT_EQ(frame.mode, Mode::matchingTile);
  ASSERT_TRUE(frame.tile);
  EXPECT_EQ(frame.tileIdentity, alice);
  const auto firstTile = frame.tile;

  timers.advance(seconds(60));  // four refresh redraws, then a new minute
  EXPECT_EQ(renders, 6);
  frame = state->prepareFrame();
  EXPECT_EQ(frame.mode, Mode::sameIdentityTile);
  EXPECT_EQ(frame.tile, firstTile);
  timers.advance(kBuildTime);
  frame = state->prepareFrame();
  EXPECT_EQ(frame.mode, Mode::matchingTile);
  EXPECT_NE(frame.tile, firstTile);
  EXPECT_EQ(builtTexts.size(), 2u);

  publish(bob);  // another identity: hidden until its own tile is ready
  frame = state->prepareFrame();
  EXPECT_EQ(frame.mode, Mode::obscure);
  EXPECT_TRUE(frame.tile);
  timers.advance(kBuildTime);
  EXPECT_EQ(state->prepareFrame().mode, Mode::matchingTile);
}

TEST_F(GpuContentProtectionTest, RequestsArrivingDuringABuildCollapseIntoTheLatest) {
  auto state = makeState();
  publish(alice);
  state->prepareFrame();
  publish(bob);
  state->prepareFrame();
  const ContentWatermarkIdentity carol{"carol", "s3"};
  publish(carol);
  state->prepareFrame();
  timers.advance(kBuildTime);
  EXPECT_EQ(builtTexts, (std::vector<QString>{lineNow(alice), lineNow(carol)}));
  timers.advance(kBuildTime);
  EXPECT_EQ(state->prepareFrame().mode, Mode::matchingTile);
  EXPECT_EQ(builtTexts.size(), 2u);
}

TEST_F(GpuContentProtectionTest, FailedBuildsRetryWithGrowingDelaysUntilOneSucceeds) {
  platform::testing::DebugPrintCapture log;
  auto state = makeState();
  publish(alice);
  failBuilds = true;
  state->prepareFrame();
  timers.advance(kBuildTime);
  EXPECT_TRUE(log.printed("GpuContentProtectionState: failed to bake tile: no pixels"));
  EXPECT_EQ(state->retryAttempt(), 1);
  state->prepareFrame();  // the retry is waiting: frames do not start builds meanwhile
  EXPECT_EQ(builtTexts.size(), 1u);

  timers.advance(seconds(1));
  EXPECT_EQ(builtTexts.size(), 2u);
  timers.advance(kBuildTime);
  EXPECT_EQ(state->retryAttempt(), 2);
  timers.advance(seconds(1));
  EXPECT_EQ(builtTexts.size(), 2u);  // the second retry waits 2 s
  failBuilds = false;
  timers.advance(seconds(1) + kBuildTime);
  EXPECT_EQ(builtTexts.size(), 3u);
  EXPECT_EQ(state->retryAttempt(), 0);
  EXPECT_EQ(state->prepareFrame().mode, Mode::matchingTile);
}

TEST_F(GpuContentProtectionTest, AFailedBuildOfAnOutdatedLineIsNotRetried) {
  clock.advance(seconds(59) + milliseconds(950));
  auto state = makeState();
  publish(alice);
  failBuilds = true;
  state->prepareFrame();
  const int rendersBefore = renders;
  timers.advance(kBuildTime);  // fails in the next minute
  EXPECT_EQ(state->retryAttempt(), 0);
  EXPECT_EQ(renders, rendersBefore + 1);
  EXPECT_EQ(timers.pendingCount(), 1u);  // only the refresh timer
}

TEST_F(GpuContentProtectionTest, SynchronousBuilderFailureEntersTheRetrySeries) {
  GpuContentProtectionState::Dependencies deps;
  deps.registry = &registry;
  deps.timers = &timers;
  int calls = 0;
  deps.tileBuilder = [&calls](QString, int) -> QCoro::Task<ContentWatermarkTileRgba> {
    ++calls;
    throw std::invalid_argument("must be positive");
  };
  GpuContentProtectionState state([] {}, std::move(deps));
  publish(alice);
  EXPECT_EQ(state.prepareFrame().mode, Mode::obscure);
  EXPECT_FALSE(state.isBuildRunning());
  EXPECT_EQ(state.retryAttempt(), 1);
  timers.advance(seconds(1));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(state.retryAttempt(), 2);
}

TEST_F(GpuContentProtectionTest, ATileFinishingAfterDisposeIsDropped) {
  auto state = makeState();
  publish(alice);
  state->prepareFrame();
  state->dispose();
  const int rendersBefore = renders;
  timers.advance(kBuildTime);
  EXPECT_EQ(renders, rendersBefore);
  const auto frame = state->prepareFrame();
  EXPECT_EQ(frame.mode, Mode::obscure);
  EXPECT_FALSE(frame.tile);
  EXPECT_EQ(builtTexts.size(), 1u);
  EXPECT_EQ(timers.pendingCount(), 0u);

  state = makeState();  // destroyed while its build runs: the late answer finds nothing
  state->prepareFrame();
  state.reset();
  timers.advance(kBuildTime);
}

}  // namespace
}  // namespace annotation_editor

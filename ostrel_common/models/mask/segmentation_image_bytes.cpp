#include "ostrel_common/models/mask/segmentation_image_bytes.h"

#include <coroutine>
#include <exception>
#include <string>
#include <vector>

#include "ostrel_common/models/mask/image_header.h"
#include "ostrel_common/models/mask/segmentation_types.h"
#include "platform/async/detached.h"

namespace ostrel_common {

namespace {

using namespace std::chrono_literals;

constexpr auto kLoadTimeout = 10000ms;
constexpr auto kCaptureInterval = 100ms;
constexpr int kCaptureAttempts = 3;

// The stored file's load against its time-out: whichever ends first decides.
struct LoadRace {
  bool done = false;
  bool timedOut = false;
  std::optional<QByteArray> bytes;
  std::string error;
  std::coroutine_handle<> waiter;

  void finish() {
    done = true;
    if (auto h = std::exchange(waiter, {})) h.resume();
  }
};

// Holds no ownership: GCC 12 may destroy a co_await operand twice, which an owning member
// would turn into a lost reference. The awaiting frame keeps the race alive.
struct LoadRaceAwaiter {
  LoadRace* race;
  bool await_ready() const noexcept { return race->done; }
  void await_suspend(std::coroutine_handle<> h) { race->waiter = h; }
  void await_resume() const noexcept {}
};

// Parameters, unlike lambda captures, live in the coroutine's own frame for its whole run.
QCoro::Task<> loadIntoRace(std::shared_ptr<LoadRace> race, OriginalBytesLoader loadOriginal) {
  try {
    if (!loadOriginal) throw std::runtime_error("no loader");
    QByteArray bytes = co_await loadOriginal();
    if (race->done) co_return;
    race->bytes = std::move(bytes);
  } catch (const std::exception& e) {
    if (race->done) co_return;
    race->error = e.what();
  } catch (...) {
    if (race->done) co_return;
    race->error = "unknown error";
  }
  race->finish();
}

std::string sizeText(std::int64_t w, std::int64_t h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

QCoro::Task<SegmentationImageBytes> resolveSegmentationImageBytes(PngCapture capturePng, int height,
                                                                   OriginalBytesLoader loadOriginal, int width,
                                                                   platform::TimerService& timers) {
  auto race = std::make_shared<LoadRace>();
  platform::runDetached(loadIntoRace(race, std::move(loadOriginal)));
  platform::TimerHandle timeout;
  if (!race->done) {
    timeout = timers.singleShot(kLoadTimeout, [race] {
      if (race->done) return;
      race->timedOut = true;
      race->finish();
    });
    LoadRaceAwaiter awaiter{race.get()};
    co_await awaiter;
  }
  timeout.cancel();

  std::optional<std::string> reason;
  if (race->bytes) {
    const auto header = readImageHeader(*race->bytes);
    if (!header) reason = "unrecognised format";
    else if (header->hasOrientation) reason = "orientation metadata";
    else if (header->width != width || header->height != height)
      reason = "file is " + sizeText(header->width, header->height) + ", image is " + sizeText(width, height);
    else co_return SegmentationImageBytes{*race->bytes, SegmentationImageBytes::Source::original, std::nullopt, 0};
  } else if (race->timedOut) {
    reason = "load timed out after " + std::to_string(kLoadTimeout.count()) + " ms";
  } else {
    reason = "load failed: " + race->error;
  }

  std::optional<ImageHeaderInfo> last;
  for (int attempt = 1; attempt <= kCaptureAttempts; ++attempt) {
    if (attempt > 1) co_await timers.delay(kCaptureInterval);
    std::optional<QByteArray> png;
    if (capturePng) png = co_await capturePng();
    if (!png || png->isEmpty()) throw SegmentationImageCaptureException("Image could not be encoded for AI segmentation");
    last = readImageHeader(*png);
    if (!last || (last->width >= width && last->height >= height))
      co_return SegmentationImageBytes{*png, SegmentationImageBytes::Source::png, reason, attempt};
  }
  throw SegmentationImageCaptureException("The browser returned a " + sizeText(last->width, last->height) +
                                          " capture of a " + sizeText(width, height) + " image " +
                                          std::to_string(kCaptureAttempts) +
                                          " times. Try again, or make the browser window larger.");
}

}  // namespace ostrel_common

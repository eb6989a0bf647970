#include "ostrel_common/models/mask/segmentation_image_info.h"

#include <QBuffer>
#include <QTimer>
#include <coroutine>
#include <exception>
#include <vector>

#include "ostrel_common/models/support/point_cloud_perf_debug.h"
#include "platform/async/detached.h"

namespace ostrel_common {

namespace {

// One capture in flight; every caller that asks meanwhile waits on it.
struct PendingCapture {
  bool done = false;
  std::optional<QByteArray> value;
  std::exception_ptr error;
  std::vector<std::coroutine_handle<>> waiters;

  void complete() {
    done = true;
    // Waiters resume from the event loop, never inside the completing coroutine.
    for (std::coroutine_handle<> h : std::exchange(waiters, {})) QTimer::singleShot(0, [h] { h.resume(); });
  }
};

// Holds no ownership: GCC 12 may destroy a co_await operand twice, which an owning member
// would turn into a lost reference. The awaiting frame keeps the capture alive.
struct PendingAwaiter {
  PendingCapture* pending;
  bool await_ready() const noexcept { return pending->done; }
  void await_suspend(std::coroutine_handle<> h) { pending->waiters.push_back(h); }
  QByteArray await_resume() const {
    if (pending->error) std::rethrow_exception(pending->error);
    return *pending->value;
  }
};

std::string identity(const void* p) { return std::to_string(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

struct SegmentationImageInfo::State {
  QImage image;
  OriginalBytesLoader loadOriginalBytes;
  SegmentationImageBytesResolver resolver;
  std::optional<QByteArray> bytes;
  std::shared_ptr<PendingCapture> pending;

  std::string describe() const {
    return "info=" + identity(this) + " img=" + std::to_string(image.cacheKey()) + " " +
           std::to_string(image.width()) + "x" + std::to_string(image.height());
  }
};

namespace {

QCoro::Task<QByteArray> captureBytes(std::shared_ptr<SegmentationImageInfo::State> state) {
  const QImage image = state->image;
  PngCapture capturePng = [image]() -> QCoro::Task<std::optional<QByteArray>> {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || out.isEmpty()) co_return std::nullopt;
    co_return out;
  };
  const SegmentationImageBytes resolved =
      co_await state->resolver(std::move(capturePng), image.height(), state->loadOriginalBytes, image.width());
  state->bytes = resolved.bytes;
  productionPrint("[SEGDBG] toBytes FRESH " + state->describe() + " source=" +
                  (resolved.source == SegmentationImageBytes::Source::original ? "original" : "png") +
                  " pngAttempts=" + std::to_string(resolved.pngAttempts) +
                  " originalRejected=" + resolved.originalRejectionReason.value_or("-") +
                  " bytes=" + std::to_string(resolved.bytes.size()) +
                  " fp=" + std::to_string(segdbgFingerprint(resolved.bytes)));
  co_return resolved.bytes;
}

QCoro::Task<> runCapture(std::shared_ptr<SegmentationImageInfo::State> state, std::shared_ptr<PendingCapture> pending) {
  try {
    pending->value = co_await captureBytes(state);
  } catch (...) {
    pending->error = std::current_exception();
  }
  if (state->pending == pending) state->pending.reset();
  pending->complete();
}

}  // namespace

std::int64_t segdbgFingerprint(const QByteArray& bytes) {
  const qsizetype n = bytes.size();
  if (n == 0) return 0;
  auto at = [&](qsizetype i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])); };
  std::uint64_t h = static_cast<std::uint64_t>(n);
  for (std::uint64_t v : {at(0), at(n / 3), at(2 * n / 3), at(n - 1)}) h = h * 1000003u ^ v;
  return static_cast<std::int64_t>(h & 0x7FFFFFFFFFFFFFFFULL);
}

SegmentationImageInfo::SegmentationImageInfo(QImage image, OriginalBytesLoader loadOriginalBytes,
                                             SegmentationImageBytesResolver resolver)
    : state_(std::make_shared<State>()) {
  state_->image = std::move(image);
  state_->loadOriginalBytes = std::move(loadOriginalBytes);
  state_->resolver = std::move(resolver);
}

const QImage& SegmentationImageInfo::imageInfo() const { return state_->image; }

QSizeF SegmentationImageInfo::imageSize() const {
  return QSizeF(static_cast<double>(state_->image.width()), static_cast<double>(state_->image.height()));
}

QCoro::Task<QByteArray> SegmentationImageInfo::toBytes() {
  // The state is held by the coroutine, so the capture may finish after this object is gone.
  std::shared_ptr<State> state = state_;
  if (state->bytes) {
    productionPrint("[SEGDBG] toBytes CACHED " + state->describe() + " bytes=" +
                    std::to_string(state->bytes->size()) + " fp=" + std::to_string(segdbgFingerprint(*state->bytes)));
    co_return *state->bytes;
  }
  std::shared_ptr<PendingCapture> pending = state->pending;
  if (!pending) {
    pending = std::make_shared<PendingCapture>();
    state->pending = pending;
    platform::runDetached(runCapture(state, pending));
  }
  PendingAwaiter awaiter{pending.get()};
  co_return co_await awaiter;
}

}  // namespace ostrel_common

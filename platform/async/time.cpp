#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <optional>

#include "ostrel_telemetry/telemetry.h"
#include "platform/async/clock.h"
#include "platform/async/detached.h"
#include "platform/async/fake_time.h"
#include "platform/async/timer_service.h"

namespace platform {

namespace detail {
void reportDetachedError(std::exception_ptr error) noexcept {
  try {
    ostrel_telemetry::debugPrintAndCaptureException(error);
  } catch (...) {
  }
}
}  // namespace detail

namespace {

void runGuarded(const std::function<void()>& callback) noexcept {
  try {
    if (callback) callback();
  } catch (...) {
    detail::reportDetachedError(std::current_exception());
  }
}

// Awaiters own nothing: GCC 12 mishandles the lifetime of a co_awaited temporary that has a
// non-trivial destructor, so the timer handle lives in the awaiting frame instead.
struct DelayAwaiter {
  TimerService* service;
  std::chrono::milliseconds duration;
  TimerHandle* handle;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    *handle = service->singleShot(duration, [waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace

// ---- SystemClock ----

std::int64_t SystemClock::nowEpochMs() const { return QDateTime::currentMSecsSinceEpoch(); }

std::chrono::milliseconds SystemClock::monotonic() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

SystemClock& SystemClock::instance() {
  static SystemClock clock;
  return clock;
}

// ---- TimerService ----

QCoro::Task<> TimerService::delay(std::chrono::milliseconds duration) {
  TimerHandle handle;
  co_await DelayAwaiter{this, duration, &handle};
}

namespace {

class QtTimerControl final : public detail::TimerControl {
 public:
  ~QtTimerControl() override { cancel(); }
  void cancel() override {
    active = false;
    if (timer) {
      timer->stop();
      // Deferred: cancel may run inside the timer's own timeout slot.
      timer->deleteLater();
      timer = nullptr;
    }
  }
  bool isActive() const override { return active; }

  QPointer<QTimer> timer;
  bool active = true;
};

TimerHandle startQtTimer(std::chrono::milliseconds delay, bool periodic,
                         std::function<void()> callback) {
  auto control = std::make_shared<QtTimerControl>();
  auto* timer = new QTimer();
  timer->setSingleShot(!periodic);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, timer,
                   [weak = std::weak_ptr<QtTimerControl>(control), periodic,
                    callback = std::move(callback)] {
                     auto control = weak.lock();
                     if (!control || !control->active) return;
                     if (!periodic) {
                       control->active = false;
                       if (control->timer) control->timer->deleteLater();
                       control->timer = nullptr;
                     }
                     runGuarded(callback);
                   });
  control->timer = timer;
  const auto ms = std::clamp<std::int64_t>(delay.count(), periodic ? 1 : 0, INT32_MAX);
  timer->start(static_cast<int>(ms));
  return TimerHandle(std::move(control));
}

}  // namespace

TimerHandle QtTimerService::singleShot(std::chrono::milliseconds delay, std::function<void()> callback) {
  return startQtTimer(delay, false, std::move(callback));
}

TimerHandle QtTimerService::periodic(std::chrono::milliseconds interval, std::function<void()> callback) {
  return startQtTimer(interval, true, std::move(callback));
}

QtTimerService& QtTimerService::instance() {
  static QtTimerService service;
  return service;
}

// ---- Fakes ----

struct FakeTimerService::Timer {
  std::uint64_t seq = 0;
  std::chrono::milliseconds due{0};
  std::chrono::milliseconds interval{0};
  bool periodic = false;
  bool active = true;
  std::shared_ptr<std::function<void()>> callback;
};

namespace {
class FakeTimerControl final : public detail::TimerControl {
 public:
  FakeTimerControl(std::function<void()> cancelFn, std::function<bool()> activeFn)
      : cancel_(std::move(cancelFn)), active_(std::move(activeFn)) {}
  void cancel() override { cancel_(); }
  bool isActive() const override { return active_(); }

 private:
  std::function<void()> cancel_;
  std::function<bool()> active_;
};
}  // namespace

void FakeClock::moveTo(std::chrono::milliseconds monotonic) {
  if (monotonic <= monotonic_) return;
  wallMs_ += (monotonic - monotonic_).count();
  monotonic_ = monotonic;
}

void FakeClock::advance(std::chrono::milliseconds duration) {
  const auto target = monotonic_ + std::max(duration, std::chrono::milliseconds(0));
  while (timers_ && timers_->fireNext(target)) {
  }
  moveTo(target);
}

FakeTimerService::FakeTimerService(FakeClock& clock) : clock_(clock) { clock_.timers_ = this; }

FakeTimerService::~FakeTimerService() {
  if (clock_.timers_ == this) clock_.timers_ = nullptr;
  for (auto& timer : timers_) {
    timer->active = false;
    timer->callback.reset();
  }
}

TimerHandle FakeTimerService::singleShot(std::chrono::milliseconds delay, std::function<void()> callback) {
  return schedule(std::max(delay, std::chrono::milliseconds(0)), {}, false, std::move(callback));
}

TimerHandle FakeTimerService::periodic(std::chrono::milliseconds interval, std::function<void()> callback) {
  const auto step = std::max(interval, std::chrono::milliseconds(1));
  return schedule(step, step, true, std::move(callback));
}

TimerHandle FakeTimerService::schedule(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
                                       bool periodic, std::function<void()> callback) {
  auto timer = std::make_shared<Timer>();
  timer->seq = nextSeq_++;
  timer->due = clock_.monotonic() + delay;
  timer->interval = interval;
  timer->periodic = periodic;
  timer->callback = std::make_shared<std::function<void()>>(std::move(callback));
  timers_.push_back(timer);
  std::weak_ptr<Timer> weak = timer;
  return TimerHandle(std::make_shared<FakeTimerControl>(
      [weak] {
        if (auto t = weak.lock()) {
          t->active = false;
          t->callback.reset();  // a running callback is kept alive by fireNext
        }
      },
      [weak] {
        auto t = weak.lock();
        return t && t->active;
      }));
}

std::size_t FakeTimerService::pendingCount() const {
  return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(),
                                                [](const auto& t) { return t->active; }));
}

std::optional<std::chrono::milliseconds> FakeTimerService::nextDue() const {
  std::optional<std::chrono::milliseconds> best;
  for (const auto& t : timers_) {
    if (t->active && (!best || t->due < *best)) best = t->due;
  }
  return best;
}

bool FakeTimerService::fireNext(std::chrono::milliseconds until) {
  std::erase_if(timers_, [](const auto& t) { return !t->active; });
  std::shared_ptr<Timer> next;
  for (const auto& t : timers_) {
    if (t->due > until) continue;
    if (!next || t->due < next->due || (t->due == next->due && t->seq < next->seq)) next = t;
  }
  if (!next) return false;
  clock_.moveTo(next->due);
  auto callback = next->callback;
  if (next->periodic) {
    next->due += next->interval;
    next->seq = nextSeq_++;
  } else {
    next->active = false;
    next->callback.reset();
  }
  if (callback) runGuarded(*callback);
  return true;
}

}  // namespace platform

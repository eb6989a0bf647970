#pragma once
// A Bloc turns events into states. Events passed to add() are queued on the Qt event loop and
// handed to the handler registered for their type with on<E>(). By default handlers run one at a
// time in arrival order, even when a handler is a coroutine: the next event waits until the
// previous handler has finished. A handler registered with another EventPolicy does not wait.
//
//   using CounterEvent = std::variant<Increment, Reset>;
//   class CounterBloc : public platform::Bloc<CounterEvent, int> {
//    public:
//     CounterBloc() : Bloc(0) {
//       on<Increment>([this](const Increment&, platform::Emitter<int>& emit) { emit(state() + 1); });
//       on<Reset>([this](const Reset&, platform::Emitter<int>& emit) -> QCoro::Task<> {
//         co_await repository_.reset();
//         if (emit.isDone()) co_return;   // bloc closed or destroyed meanwhile: touch nothing
//         emit(0);
//       });
//     }
//   };
//
// The Event type is either a std::variant (handlers per alternative), a
// std::shared_ptr<const Base> (handlers per derived class, matched with dynamic_cast) or one
// plain type (handler for that type). An exception escaping a handler is reported through
// telemetry; the bloc goes on with the next event. UI thread only.
//
// A coroutine handler may outlive its bloc: after every co_await, check emit.isDone() before
// touching the bloc's members.
#include <QCoreApplication>
#include <QMetaObject>
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/state/cubit.h"

namespace platform {

// How a handler treats an event that arrives while earlier events are being handled.
enum class EventPolicy {
  sequential,   // waits for every earlier event of a sequential handler (default)
  concurrent,   // starts at once, beside running handlers
  droppable,    // ignored while an earlier event of this handler is still running
  restartable,  // starts at once; the earlier running event of this handler can no longer emit
};

// Given to a handler: emits states for the duration of the handler only.
template <typename State>
class Emitter {
 public:
  Emitter(std::weak_ptr<detail::HolderCore<State>> core, std::shared_ptr<bool> done)
      : core_(std::move(core)), done_(std::move(done)) {}

  // Emits unless the handler has finished, was superseded, or the bloc was closed or
  // destroyed. Returns whether the state changed.
  bool operator()(State next) const {
    if (*done_) return false;
    auto core = core_.lock();
    if (!core) return false;
    return core->emit(std::move(next));
  }
  // True once emitting is refused for good; check it after every co_await.
  bool isDone() const {
    if (*done_) return true;
    auto core = core_.lock();
    return !core || core->closed;
  }

 private:
  std::weak_ptr<detail::HolderCore<State>> core_;
  std::shared_ptr<bool> done_;
};

namespace detail {

template <typename T>
struct IsVariant : std::false_type {};
template <typename... Ts>
struct IsVariant<std::variant<Ts...>> : std::true_type {};
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename Event, typename E>
const E* matchEvent(const Event& event) {
  if constexpr (std::is_same_v<Event, E>) {
    return &event;
  } else if constexpr (IsVariant<Event>::value) {
    return std::get_if<E>(&event);
  } else if constexpr (IsSharedPtr<Event>::value) {
    return dynamic_cast<const E*>(event.get());
  } else {
    static_assert(sizeof(E) == 0, "the event type must be E, a std::variant or a std::shared_ptr");
  }
}

void reportUnhandledEvent(const char* typeName) noexcept;

}  // namespace detail

template <typename Event, typename State>
class Bloc : public BlocBase<State> {
 public:
  explicit Bloc(State initial) : BlocBase<State>(std::move(initial)) {}
  ~Bloc() override { stop(); }

  // Queues an event on the event loop; dropped after close().
  void add(Event event) {
    auto rt = runtime_;
    if (rt->closed) return;
    auto shared = std::make_shared<const Event>(std::move(event));
    auto dispatchLater = [weak = std::weak_ptr<Runtime>(rt), core = CoreWeak(this->core_), shared] {
      if (auto rt = weak.lock()) dispatch(rt, core, shared);
    };
    if (auto* app = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(app, std::move(dispatchLater), Qt::QueuedConnection);
    } else {
      dispatchLater();
    }
  }

  void close() override {
    stop();
    BlocBase<State>::close();
  }

 protected:
  // Registers the handler of events of type E (one handler per type). The handler is
  // `void(const E&, Emitter<State>&)` or `QCoro::Task<>(const E&, Emitter<State>&)`.
  // Sequential handlers (the default) run one at a time in arrival order, across all event
  // types; handlers with another policy do not wait for them.
  template <typename E, typename F>
  void on(F handler, EventPolicy policy = EventPolicy::sequential) {
    for (const auto& h : runtime_->handlers) {
      if (h->type == std::type_index(typeid(E))) {
        throw std::logic_error("on<E> was called more than once for the same event type");
      }
    }
    auto entry = std::make_shared<Handler>();
    entry->type = std::type_index(typeid(E));
    entry->policy = policy;
    entry->matches = [](const Event& event) { return detail::matchEvent<Event, E>(event) != nullptr; };
    using Result = std::invoke_result_t<F&, const E&, Emitter<State>&>;
    if constexpr (std::is_void_v<Result>) {
      entry->sync = [f = std::move(handler)](const Event& event, Emitter<State>& emit) mutable {
        f(*detail::matchEvent<Event, E>(event), emit);
      };
    } else {
      static_assert(std::is_same_v<Result, QCoro::Task<>>, "a handler returns void or QCoro::Task<>");
      entry->async = [f = std::move(handler)](const Event& event, Emitter<State>& emit) mutable {
        return f(*detail::matchEvent<Event, E>(event), emit);
      };
    }
    runtime_->handlers.push_back(std::move(entry));
  }

 private:
  struct Handler {
    std::type_index type = std::type_index(typeid(void));
    EventPolicy policy = EventPolicy::sequential;
    std::function<bool(const Event&)> matches;
    std::function<void(const Event&, Emitter<State>&)> sync;
    std::function<QCoro::Task<>(const Event&, Emitter<State>&)> async;
    int running = 0;
    std::shared_ptr<bool> latestDone;  // restartable: the run that may still emit
  };
  using EventPtr = std::shared_ptr<const Event>;
  struct Runtime {
    std::deque<std::pair<std::shared_ptr<Handler>, EventPtr>> sequential;
    std::vector<std::shared_ptr<Handler>> handlers;
    bool closed = false;
    bool draining = false;
  };
  using CoreWeak = std::weak_ptr<detail::HolderCore<State>>;

  void stop() {
    runtime_->closed = true;
    runtime_->sequential.clear();
  }

  // Runs on the event loop, in the order events were added.
  static void dispatch(const std::shared_ptr<Runtime>& rt, const CoreWeak& core, const EventPtr& event) {
    if (rt->closed) return;
    const auto handlers = rt->handlers;
    bool handled = false;
    for (const auto& h : handlers) {
      if (rt->closed) return;
      if (!h->matches(*event)) continue;
      handled = true;
      if (h->policy == EventPolicy::sequential) {
        rt->sequential.emplace_back(h, event);
        if (!rt->draining) {
          rt->draining = true;
          drain(rt, core);  // detached; keeps rt alive until the queue is empty
        }
        continue;
      }
      if (h->policy == EventPolicy::droppable && h->running > 0) continue;
      auto done = std::make_shared<bool>(false);
      if (h->policy == EventPolicy::restartable) {
        if (h->latestDone) *h->latestDone = true;
        h->latestDone = done;
      }
      ++h->running;
      runHandler(h, event, Emitter<State>(core, done), done);  // detached
    }
    if (!handled) detail::reportUnhandledEvent(typeid(Event).name());
  }

  static QCoro::Task<> drain(std::shared_ptr<Runtime> rt, CoreWeak core) {
    while (!rt->closed && !rt->sequential.empty()) {
      auto [h, event] = std::move(rt->sequential.front());
      rt->sequential.pop_front();
      auto done = std::make_shared<bool>(false);
      ++h->running;
      co_await runHandler(h, event, Emitter<State>(core, done), done);
    }
    rt->draining = false;
  }

  static QCoro::Task<> runHandler(std::shared_ptr<Handler> h, EventPtr event, Emitter<State> emitter,
                                  std::shared_ptr<bool> done) {
    try {
      if (h->sync) {
        h->sync(*event, emitter);
      } else {
        co_await h->async(*event, emitter);
      }
    } catch (...) {
      detail::reportCallbackError(std::current_exception());
    }
    *done = true;
    --h->running;
  }

  std::shared_ptr<Runtime> runtime_ = std::make_shared<Runtime>();
};

}  // namespace platform

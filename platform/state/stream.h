#pragma once
// Broadcast streams. Everything here runs on the UI thread only.
//
// A StreamController<T> owns a broadcast stream; stream() hands out cheap Stream<T> handles
// that anyone may listen to. Delivery is synchronous, in order, to the listeners present when
// an event starts being delivered: a listener added during delivery does not get that event,
// and one removed during delivery gets nothing more. An event added while another one is being
// delivered is queued and delivered after it, so every listener sees events in order. An
// exception thrown by a listener is reported through telemetry and does not reach the sender
// or the other listeners.
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/state/subscription.h"

namespace platform {

namespace detail {

// Reports an exception escaping a listener or handler; never throws.
void reportCallbackError(std::exception_ptr error) noexcept;

template <typename T>
class StreamCore : public std::enable_shared_from_this<StreamCore<T>> {
 public:
  using DataFn = std::function<void(const T&)>;
  using ErrorFn = std::function<void(std::exception_ptr)>;
  using DoneFn = std::function<void()>;

  explicit StreamCore(std::optional<T> latest = std::nullopt, bool replay = false)
      : latest_(std::move(latest)), replay_(replay) {}

  Subscription subscribe(DataFn onData, ErrorFn onError, DoneFn onDone) {
    if (closed_) {
      if (onDone) invoke([&] { onDone(); });
      return Subscription();
    }
    auto listener = std::make_shared<Listener>(
        Listener{std::move(onData), std::move(onError), std::move(onDone), true});
    listeners_.push_back(listener);
    std::weak_ptr<StreamCore> weakSelf = this->shared_from_this();
    std::weak_ptr<Listener> weakListener = listener;
    Subscription subscription([weakSelf, weakListener] {
      auto self = weakSelf.lock();
      auto entry = weakListener.lock();
      if (!entry) return;
      entry->active = false;
      if (self) self->remove(entry.get());
    });
    if (replay_ && latest_ && listener->onData) {
      // Copy: the listener may add to this stream and replace latest_.
      T current = *latest_;
      invoke([&] { listener->onData(current); });
    }
    return subscription;
  }

  void add(T value) {
    if (closed_) return;
    if (replay_) latest_ = value;
    pending_.emplace_back(std::in_place_index<0>, std::move(value));
    drain();
  }

  void addError(std::exception_ptr error) {
    if (closed_) return;
    pending_.emplace_back(std::in_place_index<1>, std::move(error));
    drain();
  }

  // Delivers what is queued, then tells every listener it is done.
  void close() {
    if (closed_) return;
    closed_ = true;
    pending_.emplace_back(std::in_place_index<2>, Done{});
    drain();
  }

  // Closes without telling listeners: used when the owner is destroyed, so no callback runs
  // while the owner is half torn down.
  void detach() {
    closed_ = true;
    pending_.clear();
    for (auto& listener : listeners_) listener->active = false;
    listeners_.clear();
  }

  bool isClosed() const { return closed_; }
  bool hasListener() const { return !listeners_.empty(); }
  const std::optional<T>& latest() const { return latest_; }

 private:
  struct Listener {
    DataFn onData;
    ErrorFn onError;
    DoneFn onDone;
    bool active;
  };
  struct Done {};
  using Item = std::variant<T, std::exception_ptr, Done>;

  template <typename F>
  static void invoke(F&& f) noexcept {
    try {
      f();
    } catch (...) {
      reportCallbackError(std::current_exception());
    }
  }

  void remove(const Listener* listener) {
    std::erase_if(listeners_, [&](const auto& l) { return l.get() == listener; });
  }

  void drain() {
    if (dispatching_) return;
    auto keepAlive = this->shared_from_this();
    dispatching_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{dispatching_};
    while (!pending_.empty()) {
      Item item = std::move(pending_.front());
      pending_.pop_front();
      const auto snapshot = listeners_;
      for (const auto& listener : snapshot) {
        if (!listener->active) continue;
        switch (item.index()) {
          case 0:
            if (listener->onData) invoke([&] { listener->onData(std::get<0>(item)); });
            break;
          case 1:
            if (listener->onError) invoke([&] { listener->onError(std::get<1>(item)); });
            break;
          default:
            listener->active = false;
            if (listener->onDone) invoke([&] { listener->onDone(); });
            break;
        }
      }
      if (item.index() == 2) {
        for (auto& listener : listeners_) listener->active = false;
        listeners_.clear();
      }
    }
  }

  std::vector<std::shared_ptr<Listener>> listeners_;
  std::deque<Item> pending_;
  std::optional<T> latest_;
  bool replay_ = false;
  bool closed_ = false;
  bool dispatching_ = false;
};

}  // namespace detail

// A handle on a broadcast stream. Copyable; a default-constructed one is already closed.
template <typename T>
class Stream {
 public:
  Stream() = default;
  explicit Stream(std::shared_ptr<detail::StreamCore<T>> core) : core_(std::move(core)) {}

  // Listens until the returned subscription is cancelled or destroyed. On a closed stream,
  // onDone runs at once and the subscription is inactive.
  [[nodiscard]] Subscription listen(std::function<void(const T&)> onData,
                                    std::function<void(std::exception_ptr)> onError = {},
                                    std::function<void()> onDone = {}) const {
    if (!core_) {
      if (onDone) {
        try {
          onDone();
        } catch (...) {
          detail::reportCallbackError(std::current_exception());
        }
      }
      return Subscription();
    }
    return core_->subscribe(std::move(onData), std::move(onError), std::move(onDone));
  }

  bool isClosed() const { return !core_ || core_->isClosed(); }

 private:
  std::shared_ptr<detail::StreamCore<T>> core_;
};

// Owns a broadcast stream. Destroying the controller drops its listeners without calling
// their onDone.
template <typename T>
class StreamController {
 public:
  StreamController() : core_(std::make_shared<detail::StreamCore<T>>()) {}
  ~StreamController() { core_->detach(); }
  StreamController(const StreamController&) = delete;
  StreamController& operator=(const StreamController&) = delete;

  Stream<T> stream() const { return Stream<T>(core_); }
  void add(T value) { core_->add(std::move(value)); }
  void addError(std::exception_ptr error) { core_->addError(std::move(error)); }
  // Later adds are dropped; listeners get onDone after the events already queued.
  void close() { core_->close(); }
  bool isClosed() const { return core_->isClosed(); }
  bool hasListener() const { return core_->hasListener(); }

 private:
  std::shared_ptr<detail::StreamCore<T>> core_;
};

// A broadcast stream with a current value: a new listener first gets the current value.
// Unlike a state holder it does not drop values equal to the current one.
template <typename T>
class BehaviorSubject {
 public:
  explicit BehaviorSubject(T seed)
      : core_(std::make_shared<detail::StreamCore<T>>(std::move(seed), true)) {}
  ~BehaviorSubject() { core_->detach(); }
  BehaviorSubject(const BehaviorSubject&) = delete;
  BehaviorSubject& operator=(const BehaviorSubject&) = delete;

  const T& value() const { return *core_->latest(); }
  Stream<T> stream() const { return Stream<T>(core_); }
  [[nodiscard]] Subscription listen(std::function<void(const T&)> onData,
                                    std::function<void(std::exception_ptr)> onError = {},
                                    std::function<void()> onDone = {}) const {
    return stream().listen(std::move(onData), std::move(onError), std::move(onDone));
  }
  void add(T value) { core_->add(std::move(value)); }
  void addError(std::exception_ptr error) { core_->addError(std::move(error)); }
  void close() { core_->close(); }
  bool isClosed() const { return core_->isClosed(); }
  bool hasListener() const { return core_->hasListener(); }

 private:
  std::shared_ptr<detail::StreamCore<T>> core_;
};

}  // namespace platform

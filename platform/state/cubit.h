#pragma once
// State holders. A state is a plain value type with `operator==`; a holder keeps the current
// state and tells its listeners about every change.
//
//   class CounterCubit : public platform::Cubit<int> {
//    public:
//     CounterCubit() : Cubit(0) {}
//     void increment() { emit(state() + 1); }
//   };
//
// emit() drops a state equal to the current one and anything after close(). Listeners get
// changes only (not the state current when they subscribe). A holder that awaits should take
// aliveToken() before a co_await and check it (and isClosed()) afterwards.
#include <functional>
#include <memory>
#include <utility>

#include "platform/async/alive_guard.h"
#include "platform/state/stream.h"

namespace platform {

namespace detail {

template <typename State>
struct HolderCore {
  explicit HolderCore(State initial) : state(std::move(initial)) {}

  // Returns whether the state changed.
  bool emit(State next) {
    if (closed || next == state) return false;
    state = std::move(next);
    // Hand the stream a copy: a listener may destroy the holder (and this core) meanwhile.
    auto stream = changes;
    stream->add(state);
    return true;
  }

  State state;
  bool closed = false;
  std::shared_ptr<StreamCore<State>> changes = std::make_shared<StreamCore<State>>();
};

}  // namespace detail

// What Cubit and Bloc share: the current state, its stream of changes and closing.
template <typename State>
class BlocBase {
 public:
  explicit BlocBase(State initial)
      : core_(std::make_shared<detail::HolderCore<State>>(std::move(initial))) {}
  virtual ~BlocBase() {
    core_->closed = true;
    core_->changes->detach();
  }
  BlocBase(const BlocBase&) = delete;
  BlocBase& operator=(const BlocBase&) = delete;

  const State& state() const { return core_->state; }
  // The changes of state, from now on.
  Stream<State> stream() const { return Stream<State>(core_->changes); }
  [[nodiscard]] Subscription listen(std::function<void(const State&)> onState,
                                    std::function<void()> onDone = {}) const {
    return stream().listen(std::move(onState), {}, std::move(onDone));
  }

  bool isClosed() const { return core_->closed; }
  // Stops the holder: later emits are dropped, listeners get onDone. Idempotent.
  virtual void close() {
    if (core_->closed) return;
    core_->closed = true;
    auto changes = core_->changes;
    changes->close();
  }

  // Turns false once this holder is destroyed; check it after every co_await.
  AliveToken aliveToken() const { return alive_.token(); }

 protected:
  std::shared_ptr<detail::HolderCore<State>> core_;

 private:
  AliveGuard alive_;
};

template <typename State>
class Cubit : public BlocBase<State> {
 public:
  explicit Cubit(State initial) : BlocBase<State>(std::move(initial)) {}

  // Replaces the state and notifies listeners, unless the holder is closed or the state equals
  // the current one. Returns whether the state changed.
  bool emit(State next) { return this->core_->emit(std::move(next)); }
};

}  // namespace platform

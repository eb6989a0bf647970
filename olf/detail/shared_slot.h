#pragma once
// A result that is filled once and can be awaited any number of times, by any number of
// coroutines. Waiters are resumed on a later turn of the event loop (inline when there is no
// application object), so completing a slot never runs a waiter's code inside the completer.
#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace olf::detail {

template <typename T>
class SharedSlot {
  struct State {
    std::optional<T> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
    bool done() const { return value.has_value() || error != nullptr; }
  };

 public:
  SharedSlot() : state_(std::make_shared<State>()) {}
  // Copies share the result. There is deliberately no move: a moved-from slot would have no
  // state, and every handle must stay usable.
  SharedSlot(const SharedSlot&) = default;
  SharedSlot& operator=(const SharedSlot&) = default;

  bool isDone() const { return state_->done(); }
  bool hasError() const { return state_->error != nullptr; }
  std::exception_ptr error() const { return state_->error; }

  // The first completion wins; later ones are ignored.
  void complete(T value) {
    if (state_->done()) return;
    state_->value.emplace(std::move(value));
    wake();
  }
  void fail(std::exception_ptr error) {
    if (state_->done()) return;
    state_->error = std::move(error);
    wake();
  }

  // The value now; rethrows the failure; std::logic_error while pending.
  const T& get() const {
    if (state_->error) std::rethrow_exception(state_->error);
    if (!state_->value) throw std::logic_error("result not available yet");
    return *state_->value;
  }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const { return state->done(); }
    void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
    T await_resume() const {
      if (state->error) std::rethrow_exception(state->error);
      return *state->value;
    }
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  void wake() {
    auto waiters = std::exchange(state_->waiters, {});
    for (auto handle : waiters) {
      if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
      } else {
        handle.resume();
      }
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace olf::detail

#pragma once
// The result of one running operation that several callers may wait for (a sign-out that
// later callers join, a request shared by concurrent readers). Compared by identity.
//
//   auto future = platform::SharedFuture<int>::start(fetch());
//   int a = co_await future.get();   // any number of waiters, before or after completion
//
// A started task runs to its end even when nobody waits; its failure is kept
// and rethrown to every waiter (it never crosses the event loop on its own). UI thread only.
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

template <typename T>
class SharedFuture {
 public:
  SharedFuture() = default;

  static SharedFuture start(QCoro::Task<T> task) {
    SharedFuture future;
    future.state_ = std::make_shared<State>();
    run(future.state_, std::move(task));
    return future;
  }

  // A future completed by hand with complete() or fail().
  static SharedFuture pending() {
    SharedFuture future;
    future.state_ = std::make_shared<State>();
    return future;
  }
  template <typename... V>
  void complete(V&&... value) {
    if (!state_ || state_->done) return;
    state_->value.emplace(std::forward<V>(value)...);
    auto state = state_;
    state->finish();
  }
  void fail(std::exception_ptr error) {
    if (!state_ || state_->done) return;
    state_->error = std::move(error);
    auto state = state_;
    state->finish();
  }

  bool isValid() const { return state_ != nullptr; }
  bool isDone() const { return state_ && state_->done; }
  bool failed() const { return state_ && state_->done && state_->error; }

  // Waits for the result; rethrows the failure.
  QCoro::Task<T> get() const {
    auto state = state_;  // keeps the state alive while this frame waits
    if (!state->done) co_await Awaiter{state.get()};
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (std::is_void_v<T>) {
      co_return;
    } else {
      T copy = *state->value;
      co_return copy;
    }
  }

  // Waits for the end and ignores a failure.
  QCoro::Task<> wait() const {
    auto state = state_;
    if (!state->done) co_await Awaiter{state.get()};
  }

  bool operator==(const SharedFuture& other) const { return state_ == other.state_; }

 private:
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  struct State {
    bool done = false;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    void finish() {
      done = true;
      auto pending = std::move(waiters);
      waiters.clear();
      for (auto handle : pending) handle.resume();
    }
  };
  // Holds a raw pointer only: the waiting frame owns the state.
  struct Awaiter {
    State* state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
    void await_resume() const noexcept {}
  };

  static QCoro::Task<> run(std::shared_ptr<State> state, QCoro::Task<T> task) {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        state->value.emplace();
      } else {
        state->value.emplace(co_await std::move(task));
      }
    } catch (...) {
      state->error = std::current_exception();
    }
    state->finish();
  }

  std::shared_ptr<State> state_;
};

}  // namespace platform

#pragma once
// A result that several coroutines may await: a decode in flight is shared by every caller
// that asks for the same chunk. Waiters resume on the completing call's stack, on the one
// UI thread, in the order they began waiting.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace mcap_visualizer {

template <class T>
class SharedResult {
  struct State {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    std::vector<std::coroutine_handle<>> waiters;
  };

 public:
  SharedResult() : state_(std::make_shared<State>()) {}

  bool isDone() const { return state_->done; }
  bool sameAs(const SharedResult& other) const { return state_ == other.state_; }

  void complete(T value) {
    if (state_->done) return;
    state_->value = std::move(value);
    settle();
  }
  void fail(std::exception_ptr error) {
    if (state_->done) return;
    state_->error = std::move(error);
    settle();
  }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
    T await_resume() {
      if (state->error) std::rethrow_exception(state->error);
      return *state->value;
    }
  };
  // co_await result.wait() gives a copy of the value or rethrows the failure.
  Awaiter wait() const { return Awaiter{state_}; }

 private:
  void settle() {
    state_->done = true;
    auto keep = state_;  // a waiter may drop the last other reference
    auto waiters = std::move(keep->waiters);
    keep->waiters.clear();
    for (auto handle : waiters) handle.resume();
  }

  std::shared_ptr<State> state_;
};

}  // namespace mcap_visualizer

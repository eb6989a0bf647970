#pragma once
// A stream that remembers the last value its source gave and hands it to every new listener at
// once. The source is listened to from the start, so values that came before anybody listened
// are not lost; errors are passed on but not replayed; after the source ends, new listeners are
// told at once that it is done.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/state/stream.h"

namespace ostrel_common {

template <class T>
class RepeatLatestStream {
 public:
  [[nodiscard]] platform::Subscription listen(std::function<void(const T&)> onData,
                                              std::function<void(std::exception_ptr)> onError = {},
                                              std::function<void()> onDone = {}) const {
    if (state_->done) {
      if (onDone) onDone();
      return platform::Subscription();
    }
    auto subscriber = std::make_shared<Subscriber>(Subscriber{std::move(onData), std::move(onError), std::move(onDone)});
    state_->subscribers.push_back(subscriber);
    if (state_->latest && subscriber->onData) {
      const T current = *state_->latest;
      subscriber->onData(current);
    }
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<Subscriber> weakSubscriber = subscriber;
    return platform::Subscription([weakState, weakSubscriber] {
      auto s = weakState.lock();
      auto sub = weakSubscriber.lock();
      if (s && sub) std::erase(s->subscribers, sub);
    });
  }

  template <class U>
  friend RepeatLatestStream<U> repeatLatest(platform::Stream<U> source);

 private:
  struct Subscriber {
    std::function<void(const T&)> onData;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onDone;
  };
  struct State {
    std::optional<T> latest;
    bool done = false;
    std::vector<std::shared_ptr<Subscriber>> subscribers;
    platform::Subscription source;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

namespace detail {
// A none value (an empty optional or pointer) is remembered as "nothing".
template <class T>
bool isNothing(const T& value) {
  if constexpr (std::is_constructible_v<bool, const T&> && !std::is_arithmetic_v<T>) {
    return !static_cast<bool>(value);
  } else {
    return false;
  }
}
}  // namespace detail

template <class T>
RepeatLatestStream<T> repeatLatest(platform::Stream<T> source) {
  RepeatLatestStream<T> out;
  using State = typename RepeatLatestStream<T>::State;
  std::weak_ptr<State> weak = out.state_;
  const auto snapshot = [weak] {
    auto s = weak.lock();
    return s ? s->subscribers : decltype(s->subscribers){};
  };
  // The subscription lives in the state for the source's whole life; the state lives as long as
  // anybody holds the returned stream.
  out.state_->source = source.listen(
      [weak, snapshot](const T& value) {
        auto s = weak.lock();
        if (!s) return;
        if (detail::isNothing(value)) {
          s->latest.reset();
        } else {
          s->latest = value;
        }
        for (const auto& sub : snapshot()) {
          if (sub->onData) sub->onData(value);
        }
      },
      [snapshot](std::exception_ptr error) {
        for (const auto& sub : snapshot()) {
          if (sub->onError) sub->onError(error);
        }
      },
      [weak] {
        auto s = weak.lock();
        if (!s) return;
        s->done = true;
        s->latest.reset();
        auto subscribers = std::move(s->subscribers);
        s->subscribers.clear();
        for (const auto& sub : subscribers) {
          if (sub->onDone) sub->onDone();
        }
      });
  return out;
}

}  // namespace ostrel_common

#pragma once
// Tools that let a coroutine tell, after a co_await, whether its answer still matters.
//
//   auto alive = aliveGuard_.token();
//   auto ticket = generation_.next();
//   auto answer = co_await repository.fetch();
//   if (!alive || !ticket.isCurrent()) co_return;   // owner gone or a newer request started
#include <cstdint>
#include <memory>

namespace platform {

// A weak token that turns false once the owner's AliveGuard is destroyed or reset.
class AliveToken {
 public:
  AliveToken() = default;
  bool isAlive() const { return !flag_.expired(); }
  explicit operator bool() const { return isAlive(); }

 private:
  friend class AliveGuard;
  explicit AliveToken(std::weak_ptr<const char> flag) : flag_(std::move(flag)) {}
  std::weak_ptr<const char> flag_;
};

// Owned by an object (member); its tokens report whether that object still exists.
class AliveGuard {
 public:
  AliveGuard() = default;
  AliveGuard(const AliveGuard&) = delete;
  AliveGuard& operator=(const AliveGuard&) = delete;

  AliveToken token() const { return AliveToken(flag_); }
  // Marks every token handed out so far as dead; later tokens are alive again.
  void reset() { flag_ = std::make_shared<const char>(0); }

 private:
  std::shared_ptr<const char> flag_ = std::make_shared<const char>(0);
};

// A ticket of one request. Safe to query after the counter is gone (then it is stale).
class GenerationTicket {
 public:
  GenerationTicket() = default;
  bool isCurrent() const {
    auto counter = counter_.lock();
    return counter && *counter == value_;
  }
  std::uint64_t value() const { return value_; }

 private:
  friend class GenerationCounter;
  GenerationTicket(std::weak_ptr<const std::uint64_t> counter, std::uint64_t value)
      : counter_(std::move(counter)), value_(value) {}
  std::weak_ptr<const std::uint64_t> counter_;
  std::uint64_t value_ = 0;
};

// Drops late answers: each next() makes every earlier ticket stale.
class GenerationCounter {
 public:
  GenerationCounter() = default;
  GenerationCounter(const GenerationCounter&) = delete;
  GenerationCounter& operator=(const GenerationCounter&) = delete;

  GenerationTicket next() {
    ++*counter_;
    return GenerationTicket(counter_, *counter_);
  }
  bool isCurrent(const GenerationTicket& ticket) const { return ticket.isCurrent() && ticket.counter_.lock() == counter_; }
  // Makes every ticket stale without starting a new request (e.g. on close or reset).
  void invalidate() { ++*counter_; }
  std::uint64_t current() const { return *counter_; }

 private:
  std::shared_ptr<std::uint64_t> counter_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace platform

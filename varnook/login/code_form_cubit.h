#pragma once
// What the e-mail and SMS code forms' state holders share: the progress flags, the error to
// show, and the retry countdown after a sent code. `State` has `sendingCode`, `validatingCode`,
// `timeToRetry` and `error`.
#include <chrono>
#include <exception>
#include <functional>
#include <memory>

#include "platform/async/timer_service.h"
#include "platform/state/cubit.h"
#include "varnook/login/otp_login_form.h"

namespace varnook::login {

// The retry wait after a sent code, ticking down by whole seconds.
class RetryCountdown {
 public:
  static constexpr std::chrono::seconds kWait{60};
  RetryCountdown(platform::TimerService& timers, std::function<std::chrono::seconds()> current,
                 std::function<void(std::chrono::seconds)> set);
  void start();
  void stop() { timer_.cancel(); }

 private:
  platform::TimerService& timers_;
  std::function<std::chrono::seconds()> current_;
  std::function<void(std::chrono::seconds)> set_;
  platform::TimerHandle timer_;
};

template <typename State>
class CodeFormCubit : public platform::Cubit<State> {
 public:
  explicit CodeFormCubit(platform::TimerService& timers)
      : platform::Cubit<State>(State{}),
        countdown_(
            timers, [this] { return this->state().timeToRetry; },
            [this](std::chrono::seconds left) { change([&](State& s) { s.timeToRetry = left; }); }) {}

  void setFlags(bool sendingCode, bool validatingCode) {
    change([&](State& s) {
      s.sendingCode = sendingCode;
      s.validatingCode = validatingCode;
    });
  }
  void setError(std::exception_ptr error) {
    change([&](State& s) { s.error = std::move(error); });
  }
  // Both flags down and the error cleared.
  void onLeftStep() {
    change([](State& s) {
      s.sendingCode = false;
      s.validatingCode = false;
      s.error = nullptr;
    });
  }
  void startCountdown() { countdown_.start(); }
  void close() override {
    countdown_.stop();
    platform::Cubit<State>::close();
  }

  // The code login's transitions as they change this state; `onSendError` and `onTokens` are
  // the form's own.
  CommonOtpLoginForm::Callbacks callbacks(
      std::function<void(std::exception_ptr)> onSendError,
      std::function<void(std::shared_ptr<const ostrel_common::login::OtpTokens>)> onTokens) {
    CommonOtpLoginForm::Callbacks c;
    c.onSendingCode = [this] { change([](State& s) { s.sendingCode = true, s.validatingCode = false, s.error = nullptr; }); };
    c.onSendCodeError = std::move(onSendError);
    c.onCodeSent = [this] {
      setFlags(false, false);
      startCountdown();
    };
    c.onValidatingCode = [this] { change([](State& s) { s.sendingCode = false, s.validatingCode = true, s.error = nullptr; }); };
    c.onValidateCodeError = [this](std::exception_ptr e) {
      change([&](State& s) { s.sendingCode = false, s.validatingCode = false, s.error = e; });
    };
    c.onTokensReceived = [this, onTokens = std::move(onTokens)](std::shared_ptr<const ostrel_common::login::OtpTokens> t) {
      setFlags(false, false);
      onTokens(std::move(t));
    };
    return c;
  }

 protected:
  template <typename F>
  void change(F&& edit) {
    State next = this->state();
    edit(next);
    this->emit(next);
  }

 private:
  RetryCountdown countdown_;
};

}  // namespace varnook::login

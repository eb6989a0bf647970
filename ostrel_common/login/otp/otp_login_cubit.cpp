#include "ostrel_common/login/otp/otp_login_cubit.h"

#include <typeinfo>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common::login {

namespace {

template <class... T>
bool holdsAny(const OtpLoginState& state) {
  return (std::holds_alternative<T>(state) || ...);
}

// The name of the thrown type; never its message, which could hold a recipient.
std::string errorTypeName(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OtpSendException&) {
    return "OtpSendException";
  } catch (const OtpException&) {
    return "OtpException";
  } catch (const OtpValidateException&) {
    return "OtpValidateException";
  } catch (const OtpMfaRequiredException&) {
    return "OtpMfaRequiredException";
  } catch (const std::exception& e) {
    return typeid(e).name();
  } catch (...) {
    return "unknown";
  }
}

}  // namespace

bool showsCodeStep(const OtpLoginState& state) {
  return !holdsAny<OtpLoginInitialState, OtpLoginSendCodeInProgressState, OtpLoginSendCodeErrorState>(state);
}

OtpLoginCubit::OtpLoginCubit(std::shared_ptr<OtpLoginRepository> repository, StartOtpAttempt startAttempt)
    : Cubit(OtpLoginInitialState{}), repository_(std::move(repository)), startAttempt_(std::move(startAttempt)) {}

OtpLoginCubit::~OtpLoginCubit() { dropAttempt(); }

void OtpLoginCubit::dropAttempt() {
  if (auto attempt = std::move(attempt_)) attempt->cancel();
}

QCoro::Task<> OtpLoginCubit::sendCode(std::string recipient) {
  if (holdsAny<OtpLoginSendCodeInProgressState, OtpLoginResendCodeInProgressState>(state())) co_return;
  const bool first = holdsAny<OtpLoginInitialState, OtpLoginSendCodeErrorState>(state());
  if (first) {
    emit(OtpLoginSendCodeInProgressState{});
  } else {
    emit(OtpLoginResendCodeInProgressState{});
  }
  const int generation = ++generation_;
  dropAttempt();
  auto alive = aliveToken();
  std::exception_ptr failure;
  try {
    auto send = repository_->sendCode(std::move(recipient));
    co_await std::move(send);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive || isClosed() || generation_ != generation) {
    co_return;
  }
  if (!failure) {
    emit(OtpLoginSendCodeSuccessState{});
    co_return;
  }
  try {
    std::rethrow_exception(failure);
  } catch (const OtpSendException& error) {
    ostrel_telemetry::debugPrint(std::string("OTP send step failed: ") + error.what());
  } catch (...) {
    ostrel_telemetry::debugPrint("OTP send step failed: " + errorTypeName(failure));
  }
  if (first) {
    emit(OtpLoginSendCodeErrorState{failure});
  } else {
    emit(OtpLoginResendCodeErrorState{failure});
  }
}

QCoro::Task<> OtpLoginCubit::validateCode(std::string code, std::string username) {
  if (holdsAny<OtpLoginValidateCodeInProgressState, OtpLoginHostedAuthPendingState>(state())) co_return;
  emit(OtpLoginValidateCodeInProgressState{});
  const int generation = ++generation_;
  auto alive = aliveToken();
  auto current = [this, alive, generation] { return alive && !isClosed() && generation_ == generation; };

  std::shared_ptr<OtpLoginAttempt> attempt;
  std::exception_ptr failure;
  try {
    dropAttempt();
    if (startAttempt_) attempt = startAttempt_();
    attempt_ = attempt;
    std::optional<OtpLoginAttempt::ContinueMfa> hook = attempt ? attempt->continueMfa() : std::nullopt;
    if (attempt) {
      auto prepare = attempt->prepare();
      co_await std::move(prepare);
      if (!current()) co_return;
    }
    std::shared_ptr<const OtpTokens> tokens;
    bool mfaRequired = false;
    try {
      auto exchange = repository_->validateCode(std::move(code), std::move(username));
      tokens = std::make_shared<const OtpTokens>(co_await std::move(exchange));
    } catch (const OtpMfaRequiredException&) {
      if (!hook) throw;
      mfaRequired = true;
    }
    if (!current()) co_return;
    if (mfaRequired) {
      auto continued = (*hook)(current);
      const bool running = co_await std::move(continued);
      if (!current()) co_return;
      if (!running) throw OtpMfaRequiredException();
      emit(OtpLoginHostedAuthPendingState{});
      co_return;
    }
    if (attempt) {
      auto accept = attempt->acceptTokens(*tokens);
      tokens = co_await std::move(accept);
    }
    if (current()) emit(OtpLoginValidateCodeSuccessState{tokens});
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  ostrel_telemetry::debugPrint("OTP code step failed: " + errorTypeName(failure));
  if (!current()) co_return;
  if (attempt && attempt_ == attempt) {
    attempt_.reset();
    attempt->cancel();
  }
  emit(OtpLoginValidateCodeErrorState{failure});
}

void OtpLoginCubit::enterCodeManually() {
  if (std::holds_alternative<OtpLoginSendCodeErrorState>(state())) emit(OtpLoginEnterCodeManuallyState{});
}

void OtpLoginCubit::reset() {
  ++generation_;
  dropAttempt();
  emit(OtpLoginInitialState{});
}

void OtpLoginCubit::close() {
  dropAttempt();
  Cubit::close();
}

}  // namespace ostrel_common::login

#include "varnook/authentication/logout/logout_bloc.h"

#include <chrono>

#include "platform/async/timeout.h"

namespace varnook {

LogoutBloc::LogoutBloc(std::shared_ptr<AuthenticationRepository> repository,
                       std::shared_ptr<CurrentUserRepository> currentUserRepository,
                       SubmitEventsBeforeLogoutFn submitAllEventsDueToLogout,
                       std::shared_ptr<Telemetry> telemetry, platform::TimerService& timers)
    : Bloc(LogoutInitial{}),
      repository_(std::move(repository)),
      currentUserRepository_(std::move(currentUserRepository)),
      submitAllEventsDueToLogout_(std::move(submitAllEventsDueToLogout)),
      telemetry_(std::move(telemetry)),
      timers_(timers) {
  on<LogoutRequested>([this](const LogoutRequested&, platform::Emitter<LogoutState>& emit) {
    return onLogoutRequested(emit);
  });
}

QCoro::Task<> LogoutBloc::onLogoutRequested(platform::Emitter<LogoutState>& emit) {
  auto repository = repository_;
  auto currentUserRepository = currentUserRepository_;
  auto telemetry = telemetry_;
  auto submit = submitAllEventsDueToLogout_;
  auto& timers = timers_;
  emit(LogoutInProgress{});
  if (submit) {
    // The flush is worth at most 5 s of the user's wait; its failure does not stop the sign-out.
    try {
      co_await platform::withTimeout(timers, submit(), std::chrono::seconds(5));
    } catch (...) {
    }
  }
  bool failed = false;
  try {
    co_await repository->logOut();
    if (telemetry) telemetry->setUserInfo(std::nullopt);
    currentUserRepository->invalidateCachedUserDueToLogout();
  } catch (...) {
    failed = true;
  }
  if (emit.isDone()) co_return;
  if (failed) {
    emit(LogoutError{});
    co_return;
  }
  emit(LogoutInitial{});
}

}  // namespace varnook

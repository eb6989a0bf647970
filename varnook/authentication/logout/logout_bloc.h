#pragma once
// A sign-out the user asked for: flushes the page-session analytics (at most 5 s), signs out
// through the repository, clears the analytics user and reports progress and failure.
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <variant>

#include "platform/async/timer_service.h"
#include "platform/state/bloc.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/telemetry/telemetry.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook {

struct LogoutInitial {
  bool operator==(const LogoutInitial&) const = default;
};
struct LogoutInProgress {
  bool operator==(const LogoutInProgress&) const = default;
};
struct LogoutError {
  bool operator==(const LogoutError&) const = default;
};
using LogoutState = std::variant<LogoutInitial, LogoutInProgress, LogoutError>;

struct LogoutRequested {};

// The page-session tracker's "submit everything before the sign-out" step.
using SubmitEventsBeforeLogoutFn = std::function<QCoro::Task<>()>;

class LogoutBloc : public platform::Bloc<LogoutRequested, LogoutState> {
 public:
  LogoutBloc(std::shared_ptr<AuthenticationRepository> repository,
             std::shared_ptr<CurrentUserRepository> currentUserRepository,
             SubmitEventsBeforeLogoutFn submitAllEventsDueToLogout,
             std::shared_ptr<Telemetry> telemetry,
             platform::TimerService& timers = platform::QtTimerService::instance());

 private:
  QCoro::Task<> onLogoutRequested(platform::Emitter<LogoutState>& emit);

  std::shared_ptr<AuthenticationRepository> repository_;
  std::shared_ptr<CurrentUserRepository> currentUserRepository_;
  SubmitEventsBeforeLogoutFn submitAllEventsDueToLogout_;
  std::shared_ptr<Telemetry> telemetry_;
  platform::TimerService& timers_;
};

}  // namespace varnook

#pragma once
// One interactive sign-in bound to the browser-redirect generation current when it began. Once
// another attempt begins or pending steps are cancelled, the attempt is stale and every step of
// it stops with MfaHandoffException instead of acting on a session another attempt now owns.
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "ostrel_api/client/api_auth.h"
#include "platform/async/shared_future.h"

namespace varnook {

class AuthenticationRepository;
class Auth0MfaRedirect;

class AuthenticationAttempt {
 public:
  AuthenticationAttempt(AuthenticationRepository* repository, std::shared_ptr<Auth0MfaRedirect> redirect,
                        int generation, std::optional<platform::SharedFuture<void>> pendingLogout);

  const AuthenticationRepository* repository() const { return repository_; }
  int generation() const { return generation_; }
  bool isCurrent() const;

  // Completes when the attempt may proceed: after a sign-out or a session recovery that was
  // running has ended. Runs once per attempt; fails with MfaHandoffException when stale.
  QCoro::Task<> prepare();

  // prepare(), then the action's result.
  template <typename T>
  QCoro::Task<T> run(std::function<QCoro::Task<T>()> action) {
    auto preparation = prepare();
    co_await std::move(preparation);
    auto work = action();
    co_return co_await std::move(work);
  }

  // Gives the attempt up; a stale attempt's cancellation does nothing.
  void cancel();

 private:
  QCoro::Task<> doPrepare();

  AuthenticationRepository* repository_;
  std::shared_ptr<Auth0MfaRedirect> redirect_;
  int generation_;
  std::optional<platform::SharedFuture<void>> pendingLogout_;
  std::optional<platform::SharedFuture<void>> preparation_;
};

}  // namespace varnook

#pragma once
// The generation of interactive sign-in steps. Every new attempt and every cancellation
// advances it; work captured under an older generation is stale and must not touch the
// session. Sign-in requests go out one at a time through its queue.
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ostrel_api/client/api_auth.h"
#include "platform/async/shared_future.h"

namespace varnook {

class Auth0MfaRedirect {
 public:
  // The one instance of the process.
  static const std::shared_ptr<Auth0MfaRedirect>& shared();

  int currentGeneration() const { return currentGeneration_; }
  // An interactive sign-in attempt is open: session-invalidation answers are ignored meanwhile.
  bool attemptOpen() const { return attemptOpen_; }

  // Ends every pending browser step: the generation advances and no attempt is open.
  void cancelPending();
  // Cancels what is pending, opens an attempt and answers its generation.
  int beginAttempt();

  // Runs sign-in requests strictly one after another. A request whose generation went stale
  // while it waited is not sent (answer none). A failure passes on; the queue moves on.
  template <typename T>
  QCoro::Task<std::optional<T>> serializeCookieRequest(std::function<QCoro::Task<T>()> request,
                                                       int generation) {
    auto previous = queueTail_;
    auto release = platform::SharedFuture<void>::pending();
    queueTail_ = release;
    if (previous.isValid()) co_await previous.wait();
    std::optional<T> result;
    std::exception_ptr error;
    if (currentGeneration_ == generation) {
      try {
        result.emplace(co_await request());
      } catch (...) {
        error = std::current_exception();
      }
    }
    if (queueTail_ == release) queueTail_ = {};
    release.complete();
    if (error) std::rethrow_exception(error);
    co_return result;
  }

  // The browser sign-in now open: only an app link that carries this state may sign in, so a
  // link made elsewhere cannot sign the user in as someone else. A new browser sign-in
  // replaces it; a sign-out forgets it.
  void expectBrowserLogin(std::string state) { browserState_ = std::move(state); }
  void forgetBrowserLogin() { browserState_.reset(); }
  bool isExpectedBrowserLogin(const std::string& state) const {
    return browserState_ && !state.empty() && *browserState_ == state;
  }

  // The multi-factor hook of a code sign-in: given an is-current check it answers false, doing
  // nothing else (this client carries no multi-factor step out).
  using PrimaryLogin = std::function<QCoro::Task<bool>(std::function<bool()> isCurrent)>;
  PrimaryLogin beginPrimaryLogin(const std::string& connection) const;

  // The multi-factor hand-off of a server answer. This client does not carry it out: false for
  // a stale generation, otherwise MfaHandoffException.
  QCoro::Task<bool> open(const std::string& authorizationUrl, int generation);

 private:
  int currentGeneration_ = 0;
  bool attemptOpen_ = false;
  platform::SharedFuture<void> queueTail_;
  std::optional<std::string> browserState_;
};

}  // namespace varnook

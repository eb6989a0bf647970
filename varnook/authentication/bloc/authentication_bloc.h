#pragma once
// Whether a user is signed in, for the route guard and the views: mirrors the repository's
// status changes and, when asked, checks the stored session against the server.
#include <memory>
#include <optional>
#include <variant>

#include "platform/state/bloc.h"
#include "platform/state/value_notifier.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook {

struct AuthenticationUnknown {
  bool operator==(const AuthenticationUnknown&) const = default;
};
struct AuthenticationAuthenticated {
  bool operator==(const AuthenticationAuthenticated&) const = default;
};
struct AuthenticationUnauthenticated {
  bool operator==(const AuthenticationUnauthenticated&) const = default;
};
using AuthenticationState =
    std::variant<AuthenticationUnknown, AuthenticationAuthenticated, AuthenticationUnauthenticated>;

struct AuthenticationStatusChanged {
  AuthenticationStatus status;
};
struct AuthenticationCheckRequested {};
using AuthenticationEvent = std::variant<AuthenticationStatusChanged, AuthenticationCheckRequested>;

// The identity a session check accepted, and the credential generation it was accepted under.
struct AcceptedUserCheck {
  CurrentUserIdentity identity;
  int generation = 0;
  bool operator==(const AcceptedUserCheck&) const = default;
};

class AuthenticationBloc : public platform::Bloc<AuthenticationEvent, AuthenticationState> {
 public:
  AuthenticationBloc(std::shared_ptr<AuthenticationRepository> repository,
                     std::shared_ptr<CurrentUserRepository> currentUserRepository);
  ~AuthenticationBloc() override;

  // The repository's credential generation now.
  int credentialGeneration() const;
  const platform::ValueNotifier<std::optional<AcceptedUserCheck>>& acceptedUserCheck() const {
    return acceptedUserCheck_;
  }

  void close() override;

 private:
  QCoro::Task<> onCheckRequested(platform::Emitter<AuthenticationState>& emit);

  std::shared_ptr<AuthenticationRepository> repository_;
  std::shared_ptr<CurrentUserRepository> currentUserRepository_;
  platform::Subscription authenticationStatusSubscription_;
  platform::ValueNotifier<std::optional<AcceptedUserCheck>> acceptedUserCheck_{std::nullopt};
  bool closed_ = false;
};

}  // namespace varnook

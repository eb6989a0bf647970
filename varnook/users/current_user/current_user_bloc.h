#pragma once
// The signed-in user as view state, following the repository's user stream.
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "platform/state/bloc.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook {

// Every emitted state reaches the listeners, also one equal to the last (a re-published
// user): states never compare equal.
struct CurrentUserStateInitial {
  bool operator==(const CurrentUserStateInitial&) const { return false; }
};
struct CurrentUserAvailable {
  User user;
  std::int64_t avatarReloadCount = 0;
  bool operator==(const CurrentUserAvailable&) const { return false; }
};
struct CurrentUserUnavailable {
  bool operator==(const CurrentUserUnavailable&) const { return false; }
};
using CurrentUserState = std::variant<CurrentUserStateInitial, CurrentUserAvailable, CurrentUserUnavailable>;

// The user of an available state, else none.
std::optional<User> currentUserOf(const CurrentUserState& state);
std::int64_t avatarReloadCountOf(const CurrentUserState& state);

struct CurrentUserUpdated {
  std::optional<User> user;
};
struct CurrentUserAvatarReloadRequested {};
using CurrentUserEvent = std::variant<CurrentUserUpdated, CurrentUserAvatarReloadRequested>;

class CurrentUserBloc : public platform::Bloc<CurrentUserEvent, CurrentUserState> {
 public:
  explicit CurrentUserBloc(std::shared_ptr<CurrentUserRepository> repository);
  void close() override;

 private:
  std::shared_ptr<CurrentUserRepository> repository_;
  platform::Subscription userStreamSubscription_;
};

}  // namespace varnook

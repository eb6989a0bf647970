#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook {

std::optional<User> currentUserOf(const CurrentUserState& state) {
  if (const auto* available = std::get_if<CurrentUserAvailable>(&state)) return available->user;
  return std::nullopt;
}

std::int64_t avatarReloadCountOf(const CurrentUserState& state) {
  if (const auto* available = std::get_if<CurrentUserAvailable>(&state)) {
    return available->avatarReloadCount;
  }
  return 0;
}

CurrentUserBloc::CurrentUserBloc(std::shared_ptr<CurrentUserRepository> repository)
    : Bloc(CurrentUserStateInitial{}), repository_(std::move(repository)) {
  on<CurrentUserUpdated>([this](const CurrentUserUpdated& event, platform::Emitter<CurrentUserState>& emit) {
    if (!event.user) {
      emit(CurrentUserUnavailable{});
      return;
    }
    const auto current = currentUserOf(state());
    const std::int64_t count =
        current && current->uid == event.user->uid ? avatarReloadCountOf(state()) : 0;
    emit(CurrentUserAvailable{*event.user, count});
  });
  on<CurrentUserAvatarReloadRequested>(
      [this](const CurrentUserAvatarReloadRequested&, platform::Emitter<CurrentUserState>& emit) {
        if (const auto* available = std::get_if<CurrentUserAvailable>(&state())) {
          emit(CurrentUserAvailable{available->user, available->avatarReloadCount + 1});
        }
      });
  userStreamSubscription_ = repository_->currentUserStream().listen(
      [this](const std::optional<User>& user) { add(CurrentUserUpdated{user}); });
}

void CurrentUserBloc::close() {
  userStreamSubscription_.cancel();
  Bloc::close();
}

}  // namespace varnook

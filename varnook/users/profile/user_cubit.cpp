#include "varnook/users/profile/user_cubit.h"

#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"
#include "varnook/users/current_user/current_user_repository.h"
#include "varnook/users/current_user/viewer_identity_watcher.h"

namespace varnook {

using ostrel_api::User;

QCoro::Task<User> UserRepository::getUser(std::string routeToken) {
  auto firstTask = swagger_.usersUsernameGet("@" + routeToken);
  auto first = co_await std::move(firstTask);
  if (first.isSuccessful() && first.body) {
    User user = *first.body;
    co_return user;
  }
  if (first.statusCode() == 401 || first.statusCode() == 403) {
    auto publicTask = swagger_.usersPublicNameGet(routeToken);
    auto answer = co_await std::move(publicTask);
    if (answer.isSuccessful() && answer.body && answer.body->is_object()) {
      std::optional<User> user;
      try {
        user = User::fromJson(*answer.body);
      } catch (const std::exception& error) {
        // A public profile we cannot read counts as no public profile.
        ostrel_telemetry::debugPrintException(error);
      }
      if (user) co_return *user;
    }
  }
  throw ostrel_api::ApiHttpException::fromResponse(first);
}

UserCubit::UserCubit(std::shared_ptr<CurrentUserRepository> currentUser, std::shared_ptr<UserRepository> repository,
                     std::string routeToken)
    : Cubit(UserStateLoading{}), repository_(std::move(repository)), routeToken_(std::move(routeToken)) {
  const auto& cached = currentUser ? currentUser->cachedUser() : std::optional<User>();
  if (cached && cached->username && *cached->username == routeToken_) {
    emit(UserStateLoaded{*cached});
    return;
  }
  platform::runDetached(loadUser());
}

QCoro::Task<> UserCubit::loadUser() {
  const int acceptCountAtStart = acceptCount_;
  auto alive = aliveToken();
  emit(UserStateLoading{});
  try {
    auto task = repository_->getUser(routeToken_);
    User user = co_await std::move(task);
    if (!alive || isClosed()) co_return;
    if (acceptCount_ != acceptCountAtStart) user = withAcceptedSocialLinks(std::move(user));
    emit(UserStateLoaded{std::move(user)});
  } catch (...) {
    ostrel_telemetry::debugPrintException(std::current_exception());
    if (alive && !isClosed()) emit(UserStateFailed{std::current_exception()});
  }
}

void UserCubit::acceptSocialLinks(const User& user) {
  if (isClosed() || !user.uid || user.uid->empty()) return;
  acceptedUser_ = user;
  ++acceptCount_;
  if (const auto* loaded = std::get_if<UserStateLoaded>(&state()); loaded && loaded->user.uid == user.uid) {
    emit(UserStateLoaded{withAcceptedSocialLinks(loaded->user)});
  }
}

User UserCubit::withAcceptedSocialLinks(User user) const {
  if (!acceptedUser_ || acceptedUser_->uid != user.uid) return user;
  user.x_url = acceptedUser_->x_url;
  user.hugging_face_url = acceptedUser_->hugging_face_url;
  user.github_url = acceptedUser_->github_url;
  user.linkedin_url = acceptedUser_->linkedin_url;
  return user;
}

UserCubitProvider::UserCubitProvider(std::shared_ptr<AuthenticationRepository> authentication,
                                     std::shared_ptr<CurrentUserRepository> currentUser,
                                     std::shared_ptr<UserRepository> repository)
    : currentUser_(std::move(currentUser)), repository_(std::move(repository)) {
  viewerWatcher_ = std::make_unique<ViewerIdentityWatcher>(std::move(authentication), currentUser_,
                                                           [this] { clearCache(); });
  currentUserSubscription_ = currentUser_->currentUserStream().listen([this](const std::optional<User>& user) {
    if (!user) return;
    // A listener may drop holders from the cache: walk a copy.
    const auto holders = cache_;
    for (const auto& [token, cubit] : holders) cubit->acceptSocialLinks(*user);
  });
}

UserCubitProvider::~UserCubitProvider() { dispose(); }

std::shared_ptr<UserCubit> UserCubitProvider::getUserCubit(const std::string& routeToken) {
  auto found = cache_.find(routeToken);
  if (found != cache_.end()) return found->second;
  auto cubit = std::make_shared<UserCubit>(currentUser_, repository_, routeToken);
  cache_.emplace(routeToken, cubit);
  return cubit;
}

void UserCubitProvider::clearCache() {
  // Pages that still hold a holder keep it; the next lookup makes a new one.
  for (const auto& [token, cubit] : cache_) cubit->forgetAcceptedUser();
  cache_.clear();
}

void UserCubitProvider::dispose() {
  if (viewerWatcher_) viewerWatcher_->dispose();
  currentUserSubscription_.cancel();
  cache_.clear();
}

}  // namespace varnook

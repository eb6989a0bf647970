#include "varnook/users/current_user/viewer_identity_watcher.h"

namespace varnook {

ViewerIdentityWatcher::ViewerIdentityWatcher(
    std::shared_ptr<AuthenticationRepository> authenticationRepository,
    std::shared_ptr<CurrentUserRepository> currentUserRepository,
    std::function<void()> onViewerChanged)
    : onViewerChanged_(std::move(onViewerChanged)) {
  userSubscription_ = currentUserRepository->currentUserStream().listen(
      [this](const std::optional<User>& user) {
        std::optional<std::string> uid = user ? user->uid : std::nullopt;
        if (uid == lastUid_) return;
        lastUid_ = std::move(uid);
        onViewerChanged_();
      });
  if (authenticationRepository) {
    generationSubscription_ =
        authenticationRepository->credentialGeneration().listen([this](const int&) { onViewerChanged_(); });
  }
}

void ViewerIdentityWatcher::dispose() {
  userSubscription_.cancel();
  generationSubscription_.cancel();
}

}  // namespace varnook

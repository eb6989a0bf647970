#pragma once
// Calls back whenever the viewer changes: another signed-in uid, or (with an authentication
// repository) another credential generation. Per-user caches own one and clear themselves.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/state/subscription.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook {

class ViewerIdentityWatcher {
 public:
  // Created while a user is signed in, it calls back once right away for that user.
  ViewerIdentityWatcher(std::shared_ptr<AuthenticationRepository> authenticationRepository,
                        std::shared_ptr<CurrentUserRepository> currentUserRepository,
                        std::function<void()> onViewerChanged);
  ~ViewerIdentityWatcher() { dispose(); }
  ViewerIdentityWatcher(const ViewerIdentityWatcher&) = delete;
  ViewerIdentityWatcher& operator=(const ViewerIdentityWatcher&) = delete;

  void dispose();

 private:
  std::function<void()> onViewerChanged_;
  platform::Subscription userSubscription_;
  platform::Subscription generationSubscription_;
  std::optional<std::string> lastUid_;
};

}  // namespace varnook

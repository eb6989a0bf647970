#pragma once
// Keeps the support chat signed in as the current user: the chat is signed in exactly while a
// user is signed in with a live credential generation and a non-empty uid, and every change of
// user, identity or credential closes the old session before a new one opens.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

#include "ostrel_chat_core/support_token_grant.h"
#include "platform/state/subscription.h"

class QWidget;

namespace ostrel_api {
class Swagger;
}
namespace platform {
class Registry;
}

namespace varnook {
class AuthenticationRepository;
class AuthenticationBloc;
class CurrentUserRepository;
}  // namespace varnook

namespace varnook::common {

class OstrelChatSupport;

// GET "/users/me/support-token/": the grant, or the errors of SupportTokenGrant::fromHttpResponse.
QCoro::Task<ostrel_chat_core::SupportTokenGrant> fetchSupportToken(const ostrel_api::Swagger& api);

class ChatSupportProvider {
 public:
  ChatSupportProvider(std::shared_ptr<OstrelChatSupport> support, std::shared_ptr<AuthenticationRepository> authentication,
                      std::shared_ptr<AuthenticationBloc> authenticationBloc,
                      std::shared_ptr<CurrentUserRepository> currentUser);
  ~ChatSupportProvider();
  ChatSupportProvider(const ChatSupportProvider&) = delete;
  ChatSupportProvider& operator=(const ChatSupportProvider&) = delete;

  const std::shared_ptr<OstrelChatSupport>& support() const { return support_; }

 private:
  struct Owner {
    std::string uid;
    std::int64_t identityGeneration = 0;
    int credentialGeneration = 0;
    bool operator==(const Owner&) const = default;
  };
  void syncOwner();
  void retireOwner(std::optional<int> retiredGeneration);
  void logout();

  std::shared_ptr<OstrelChatSupport> support_;
  std::shared_ptr<AuthenticationRepository> authentication_;
  std::shared_ptr<AuthenticationBloc> authenticationBloc_;
  std::shared_ptr<CurrentUserRepository> currentUser_;
  std::optional<Owner> owner_;
  std::optional<int> retiredGeneration_;
  platform::SubscriptionBag subscriptions_;
};

// The support chat of the application (there is always one provider for every page).
std::shared_ptr<OstrelChatSupport> chatSupport(platform::Registry& registry);

}  // namespace varnook::common

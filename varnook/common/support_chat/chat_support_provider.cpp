#include "varnook/common/support_chat/chat_support_provider.h"

#include <variant>

#include "ostrel_api/client/api_client.h"
#include "platform/async/detached.h"
#include "platform/providers/registry.h"
#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/common/support_chat/ostrel_chat_support.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook::common {

QCoro::Task<ostrel_chat_core::SupportTokenGrant> fetchSupportToken(const ostrel_api::Swagger& api) {
  ostrel_api::ApiCall call;
  call.method = "GET";
  call.path = {{"/users/me/support-token/"}};
  auto sending = api.send<QByteArray>(std::move(call));
  const auto response = co_await std::move(sending);
  auto grant = ostrel_chat_core::SupportTokenGrant::fromHttpResponse(response.base.body.toStdString(), response.base.status);
  co_return grant;
}

ChatSupportProvider::ChatSupportProvider(std::shared_ptr<OstrelChatSupport> support,
                                         std::shared_ptr<AuthenticationRepository> authentication,
                                         std::shared_ptr<AuthenticationBloc> authenticationBloc,
                                         std::shared_ptr<CurrentUserRepository> currentUser)
    : support_(std::move(support)),
      authentication_(std::move(authentication)),
      authenticationBloc_(std::move(authenticationBloc)),
      currentUser_(std::move(currentUser)) {
  if (currentUser_) subscriptions_ += currentUser_->identityNotifier().listen([this](const auto&) { syncOwner(); });
  if (authentication_) {
    retiredGeneration_ = authentication_->logoutGeneration().value();
    subscriptions_ += authentication_->credentialGeneration().listen([this](const int&) { syncOwner(); });
    subscriptions_ += authentication_->logoutGeneration().listen(
        [this](const std::optional<int>& retired) { retireOwner(retired); });
  }
  if (authenticationBloc_) subscriptions_ += authenticationBloc_->listen([this](const auto&) { syncOwner(); });
  syncOwner();
}

ChatSupportProvider::~ChatSupportProvider() {
  subscriptions_.clear();
  support_->dispose();
}

void ChatSupportProvider::logout() { platform::runDetached(support_->logout()); }

void ChatSupportProvider::syncOwner() {
  if (!authentication_) return;
  const int generation = authentication_->credentialGeneration().value();
  const bool signedIn = authenticationBloc_ &&
                        std::holds_alternative<AuthenticationAuthenticated>(authenticationBloc_->state()) &&
                        authentication_->currentStatus() != AuthenticationStatus::unauthenticated;
  const auto uid = currentUser_ ? currentUser_->identity().uid : std::nullopt;
  if (!signedIn || retiredGeneration_ == generation || !uid || uid->empty()) {
    owner_.reset();
    logout();
    return;
  }
  Owner owner{*uid, currentUser_->identity().identityGeneration, generation};
  if (owner_ == owner) return;
  if (owner_) logout();
  owner_ = owner;
  platform::runDetached(support_->loginUser(*uid));
}

void ChatSupportProvider::retireOwner(std::optional<int> retiredGeneration) {
  retiredGeneration_ = retiredGeneration;
  owner_.reset();
  logout();
}

std::shared_ptr<OstrelChatSupport> chatSupport(platform::Registry& registry) {
  return registry.read<ChatSupportProvider>()->support();
}

}  // namespace varnook::common

#include "varnook/common/watermark/content_watermark_identity_sync.h"

#include "ostrel_common/content_watermark/content_watermark.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/users/current_user/current_user_repository.h"
#include "varnook/utils/server_time.h"

namespace varnook {

using ostrel_common::ContentWatermarkRegistry;

namespace {
std::optional<QString> toQ(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return QString::fromStdString(*text);
}
}  // namespace

ContentWatermarkIdentitySync::ContentWatermarkIdentitySync(std::shared_ptr<AuthenticationRepository> authentication,
                                                           std::shared_ptr<CurrentUserRepository> users,
                                                           std::shared_ptr<CurrentUserBloc> userBloc,
                                                           std::shared_ptr<ServerTime> serverTime, QObject* parent,
                                                           QString nonce)
    : QObject(parent),
      authentication_(std::move(authentication)),
      users_(std::move(users)),
      serverTime_(serverTime),
      nonce_(nonce.isEmpty() ? ostrel_common::contentWatermarkRandomNonce() : std::move(nonce)) {
  if (authentication_) generationSubscription_ = authentication_->credentialGeneration().listen([this](const int&) { sync(); });
  if (userBloc) userSubscription_ = userBloc->listen([this](const CurrentUserState&) { sync(); });
  sync();
}

ContentWatermarkIdentitySync::~ContentWatermarkIdentitySync() {
  generationSubscription_.cancel();
  userSubscription_.cancel();
  // Leaves a newer publisher's identity alone.
  ContentWatermarkRegistry::instance().release(this);
}

QDateTime ContentWatermarkIdentitySync::trustedUtcNow(const ServerTime* serverTime) {
  if (serverTime) {
    if (const auto ms = serverTime->millisecondsSinceEpoch()) return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
  }
  return QDateTime::currentDateTimeUtc();
}

void ContentWatermarkIdentitySync::sync() {
  if (!authentication_ || !users_) return;
  ContentWatermarkRegistry::Clock clock = [weak = serverTime_]() -> std::optional<QDateTime> {
    const auto serverTime = weak.lock();
    return trustedUtcNow(serverTime.get());
  };
  const auto& user = users_->cachedUser();
  const bool signedOut = authentication_->currentStatus() == AuthenticationStatus::unauthenticated;
  if (signedOut || !user) {
    ContentWatermarkRegistry::instance().publish(this, std::nullopt, std::move(clock));
    return;
  }
  ostrel_common::ContentWatermarkIdentity identity;
  identity.actorLabel = ostrel_common::contentWatermarkActorLabel(toQ(user->email), toQ(user->uid));
  identity.sessionId =
      ostrel_common::contentWatermarkSessionId(authentication_->credentialGeneration().value(), nonce_);
  ContentWatermarkRegistry::instance().publish(this, std::move(identity), std::move(clock));
}

}  // namespace varnook

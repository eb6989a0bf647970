#include "varnook/routing/page_frame/content_watermark_publisher.h"

#include "ostrel_common/content_watermark/content_watermark.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/utils/server_time.h"

namespace varnook {

namespace {
std::optional<QString> text(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  return QString::fromStdString(*value);
}
}  // namespace

ContentWatermarkPublisher::ContentWatermarkPublisher(std::shared_ptr<CurrentUserBloc> users,
                                                     std::shared_ptr<AuthenticationRepository> auth,
                                                     std::shared_ptr<ServerTime> serverTime, QObject* parent)
    : QObject(parent),
      users_(std::move(users)),
      auth_(std::move(auth)),
      serverTime_(std::move(serverTime)),
      nonce_(ostrel_common::contentWatermarkRandomNonce()) {
  if (users_) userSub_ = users_->listen([this](const CurrentUserState&) { publish(); });
  if (auth_) generationSub_ = auth_->credentialGeneration().listen([this](const int&) { publish(); });
  publish();
}

ContentWatermarkPublisher::~ContentWatermarkPublisher() { ostrel_common::ContentWatermarkRegistry::instance().release(this); }

void ContentWatermarkPublisher::publish() {
  std::optional<ostrel_common::ContentWatermarkIdentity> identity;
  const auto* available = users_ ? std::get_if<CurrentUserAvailable>(&users_->state()) : nullptr;
  if (available) {
    const int generation = auth_ ? auth_->credentialGeneration().value() : 0;
    identity = ostrel_common::ContentWatermarkIdentity{
        ostrel_common::contentWatermarkActorLabel(text(available->user.email), text(available->user.uid)),
        ostrel_common::contentWatermarkSessionId(generation, nonce_)};
  }
  auto serverTime = serverTime_;
  ostrel_common::ContentWatermarkRegistry::instance().publish(
      this, identity, [serverTime]() -> std::optional<QDateTime> {
        if (serverTime) {
          if (const auto ms = serverTime->millisecondsSinceEpoch()) return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
        }
        return QDateTime::currentDateTimeUtc();
      });
}

}  // namespace varnook

#pragma once
// Keeps the identity behind the content watermark current for the whole application: the
// signed-in user's label and a session id, published again whenever the user or the
// credentials change and withdrawn when nobody is signed in, with the server's clock.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

#include "platform/state/subscription.h"

namespace varnook {

class AuthenticationRepository;
class CurrentUserBloc;
class CurrentUserRepository;
class ServerTime;

class ContentWatermarkIdentitySync : public QObject {
 public:
  // `nonce` is this tab's random part of the session id, drawn once.
  ContentWatermarkIdentitySync(std::shared_ptr<AuthenticationRepository> authentication,
                               std::shared_ptr<CurrentUserRepository> users, std::shared_ptr<CurrentUserBloc> userBloc,
                               std::shared_ptr<ServerTime> serverTime, QObject* parent = nullptr, QString nonce = {});
  ~ContentWatermarkIdentitySync() override;
  const QString& nonce() const { return nonce_; }
  void sync();

  // The server's time, or the local clock in UTC before the first time sync.
  static QDateTime trustedUtcNow(const ServerTime* serverTime);

 private:
  std::shared_ptr<AuthenticationRepository> authentication_;
  std::shared_ptr<CurrentUserRepository> users_;
  std::weak_ptr<ServerTime> serverTime_;
  QString nonce_;
  platform::Subscription generationSubscription_;
  platform::Subscription userSubscription_;
};

}  // namespace varnook

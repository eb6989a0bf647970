#pragma once
// Announces who is looking at protected media: while a user is signed in, the identity built
// from that user (and this frame's nonce) with a clock that reads the server time when it is
// known; while nobody is, no identity. Released when the frame goes.
#include <QObject>
#include <QString>
#include <memory>

#include "platform/state/cubit.h"

namespace varnook {

class AuthenticationRepository;
class CurrentUserBloc;
class ServerTime;

class ContentWatermarkPublisher : public QObject {
  Q_OBJECT
 public:
  // Any of the three may be absent (a frame outside the application's tree publishes nothing).
  ContentWatermarkPublisher(std::shared_ptr<CurrentUserBloc> users, std::shared_ptr<AuthenticationRepository> auth,
                            std::shared_ptr<ServerTime> serverTime, QObject* parent = nullptr);
  ~ContentWatermarkPublisher() override;
  void publish();

 private:
  std::shared_ptr<CurrentUserBloc> users_;
  std::shared_ptr<AuthenticationRepository> auth_;
  std::shared_ptr<ServerTime> serverTime_;
  const QString nonce_;
  platform::Subscription userSub_, generationSub_;
};

}  // namespace varnook

#pragma once
// Loads another user's public profile by handle and rebuilds its content from every state of
// the handle's shared profile holder.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/state/subscription.h"
#include "varnook/users/profile/user_cubit.h"

namespace varnook {

class UserProfileLoader : public QWidget {
 public:
  using Builder = std::function<QWidget*(const UserState& state, const QString& handle)>;
  UserProfileLoader(std::shared_ptr<UserCubitProvider> provider, QString handle, Builder builder,
                    QWidget* parent = nullptr);
  // Another handle takes that handle's holder; the same handle keeps the current one.
  void setHandle(QString handle);
  const QString& handle() const { return handle_; }
  UserCubit* cubit() const { return cubit_.get(); }
  QWidget* content() const { return content_; }

 private:
  void attach();
  void rebuild(const UserState& state);
  std::shared_ptr<UserCubitProvider> provider_;
  QString handle_;
  Builder builder_;
  std::shared_ptr<UserCubit> cubit_;
  platform::Subscription subscription_;
  QPointer<QWidget> content_;
};

}  // namespace varnook

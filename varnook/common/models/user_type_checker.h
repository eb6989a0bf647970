#pragma once
// A view whose content depends on the signed-in user's kind: rebuilt on every state of the
// current-user state holder.
#include <QWidget>
#include <functional>

#include "platform/state/stream.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook::common {

struct UserTypeFlags {
  bool isCustomer = false;
  bool isCoworker = false;
  bool isStaff = false;
  bool userAvailable = false;
  bool operator==(const UserTypeFlags&) const = default;
};

// All false while no user is available.
UserTypeFlags userTypeFlagsOf(const CurrentUserState& state);

class UserTypeChecker : public QWidget {
 public:
  using Builder = std::function<QWidget*(QWidget* parent, const UserTypeFlags& flags)>;
  UserTypeChecker(CurrentUserBloc& bloc, Builder builder, QWidget* parent = nullptr);
  QWidget* content() const { return content_; }

 private:
  void rebuild(const CurrentUserState& state);

  Builder builder_;
  QWidget* content_ = nullptr;
  platform::Subscription subscription_;
};

}  // namespace varnook::common

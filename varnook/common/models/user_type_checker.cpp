#include "varnook/common/models/user_type_checker.h"

#include <QVBoxLayout>

namespace varnook::common {

UserTypeFlags userTypeFlagsOf(const CurrentUserState& state) {
  const auto* available = std::get_if<CurrentUserAvailable>(&state);
  if (!available) return {};
  const auto& user = available->user;
  return {user.type == ostrel_api::UserType::customer, user.type == ostrel_api::UserType::coworker,
          user.is_staff.value_or(false), true};
}

UserTypeChecker::UserTypeChecker(CurrentUserBloc& bloc, Builder builder, QWidget* parent)
    : QWidget(parent), builder_(std::move(builder)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rebuild(bloc.state());
  subscription_ = bloc.listen([this](const CurrentUserState& state) { rebuild(state); });
}

void UserTypeChecker::rebuild(const CurrentUserState& state) {
  delete content_;
  content_ = builder_ ? builder_(this, userTypeFlagsOf(state)) : nullptr;
  if (content_) layout()->addWidget(content_);
}

}  // namespace varnook::common

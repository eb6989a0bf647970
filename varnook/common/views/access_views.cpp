#include "varnook/common/views/access_views.h"

#include <QVBoxLayout>

#include "ostrel_common/debug/debug_cubit.h"
#include "varnook/common/views/rebuilt_content.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook {

namespace {

bool staffPrivilegeOf(const CurrentUserState& state) {
  const auto user = currentUserOf(state);
  return user && user->has_staff_privilege.value_or(false);
}

// Puts what `build` made into the fresh content of `owner`.
void fill(QWidget* owner, QPointer<QWidget>& slot, QWidget* built) {
  QWidget* content = replaceRebuiltContent(owner, slot);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  if (built) {
    built->setParent(content);
    column->addWidget(built);
  }
}

}  // namespace

AdminAccessCheckerView::AdminAccessCheckerView(std::shared_ptr<CurrentUserBloc> users,
                                               std::function<QWidget*(bool)> builder, QWidget* parent)
    : QWidget(parent), builder_(std::move(builder)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  if (users) subscription_ = users->listen([this](const CurrentUserState& s) { rebuild(staffPrivilegeOf(s)); });
  rebuild(users ? staffPrivilegeOf(users->state()) : false);
}

void AdminAccessCheckerView::rebuild(bool isAdmin) {
  if (built_ && isAdmin == isAdmin_) return;
  built_ = true;
  isAdmin_ = isAdmin;
  fill(this, content_, builder_ ? builder_(isAdmin) : nullptr);
}

PriceEstimationSettingBasedBuilder::PriceEstimationSettingBasedBuilder(std::shared_ptr<ostrel_common::DebugCubit> debug,
                                                                       std::function<QWidget*(bool)> builder,
                                                                       QWidget* parent)
    : QWidget(parent), builder_(std::move(builder)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  if (debug) {
    subscription_ =
        debug->listen([this](const ostrel_common::DebugCubitState& s) { rebuild(s.priceEstimationEnabled); });
  }
  rebuild(debug ? debug->state().priceEstimationEnabled : ostrel_common::DebugCubitState::initial().priceEstimationEnabled);
}

PriceEstimationSettingBasedBuilder* PriceEstimationSettingBasedBuilder::universalBuilder(
    std::shared_ptr<ostrel_common::DebugCubit> debug, std::function<QWidget*(bool)> builder, QWidget* parent) {
  return new PriceEstimationSettingBasedBuilder(std::move(debug), std::move(builder), parent);
}

PriceEstimationSettingBasedBuilder* PriceEstimationSettingBasedBuilder::separateBuilders(
    std::shared_ptr<ostrel_common::DebugCubit> debug, std::function<QWidget*()> enabledBuilder,
    std::function<QWidget*()> disabledBuilder, QWidget* parent) {
  return new PriceEstimationSettingBasedBuilder(
      std::move(debug),
      [enabledBuilder = std::move(enabledBuilder), disabledBuilder = std::move(disabledBuilder)](bool enabled) -> QWidget* {
        if (enabled) return enabledBuilder ? enabledBuilder() : nullptr;
        return disabledBuilder ? disabledBuilder() : nullptr;
      },
      parent);
}

void PriceEstimationSettingBasedBuilder::rebuild(bool enabled) {
  if (built_ && enabled == enabled_) return;
  built_ = true;
  enabled_ = enabled;
  fill(this, content_, builder_ ? builder_(enabled) : nullptr);
}

}  // namespace varnook

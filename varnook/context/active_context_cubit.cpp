#include "varnook/context/active_context_cubit.h"

#include "platform/async/detached.h"

namespace varnook {

ActiveContextCubit::ActiveContextCubit(GetOrganization getOrganization,
                                       std::shared_ptr<platform::AsyncPreferenceStore> preferences)
    : Cubit(ActiveContextState{}), getOrganization_(std::move(getOrganization)), preferences_(std::move(preferences)) {
  platform::runDetached(loadFromStorage());
}

QCoro::Task<> ActiveContextCubit::loadFromStorage() {
  const auto alive = aliveToken();
  std::optional<std::string> slug;
  try {
    const auto context = co_await preferences_->getString(kActiveContextKey);
    if (!alive) co_return;
    if (context == "organization") slug = co_await preferences_->getString(kActiveOrgSlugKey);
  } catch (...) {
    slug.reset();  // an unreadable store counts as the personal context
  }
  if (!alive) co_return;
  if (slug && !slug->empty()) {
    co_await switchToOrganization(*slug);
    co_return;
  }
  if (!isClosed()) emit(ActiveContextState{});
}

QCoro::Task<> ActiveContextCubit::switchToOrganization(std::string slug) {
  const auto alive = aliveToken();
  try {
    const auto organization = co_await getOrganization_(slug);
    if (!alive || isClosed()) co_return;
    emit(ActiveContextState{ActiveContextType::organization, slug, organization.name, organization.logo,
                            organization.role});
    co_await saveToStorage();
  } catch (...) {
    // The organization could not be read: the context stays as it was.
  }
}

QCoro::Task<> ActiveContextCubit::saveToStorage() {
  // Copies: the holder may be gone before the writes end.
  const auto current = state();
  const auto preferences = preferences_;
  try {
    if (current.type == ActiveContextType::organization && current.organizationSlug) {
      co_await preferences->setString(kActiveContextKey, "organization");
      co_await preferences->setString(kActiveOrgSlugKey, *current.organizationSlug);
    } else {
      co_await preferences->setString(kActiveContextKey, "personal");
      co_await preferences->remove(kActiveOrgSlugKey);
    }
  } catch (...) {
    // Storing the choice is best effort.
  }
}

}  // namespace varnook

#include "varnook/routing/page_frame/frame_toolbar.h"

#include <QPointer>

#include "ostrel_common/debug/debug_cubit.h"
#include "platform/providers/registry.h"
#include "varnook/authentication/logout/logout_bloc.h"
#include "varnook/common/toolbar/toolbar.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/page_frame/toolbar_help_buttons.h"
#include "varnook/routing/routes/profile_routes.h"
#include "varnook/theme/theme_bloc.h"
#include "varnook/ui_scale/ui_scale_cubit.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/users/current_user/current_user_repository.h"
#include "varnook/utils/navigation.h"

namespace varnook::routing {

namespace {

// Actions hold the registry weakly: a toolbar that outlives the app does nothing.
template <typename F>
std::function<void()> action(const std::shared_ptr<platform::Registry>& registry, F f) {
  return [weak = std::weak_ptr(registry), f] {
    if (auto r = weak.lock()) f(*r);
  };
}

std::optional<ToolbarAccountUser> accountUser(platform::Registry& r) {
  auto users = r.maybeRead<CurrentUserBloc>();
  if (!users) return std::nullopt;
  const auto user = currentUserOf(users->state());
  if (!user) return std::nullopt;
  ToolbarAccountUser out;
  out.uid = QString::fromStdString(user->uid.value_or(""));
  out.username = QString::fromStdString(user->username.value_or(""));
  out.displayName = toolbarAvatarDisplayName(user->first_name, user->last_name, user->handle, user->username);
  out.customer = user->type == ostrel_api::UserType::customer;
  out.coworker = user->type == ostrel_api::UserType::coworker;
  out.staff = user->is_staff.value_or(false);
  return out;
}

}  // namespace

QWidget* makeFrameToolbar(const std::shared_ptr<platform::Registry>& registry, const RoutePageFrameConfig& config,
                          FrameToolbarItems items, const FrameToolbarNavigation& navigation, QWidget* parent) {
  if (config.isPlaceholder) {
    for (auto* list : {&items.left, &items.center, &items.right}) {
      for (QWidget* w : *list) delete w;
    }
    return nullptr;
  }
  auto& r = *registry;
  Toolbar::Options options;
  options.leftItems = std::move(items.left);
  options.centerItems = std::move(items.center);
  options.rightItems = std::move(items.right);
  options.flags.navigationDocked = navigation.docked;
  options.applicationItems = true;
  options.scrollableRegions = config.toolbarConfig.scrollableRegionsForCustomers;
  options.flags.showAddNewButton = config.showAddNewButton;
  options.flags.pageItemsOnly = config.hideStandardChrome;
  options.flags.scrollableRegions = config.toolbarConfig.scrollableRegionsForCustomers;

  auto& env = options.environment;
  env.user = accountUser(r);
  options.customer = env.user && env.user->customer;
  options.flags.customerLayout = options.customer;
  if (auto theme = r.maybeRead<ThemeBloc>()) env.account.themeMode = theme->state().themeMode;
  if (auto scale = r.maybeRead<UiScaleCubit>()) {
    env.account.fixedScale = scale->state();
    env.account.effectiveScale = scale->state().value_or(1.0);
  }
  auto debug = r.maybeRead<ostrel_common::DebugCubit>();
  if (debug) env.account.debug = debug->state();

  env.toggleNavigation = navigation.toggle;
  env.hoverNavigation = navigation.hover;
  env.toggleSidebar = navigation.toggleSidebar;
  env.goHome = action(registry, [](platform::Registry& s) { navigation::go(s, HomePath()); });
  env.goBack = action(registry, [](platform::Registry& s) { navigation::back(s); });
  env.goForward = action(registry, [](platform::Registry& s) { navigation::forward(s); });
  env.signIn = action(registry, [](platform::Registry& s) { navigation::go(s, LoginPath()); });
  env.contactSupport = [weak = std::weak_ptr(registry), where = QPointer<QWidget>(parent)] {
    if (auto s = weak.lock()) openSupportChat(where, *s);
  };
  const auto setTheme = [weak = std::weak_ptr(registry)](ThemeMode mode) {
    if (auto s = weak.lock()) {
      if (auto theme = s->maybeRead<ThemeBloc>()) theme->add(ThemeChanged{mode});
    }
  };
  env.setTheme = setTheme;
  env.accountActions.setTheme = setTheme;
  env.accountActions.openSettings =
      action(registry, [](platform::Registry& s) { navigation::goToUrl(s, "/settings/profile"); });
  env.accountActions.openProfile = action(registry, [](platform::Registry& s) {
    auto users = s.maybeRead<CurrentUserRepository>();
    const auto user = users ? users->cachedUser() : std::nullopt;
    if (!user) return;
    RouteUser routeUser;
    routeUser.uid = user->uid.value_or("");
    routeUser.userName = user->username;
    routeUser.handle = users->handle();
    if (const auto token = userProfileRouteToken(routeUser)) navigation::go(s, ProfilePath(*token));
  });
  env.accountActions.logout = action(registry, [](platform::Registry& s) {
    if (auto logout = s.maybeRead<LogoutBloc>()) logout->add(LogoutRequested{});
  });
  env.accountActions.setAutomaticScale = action(registry, [](platform::Registry& s) {
    if (auto scale = s.maybeRead<UiScaleCubit>()) scale->setAutomatic();
  });
  env.accountActions.setScale = [weak = std::weak_ptr(registry)](double value) {
    if (auto s = weak.lock()) {
      if (auto scale = s->maybeRead<UiScaleCubit>()) scale->setScale(value);
    }
  };
  env.accountActions.debug = debug.get();
  return new Toolbar(std::move(options), parent);
}

}  // namespace varnook::routing

#pragma once
// The one place that knows where the application is: the stack of typed routes with the index of
// the current one. Every navigation request passes through it, and every resulting stack passes
// the access guard (sign-in, waitlist, handle onboarding, post-login redirect, coworker work
// restriction) before it is shown.
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/async/timer_service.h"
#include "platform/state/bloc.h"
#include "varnook/routing/route_path.h"

namespace varnook {
class AuthenticationBloc;
class CurrentUserRepository;
class OrganizationsListCubit;
}  // namespace varnook

namespace varnook::routing {

struct CurrentRouteInitial {
  std::string configuration = "/";
  bool operator==(const CurrentRouteInitial&) const = default;
};

struct CurrentRouteKnown {
  std::vector<RoutePathPtr> stack;
  int index = 0;
  const RoutePathPtr& currentPath() const { return stack.at(static_cast<std::size_t>(index)); }
  bool operator==(const CurrentRouteKnown& other) const;
};

// Held by pointer so that "the very state object" can be told from an equal one.
using CurrentRouteState = std::variant<CurrentRouteInitial, CurrentRouteKnown>;

// The current path of a known state, else none.
RoutePathPtr currentPathOf(const CurrentRouteState& state);

struct AddToBrowserHistory {
  bool replace = false;
  bool operator==(const AddToBrowserHistory&) const = default;
};
struct DoNotAddToBrowserHistory {
  bool operator==(const DoNotAddToBrowserHistory&) const = default;
};
using BrowserHistoryConfig = std::variant<AddToBrowserHistory, DoNotAddToBrowserHistory>;

struct CurrentRouteNewRouteRequested {
  std::string configuration;
  BrowserHistoryConfig browserHistoryConfig = AddToBrowserHistory{};
  static CurrentRouteNewRouteRequested path(const RoutePath& path, BrowserHistoryConfig config = AddToBrowserHistory{}) {
    return {path.fullUrl(), config};
  }
};
struct CurrentRoutePushRequested {
  RoutePathPtr path;
};
struct CurrentRoutePushReplacementRequested {
  RoutePathPtr path;
};
struct CurrentRoutePopRequested {};

enum class WaitlistRefreshResult { approved, stillWaiting, failed, cancelled };

namespace detail {
struct WaitlistAccessRefreshRequested;
struct WorkPolicyChanged {};
}  // namespace detail

using CurrentRouteEvent =
    std::variant<CurrentRouteNewRouteRequested, CurrentRoutePushRequested, CurrentRoutePushReplacementRequested,
                 CurrentRoutePopRequested, std::shared_ptr<detail::WaitlistAccessRefreshRequested>,
                 detail::WorkPolicyChanged>;

class CurrentRouteBloc : public platform::Bloc<CurrentRouteEvent, CurrentRouteState> {
 public:
  CurrentRouteBloc(std::shared_ptr<AuthenticationBloc> authenticationBloc,
                   std::shared_ptr<OrganizationsListCubit> organizationsListCubit,
                   std::shared_ptr<CurrentUserRepository> currentUserRepository);
  ~CurrentRouteBloc() override;

  // Reports an address to the platform history (a new entry, or replacing the current one).
  static void updateWebUrl(const std::string& address, bool replace);

  // Asks the server whether a waitlisted user has been let in; one request at a time. Never fails.
  QCoro::Task<WaitlistRefreshResult> refreshWaitlistAccess();

  static constexpr std::chrono::seconds kWaitlistRefreshTimeout{30};
  // The timers of the waitlist refresh's time-out (tests give fake ones).
  void setTimerService(platform::TimerService& timers) { timers_ = &timers; }

  void close() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  platform::TimerService* timers_;
  friend struct Impl;
};

}  // namespace varnook::routing

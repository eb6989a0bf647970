#include "varnook/routing/bloc/current_route_bloc.h"

#include <QUrl>

#include "ostrel_api/client/work_context.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/shared_future.h"
#include "platform/async/timeout.h"
#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/common/settings_menu_ids.h"
#include "varnook/organizations/organizations_list/organizations_list_cubit.h"
#include "varnook/routing/delegates/platform_history.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/routing/routes/profile_routes.h"
#include "varnook/routing/routes_config.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook::routing {

bool CurrentRouteKnown::operator==(const CurrentRouteKnown& other) const {
  if (index != other.index || stack.size() != other.stack.size()) return false;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    if (!RoutePathPtrEqual{}(stack[i], other.stack[i])) return false;
  }
  return true;
}

RoutePathPtr currentPathOf(const CurrentRouteState& state) {
  if (const auto* known = std::get_if<CurrentRouteKnown>(&state)) return known->currentPath();
  return nullptr;
}

namespace detail {
struct WaitlistAccessRefreshRequested {
  std::uint64_t stateSerial = 0;
  CurrentRouteKnown capturedState;
  std::int64_t navigationGeneration = 0;
  int credentialGeneration = 0;
  std::string uid;
  platform::SharedFuture<WaitlistRefreshResult> completer = platform::SharedFuture<WaitlistRefreshResult>::pending();
};
}  // namespace detail

namespace {

template <typename T>
bool is(const RoutePathPtr& path) {
  return dynamic_cast<const T*>(path.get()) != nullptr;
}

template <typename T, typename... A>
RoutePathPtr make(A&&... args) {
  return std::make_shared<const T>(std::forward<A>(args)...);
}

CurrentRouteKnown single(RoutePathPtr path) { return CurrentRouteKnown{{std::move(path)}, 0}; }

// 1 April 2026, 00:00 local time: users who joined later pick a handle first.
bool joinedAfterHandleCutoff(const ostrel_api::User& user) {
  if (!user.date_joined) return false;
  static const auto cutoff = ostrel_api::DateTime::local(2026, 4, 1).utcMicros();
  return user.date_joined->utcMicros() > cutoff;
}

bool isCoworker(const std::optional<ostrel_api::User>& user) {
  return user && user->type == ostrel_api::UserType::coworker;
}

}  // namespace

struct CurrentRouteBloc::Impl {
  CurrentRouteBloc* bloc;
  std::shared_ptr<AuthenticationBloc> authenticationBloc;
  std::shared_ptr<OrganizationsListCubit> organizationsListCubit;
  std::shared_ptr<CurrentUserRepository> currentUserRepository;
  platform::Subscription authSubscription;
  platform::Subscription organizationsSubscription;
  int routesListener = 0;
  int identityListener = 0;
  std::int64_t navigationGeneration = 0;
  std::shared_ptr<detail::WaitlistAccessRefreshRequested> pendingWaitlistRefresh;
  std::optional<std::string> lastRequestedUrl;
  std::optional<std::set<std::string>> rememberedSlugs;
  // Grows with every emitted state: the identity of "this very state object".
  std::uint64_t stateSerial = 0;

  ostrel_api::CoworkerWorkPolicy& policy() { return *ostrel_api::CoworkerWorkPolicy::instance(); }

  bool authenticated() const {
    return std::holds_alternative<AuthenticationAuthenticated>(authenticationBloc->state());
  }
  bool unauthenticated() const {
    return std::holds_alternative<AuthenticationUnauthenticated>(authenticationBloc->state());
  }

  std::optional<ostrel_api::User> user() const { return currentUserRepository->cachedUser(); }

  RouteStackOptions parseContext() const {
    RouteStackOptions options;
    if (const auto u = user(); u && authenticated()) {
      RouteUser routeUser;
      routeUser.uid = u->uid.value_or("");
      routeUser.userName = u->username;
      routeUser.handle = currentUserRepository->handle();
      routeUser.isStaff = u->is_staff.value_or(false);
      options.currentUser = std::move(routeUser);
    }
    if (const auto& slugs = organizationsListCubit->state().knownOrganizationSlugs) {
      options.knownOrganizationSlugs = std::vector<std::string>(slugs->begin(), slugs->end());
    }
    options.currentUserHandle = currentUserRepository->handle();
    return options;
  }

  bool emitState(platform::Emitter<CurrentRouteState>& emit, CurrentRouteState next) {
    const bool changed = emit(std::move(next));
    if (changed) ++stateSerial;
    return changed;
  }

  // The waitlist: a one-entry stack, reported with the given replace flag.
  CurrentRouteKnown goToWaitlist(bool replace) {
    auto path = make<WaitListPath>();
    CurrentRouteBloc::updateWebUrl(path->fullUrl(), replace);
    return single(path);
  }

  // Sign-in, waitlist, handle onboarding and post-login redirect.
  CurrentRouteKnown guard(CurrentRouteKnown state) {
    const auto p = state.currentPath();
    if (unauthenticated() && !checkIsPublicPath(*p)) {
      auto login = std::make_shared<const LoginPath>(LoginPath::redirectingTo(p.get()));
      CurrentRouteBloc::updateWebUrl(login->fullUrl(), false);
      return single(login);
    }
    if (!authenticated()) return state;
    const auto u = user();
    // A signed-in state without its user record yet: nothing to decide on, show as requested.
    if (!u) return state;
    if (!u->in_waitlist.value_or(false)) {
      const auto& handle = currentUserRepository->handle();
      if (!is<HandlePickerPath>(p) && (!handle || handle->empty()) && joinedAfterHandleCutoff(*u)) {
        CurrentRouteBloc::updateWebUrl("/onboarding/username", false);
        return single(make<HandlePickerPath>());
      }
      if (const auto* login = dynamic_cast<const LoginPath*>(p.get()); login && !login->redirectPath().empty()) {
        const auto target = common::safeLocalRedirect(login->redirectPath(), "");
        if (!target.empty()) return redirectTo(target);
      }
      if (is<LoginPath>(p) || is<WaitListPath>(p) || is<ValidateEmailPath>(p)) {
        CurrentRouteBloc::updateWebUrl("/", false);
        return single(make<HomePath>());
      }
      return state;
    }
    if (is<LoginPath>(p) || !checkIsPublicPath(*p)) return goToWaitlist(is<LoginPath>(p));
    if (is<HomePath>(p)) return goToWaitlist(false);
    CurrentRouteBloc::updateWebUrl(p->browserUrl(), true);
    return single(p);
  }

  CurrentRouteKnown redirectTo(const std::string& address) {
    auto stack = getRouteStack(address, parseContext());
    if (is<LoginPath>(stack.back())) {
      CurrentRouteBloc::updateWebUrl("/", false);
      return single(make<HomePath>());
    }
    CurrentRouteBloc::updateWebUrl(stack.back()->browserUrl(), false);
    const int last = static_cast<int>(stack.size()) - 1;
    return rebuild(CurrentRouteKnown{std::move(stack), last});
  }

  // Every new known state passes here: the guard, then the coworker work restriction.
  CurrentRouteKnown rebuild(CurrentRouteKnown state) {
    const auto u = user();
    policy().bindUser(authenticated() && u ? u->uid : std::nullopt);
    auto guarded = guard(std::move(state));
    policy().setCurrentWorkUnit(std::nullopt);
    if (!authenticated() || !policy().restricts(isCoworker(u))) return guarded;

    const auto p = guarded.currentPath();
    if (is<HomePath>(p)) {
      if (!is<SessionsHomePath>(p)) CurrentRouteBloc::updateWebUrl("/sessions", true);
      return single(make<SessionsHomePath>());
    }
    const bool alwaysAllowed = is<WorkUnitShortLinkPath>(p) || is<WorkBatchPath>(p) || is<SessionDetailsPath>(p) ||
                               is<ValidateEmailPath>(p) || is<WaitListPath>(p) || is<UnknownPath>(p) ||
                               is<HandlePickerPath>(p) || is<CoworkerCollectionPath>(p);
    std::optional<std::string> unit;
    if (is<DatasetSequenceDetailPath>(p) || is<DatasetItemDetailsPath>(p)) {
      unit = policy().resolvedWorkFor(p->fullUrl(), is<DatasetItemDetailsPath>(p));
    } else if (alwaysAllowed) {
      unit = policy().resolvedWorkFor(p->fullUrl(), false);
    }
    if (alwaysAllowed || unit) {
      policy().setCurrentWorkUnit(unit);
      if (unit) CurrentRouteBloc::updateWebUrl(p->browserUrl(), true);
      return CurrentRouteKnown{{make<SessionsHomePath>(), p}, 1};
    }
    auto notFound = make<UnknownPath>(p->fullUrl());
    CurrentRouteBloc::updateWebUrl(notFound->fullUrl(), true);
    return CurrentRouteKnown{{make<SessionsHomePath>(), notFound}, 1};
  }

  void onNewRoute(const CurrentRouteNewRouteRequested& event, platform::Emitter<CurrentRouteState>& emit) {
    ++navigationGeneration;
    if (std::holds_alternative<AuthenticationUnknown>(authenticationBloc->state())) {
      emitState(emit, CurrentRouteInitial{event.configuration});
      return;
    }
    const auto canonical = canonicalizeLegacyUrl(event.configuration);
    lastRequestedUrl = canonical;
    const bool changed = canonical != event.configuration;
    auto stack = getRouteStack(canonical, parseContext());
    const auto& last = stack.back();
    const auto address = last->browserUrl() == last->fullUrl() ? canonical : last->browserUrl();
    if (std::holds_alternative<DoNotAddToBrowserHistory>(event.browserHistoryConfig)) {
      if (changed) CurrentRouteBloc::updateWebUrl(address, true);
    } else {
      const bool replace = std::get<AddToBrowserHistory>(event.browserHistoryConfig).replace;
      CurrentRouteBloc::updateWebUrl(address, changed || replace);
    }
    const int lastIndex = static_cast<int>(stack.size()) - 1;
    emitState(emit, rebuild(CurrentRouteKnown{std::move(stack), lastIndex}));
  }

  void onPush(const CurrentRoutePushRequested& event, platform::Emitter<CurrentRouteState>& emit) {
    ++navigationGeneration;
    const auto* known = std::get_if<CurrentRouteKnown>(&bloc->state());
    if (!known || !event.path) return;
    std::vector<RoutePathPtr> stack(known->stack.begin(), known->stack.begin() + known->index + 1);
    stack.push_back(event.path);
    CurrentRouteBloc::updateWebUrl(event.path->browserUrl(), false);
    const int index = static_cast<int>(stack.size()) - 1;
    emitState(emit, rebuild(CurrentRouteKnown{std::move(stack), index}));
  }

  void onReplace(const CurrentRoutePushReplacementRequested& event, platform::Emitter<CurrentRouteState>& emit) {
    ++navigationGeneration;
    const auto* known = std::get_if<CurrentRouteKnown>(&bloc->state());
    if (!known || !event.path) return;
    std::vector<RoutePathPtr> stack(known->stack.begin(), known->stack.begin() + known->index);
    if (stack.empty() || !stack.back()->equals(*event.path)) stack.push_back(event.path);
    CurrentRouteBloc::updateWebUrl(stack.back()->browserUrl(), false);
    const int index = static_cast<int>(stack.size()) - 1;
    emitState(emit, rebuild(CurrentRouteKnown{std::move(stack), index}));
  }

  void onPop(platform::Emitter<CurrentRouteState>& emit) {
    ++navigationGeneration;
    const auto* known = std::get_if<CurrentRouteKnown>(&bloc->state());
    if (!known || known->index <= 0) return;
    CurrentRouteKnown next{known->stack, known->index - 1};
    CurrentRouteBloc::updateWebUrl(next.currentPath()->browserUrl(), false);
    emitState(emit, rebuild(std::move(next)));
  }

  void onAuthenticationState(const AuthenticationState& auth) {
    if (std::holds_alternative<AuthenticationUnauthenticated>(auth)) {
      policy().clearIdentity();
      ostrel_api::LineWriteAuthority::instance()->release();
    }
    if (const auto* initial = std::get_if<CurrentRouteInitial>(&bloc->state())) {
      if (!std::holds_alternative<AuthenticationUnknown>(auth)) {
        bloc->add(CurrentRouteNewRouteRequested{initial->configuration, AddToBrowserHistory{false}});
      }
      return;
    }
    const auto current = currentPathOf(bloc->state());
    if (std::holds_alternative<AuthenticationUnauthenticated>(auth)) {
      if (current && isLoginPath(current.get(), current->fullUrl())) return;
      const auto login = LoginPath::redirectingTo(current.get());
      bloc->add(CurrentRouteNewRouteRequested{login.fullUrl(), DoNotAddToBrowserHistory{}});
      return;
    }
    if (std::holds_alternative<AuthenticationAuthenticated>(auth)) {
      const auto path = current ? current : make<HomePath>();
      bloc->add(CurrentRouteNewRouteRequested::path(*path, DoNotAddToBrowserHistory{}));
    }
  }

  void onOrganizations(const std::optional<std::set<std::string>>& slugs) {
    if (!slugs || slugs == rememberedSlugs) return;
    const auto* known = std::get_if<CurrentRouteKnown>(&bloc->state());
    if (!known) return;
    rememberedSlugs = slugs;
    const auto p = known->currentPath();
    const auto post = [&](const std::string& address) {
      bloc->add(CurrentRouteNewRouteRequested{address, DoNotAddToBrowserHistory{}});
    };
    if (const auto* profile = dynamic_cast<const ProfilePath*>(p.get())) {
      if (!slugs->contains(profile->profileName())) return;
      const auto prefix = profile->fullUrl() + "/";
      if (lastRequestedUrl && lastRequestedUrl->starts_with(prefix)) {
        post(*lastRequestedUrl);
      } else {
        post(profile->fullUrl());
      }
      return;
    }
    if (const auto* content = dynamic_cast<const ProfileContentPath*>(p.get())) {
      if (slugs->contains(content->profilePath().profileName())) post(p->fullUrl());
      return;
    }
    if (const auto* unknown = dynamic_cast<const UnknownPath*>(p.get())) {
      const QUrl url(QString::fromStdString(unknown->from()), QUrl::StrictMode);
      if (!url.isValid()) return;
      const auto segments = url.path().split('/', Qt::SkipEmptyParts);
      if (segments.isEmpty() || !segments.front().startsWith('@')) return;
      if (slugs->contains(segments.front().mid(1).toStdString())) post(unknown->from());
    }
  }

  bool isRefreshCurrent(const detail::WaitlistAccessRefreshRequested& request) const {
    if (bloc->isClosed() || pendingWaitlistRefresh.get() != &request) return false;
    if (!std::holds_alternative<CurrentRouteKnown>(bloc->state()) || stateSerial != request.stateSerial) return false;
    if (navigationGeneration != request.navigationGeneration) return false;
    if (authenticationBloc->credentialGeneration() != request.credentialGeneration) return false;
    if (!authenticated()) return false;
    const auto u = user();
    return u && u->uid.value_or("") == request.uid;
  }

  void finishRefresh(const std::shared_ptr<detail::WaitlistAccessRefreshRequested>& request,
                     WaitlistRefreshResult result) {
    request->completer.complete(result);
    if (pendingWaitlistRefresh == request) pendingWaitlistRefresh.reset();
  }

  QCoro::Task<> onWaitlistRefresh(std::shared_ptr<detail::WaitlistAccessRefreshRequested> request,
                                  platform::Emitter<CurrentRouteState>& emit) {
    if (!isRefreshCurrent(*request)) {
      finishRefresh(request, WaitlistRefreshResult::cancelled);
      co_return;
    }
    auto alive = bloc->aliveToken();
    std::optional<ostrel_api::User> refreshed;
    bool failed = false;
    try {
      // Named steps: GCC 12 destroys temporaries of an awaited expression twice.
      std::function<bool()> isCurrent = [this, weak = std::weak_ptr(request), alive] {
        const auto r = weak.lock();
        return alive && r && isRefreshCurrent(*r);
      };
      auto refresh = currentUserRepository->refreshUserIfCurrent(std::move(isCurrent));
      auto timed = platform::withTimeout(*bloc->timers_, std::move(refresh), kWaitlistRefreshTimeout);
      auto answer = co_await std::move(timed);
      if (answer) {
        refreshed = std::move(*answer);
      } else {
        failed = true;  // timed out
      }
    } catch (...) {
      failed = true;
    }
    if (!alive) {
      request->completer.complete(WaitlistRefreshResult::cancelled);
      co_return;
    }
    const bool current = isRefreshCurrent(*request);
    if (failed) {
      finishRefresh(request, current ? WaitlistRefreshResult::failed : WaitlistRefreshResult::cancelled);
      co_return;
    }
    if (!refreshed || !current || emit.isDone()) {
      finishRefresh(request, WaitlistRefreshResult::cancelled);
      co_return;
    }
    if (refreshed->in_waitlist.value_or(false)) {
      finishRefresh(request, WaitlistRefreshResult::stillWaiting);
      co_return;
    }
    emitState(emit, rebuild(request->capturedState));
    finishRefresh(request, WaitlistRefreshResult::approved);
  }
};

CurrentRouteBloc::CurrentRouteBloc(std::shared_ptr<AuthenticationBloc> authenticationBloc,
                                   std::shared_ptr<OrganizationsListCubit> organizationsListCubit,
                                   std::shared_ptr<CurrentUserRepository> currentUserRepository)
    : Bloc(CurrentRouteInitial{"/"}), impl_(std::make_unique<Impl>()), timers_(&platform::QtTimerService::instance()) {
  impl_->bloc = this;
  impl_->authenticationBloc = std::move(authenticationBloc);
  impl_->organizationsListCubit = std::move(organizationsListCubit);
  impl_->currentUserRepository = std::move(currentUserRepository);
  auto& policy = impl_->policy();
  const auto u = impl_->user();
  policy.bindUser(u ? u->uid : std::nullopt);

  on<CurrentRouteNewRouteRequested>([this](const auto& e, auto& emit) { impl_->onNewRoute(e, emit); });
  on<CurrentRoutePushRequested>([this](const auto& e, auto& emit) { impl_->onPush(e, emit); });
  on<CurrentRoutePushReplacementRequested>([this](const auto& e, auto& emit) { impl_->onReplace(e, emit); });
  on<CurrentRoutePopRequested>([this](const auto&, auto& emit) { impl_->onPop(emit); });
  // The refresh waits for the network; other navigation goes on meanwhile.
  on<std::shared_ptr<detail::WaitlistAccessRefreshRequested>>(
      [this](const auto& e, auto& emit) -> QCoro::Task<> { return impl_->onWaitlistRefresh(e, emit); },
      platform::EventPolicy::concurrent);
  on<detail::WorkPolicyChanged>([this](const auto&, auto& emit) {
    if (const auto* known = std::get_if<CurrentRouteKnown>(&state())) impl_->emitState(emit, impl_->rebuild(*known));
  });

  impl_->routesListener = policy.addWorkRoutesListener([this] { add(detail::WorkPolicyChanged{}); });
  impl_->identityListener = policy.addIdentityListener([this] {
    auto& p = impl_->policy();
    if (p.workRoutingEnabled() && p.hasIdentity() && impl_->authenticated()) add(detail::WorkPolicyChanged{});
  });
  impl_->authSubscription =
      impl_->authenticationBloc->listen([this](const AuthenticationState& s) { impl_->onAuthenticationState(s); });
  impl_->organizationsSubscription = impl_->organizationsListCubit->listen(
      [this](const OrganizationsListState& s) { impl_->onOrganizations(s.knownOrganizationSlugs); });
}

CurrentRouteBloc::~CurrentRouteBloc() {
  if (impl_) {
    auto& policy = impl_->policy();
    policy.removeListener(impl_->routesListener);
    policy.removeListener(impl_->identityListener);
  }
}

void CurrentRouteBloc::updateWebUrl(const std::string& address, bool replace) {
  PlatformHistory::instance().report(address, replace);
}

QCoro::Task<WaitlistRefreshResult> CurrentRouteBloc::refreshWaitlistAccess() {
  auto& impl = *impl_;
  const auto* known = std::get_if<CurrentRouteKnown>(&state());
  const auto u = impl.user();
  bool eligible = !isClosed() && impl.authenticated() && known && u && u->uid && !u->uid->empty();
  if (eligible) {
    const auto& p = known->currentPath();
    const RoutePath& current = *p;
    const bool exactlyHome = typeid(current) == typeid(HomePath);
    eligible = is<WaitListPath>(p) || (exactlyHome && u->in_waitlist.value_or(false));
  }
  if (!eligible) co_return WaitlistRefreshResult::cancelled;
  if (auto pending = impl.pendingWaitlistRefresh) {
    if (impl.isRefreshCurrent(*pending)) {
      auto shared = pending->completer;
      auto wait = shared.get();
      co_return co_await std::move(wait);
    }
    impl.finishRefresh(pending, WaitlistRefreshResult::cancelled);
  }
  auto request = std::make_shared<detail::WaitlistAccessRefreshRequested>();
  request->stateSerial = impl.stateSerial;
  request->capturedState = *known;
  request->navigationGeneration = impl.navigationGeneration;
  request->credentialGeneration = impl.authenticationBloc->credentialGeneration();
  request->uid = *u->uid;
  impl.pendingWaitlistRefresh = request;
  auto future = request->completer;
  add(request);
  auto wait = future.get();
  co_return co_await std::move(wait);
}

void CurrentRouteBloc::close() {
  if (auto pending = impl_->pendingWaitlistRefresh) {
    pending->completer.complete(WaitlistRefreshResult::cancelled);
    impl_->pendingWaitlistRefresh.reset();
  }
  auto& policy = impl_->policy();
  policy.removeListener(impl_->routesListener);
  policy.removeListener(impl_->identityListener);
  impl_->routesListener = impl_->identityListener = 0;
  impl_->authSubscription.cancel();
  impl_->organizationsSubscription.cancel();
  Bloc::close();
}

}  // namespace varnook::routing

#include "varnook/routing/known_link_dataset_page.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <typeindex>
#include <unordered_set>

#include "ostrel_api/client/api_client.h"
#include "platform/providers/registry.h"
#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/routing/dataset_route_audience.h"
#include "varnook/routing/dataset_route_dispatch.h"
#include "varnook/routing/dataset_workspace_handoff.h"
#include "varnook/routing/page_content/route_page_host.h"
#include "varnook/routing/page_map.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook::routing {

namespace {

const DatasetContentPath& datasetPathOf(const RoutePageContentState& state) {
  return static_cast<const DatasetContentPath&>(*state.routePath());
}

// One viewer's resolution of one dataset address.
class DatasetAudienceSession : public RoutePageContent {
 public:
  DatasetAudienceSession(RoutePathPtr path, DatasetSessionIdentity identity, bool canResolve, bool isWorkspaceMember,
                         bool allowPublicFallback, DatasetPageBuilder builder)
      : RoutePageContent(path, PageKey("dataset-audience-session:" + path->getGlobalKey().text() + ":" +
                                       (identity.transition ? "identity-transition:" : "") + identity.viewer.text())),
        identity(std::move(identity)),
        canResolve(canResolve),
        isWorkspaceMember(isWorkspaceMember),
        allowPublicFallback(allowPublicFallback),
        builder(std::move(builder)) {}
  std::unique_ptr<RoutePageContentState> createState() const override;

  DatasetSessionIdentity identity;
  bool canResolve;
  bool isWorkspaceMember;
  bool allowPublicFallback;
  DatasetPageBuilder builder;
};

class DatasetAudienceSessionState : public RoutePageContentState {
 public:
  ~DatasetAudienceSessionState() override {
    generationSubscription_.cancel();
    userSubscription_.cancel();
    cubitSubscription_.cancel();
    if (handoff_) handoff_->remove(this);
    if (cubit_) {
      cubit_->invalidate();
      cubit_->close();
    }
    // Pages below read the preview scope: they go before it.
    if (host_) host_->clear();
    if (previewRegistry_) previewRegistry_->dispose();
  }

 protected:
  const DatasetAudienceSession& session() const { return static_cast<const DatasetAudienceSession&>(*page()); }

  RoutePageFrameConfig initialPageFrameConfig() override { return publicDatasetPageFrame(registry()); }
  // While a dataset page is shown, that page owns the frame.
  bool shouldBindPageFrame() const override { return !cubit_ || !cubit_->state().hasData(); }

  void buildPage() override {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    host_ = new RoutePageHost(this, this);
    layout->addWidget(host_);

    auto& app = registry();
    const auto appSwagger = app.read<ostrel_api::Swagger>();
    // The preview's own service: the same server, no credentials, no interceptors.
    ostrel_api::SwaggerCreateOptions options;
    options.baseUrl = appSwagger->client()->baseUrl();
    anonymousClient_ = std::make_shared<ostrel_api::Swagger>(ostrel_api::Swagger::create(options));
    publicRepository_ = std::make_shared<datasets::PublicDatasetViewerRepository>(*anonymousClient_);
    authentication_ = app.maybeRead<AuthenticationRepository>();
    auto* boundary = DatasetWorkspaceHandoffBoundary::of(this);
    if (boundary) handoff_ = boundary->handoff();

    const auto& s = session();
    const auto& path = datasetPathOf(*this);
    DatasetRouteResolutionPtr handedOver;
    if (s.canResolve && s.isWorkspaceMember && handoff_) handedOver = handoff_->take(routePath(), s.identity);

    DatasetRouteAudienceCubit::Options cubitOptions;
    cubitOptions.repository = std::make_shared<const DatasetRouteAudienceRepository>(*appSwagger, publicRepository_);
    cubitOptions.ownerName = path.profileName();
    cubitOptions.datasetSlug = path.datasetSlug();
    cubitOptions.preferWorkspace = s.isWorkspaceMember;
    cubitOptions.allowPublicFallback = s.allowPublicFallback;
    cubitOptions.isCurrentIdentity = [self = QPointer(this)] { return self && self->isCurrentIdentity(); };
    cubitOptions.initial = handedOver;
    cubit_ = std::make_unique<DatasetRouteAudienceCubit>(std::move(cubitOptions));

    if (authentication_) {
      generationSubscription_ = authentication_->credentialGeneration().listen([this](const int&) { identityChanged(); });
    }
    if (const auto users = app.maybeRead<CurrentUserRepository>()) {
      userSubscription_ = users->currentUserStream().listen([this](const std::optional<User>&) { identityChanged(); });
    }
    if (boundary) connect(boundary, &DatasetWorkspaceHandoffBoundary::generationChanged, this, [this] { rebuild(); });
    cubitSubscription_ = cubit_->listen([this](const DatasetRouteAudienceState&) { rebuild(); });
    rebuild();
    if (s.canResolve) cubit_->load();
  }

 private:
  bool isCurrentIdentity() const {
    const auto& identity = session().identity;
    return !identity.transition && identity.viewer == datasetViewerIdentity(registry());
  }

  void identityChanged() {
    if (isCurrentIdentity()) return;
    if (handoff_) handoff_->remove(this);
    cubit_->invalidate();
  }

  void rebuild() {
    if (!cubit_) return;
    const auto& state = cubit_->state();
    if (!state.hasData()) {
      shown_.reset();
      if (isTerminalDatasetRouteError(state.error)) {
        host_->showView("not-found", [this](QWidget* parent) { return universalNotFoundView(registry(), parent); });
      } else if (state.hasError()) {
        host_->showView("retry", [this](QWidget* parent) {
          return retryableErrorView(parent, [self = QPointer(this)] {
            // Only a standing failure is retried.
            if (!self || !self->cubit_ || self->cubit_->isClosed()) return;
            const auto& current = self->cubit_->state();
            if (current.hasError() && !current.inProgress) self->cubit_->load();
          });
        });
      } else {
        host_->showView("loading", [](QWidget* parent) { return datasetRouteLoadingView(parent); });
      }
      return;
    }
    const auto& resolution = *state.data;
    if (handoff_) {
      handoff_->register_(session().identity, [self = QPointer(this)] { return self && self->isCurrentIdentity(); },
                                    this, resolution, routePath());
    }
    if (shown_ == resolution) return;
    shown_ = resolution;
    const bool publicPreview = resolution->audience == DatasetRouteAudience::publicPreview;
    auto registry = publicPreview ? previewRegistry() : registryPtr();
    host_->showView("scope:" + std::to_string(++scopeCount_), [&](QWidget* parent) {
      auto* scope = new DatasetRouteAudienceScope(resolution, parent);
      auto* column = new QVBoxLayout(scope);
      column->setContentsMargins(0, 0, 0, 0);
      inner_ = new RoutePageHost(this, scope);
      column->addWidget(inner_);
      return scope;
    });
    inner_->showPage(session().builder(routePath(), publicPreview), registry);
  }

  std::shared_ptr<platform::Registry> registryPtr() const { return registry().shared_from_this(); }

  // The services of a public preview shadow the signed-in ones for every page below.
  std::shared_ptr<platform::Registry> previewRegistry() {
    if (previewRegistry_) return previewRegistry_;
    previewRegistry_ = registry().createChild();
    previewRegistry_->provide<ostrel_api::Swagger>(anonymousClient_);
    previewRegistry_->provide<datasets::PublicDatasetViewerRepository>(publicRepository_);
    previewRegistry_->provideLazy<datasets::DatasetRepository>(
        [client = anonymousClient_] { return std::make_shared<datasets::DatasetRepository>(*client); });
    return previewRegistry_;
  }

  RoutePageHost* host_ = nullptr;
  QPointer<RoutePageHost> inner_;
  std::shared_ptr<ostrel_api::Swagger> anonymousClient_;
  std::shared_ptr<datasets::PublicDatasetViewerRepository> publicRepository_;
  std::shared_ptr<platform::Registry> previewRegistry_;
  std::shared_ptr<AuthenticationRepository> authentication_;
  std::shared_ptr<DatasetWorkspaceHandoff> handoff_;
  std::unique_ptr<DatasetRouteAudienceCubit> cubit_;
  DatasetRouteResolutionPtr shown_;
  int scopeCount_ = 0;
  platform::Subscription generationSubscription_;
  platform::Subscription userSubscription_;
  platform::Subscription cubitSubscription_;
};

std::unique_ptr<RoutePageContentState> DatasetAudienceSession::createState() const {
  return std::make_unique<DatasetAudienceSessionState>();
}

class KnownLinkDatasetPageState : public RoutePageContentState {
 public:
  ~KnownLinkDatasetPageState() override {
    users_.cancel();
    userStates_.cancel();
    authStates_.cancel();
    generations_.cancel();
    if (host_) host_->clear();
  }

 protected:
  RoutePageFrameConfig initialPageFrameConfig() override { return publicDatasetPageFrame(registry()); }
  // The session or the page below always takes the frame.
  bool shouldBindPageFrame() const override { return false; }

  void buildPage() override {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    host_ = new RoutePageHost(this, this);
    layout->addWidget(host_);
    auto& r = registry();
    settled_ = datasetViewerIdentity(r);
    const auto trigger = [self = QPointer(this)] {
      if (self) self->rebuild();
    };
    if (const auto users = r.maybeRead<CurrentUserRepository>()) {
      users_ = users->currentUserStream().listen([trigger](const std::optional<User>&) { trigger(); });
    }
    if (const auto bloc = r.maybeRead<CurrentUserBloc>()) {
      userStates_ = bloc->listen([trigger](const CurrentUserState&) { trigger(); });
    }
    if (const auto bloc = r.maybeRead<AuthenticationBloc>()) {
      authStates_ = bloc->listen([trigger](const AuthenticationState&) { trigger(); });
    }
    if (const auto auth = r.maybeRead<AuthenticationRepository>()) {
      generations_ = auth->credentialGeneration().listen([trigger](const int&) { trigger(); });
    }
    rebuild();
  }

 private:
  const KnownLinkDatasetPage& knownLink() const { return static_cast<const KnownLinkDatasetPage&>(*page()); }

  void rebuild() {
    auto& r = registry();
    const auto identity = datasetViewerIdentity(r);
    if (!(identity == settled_)) {
      // Sign-in and sign-out update their holders one after another: settle on the identity
      // that stays for a whole turn of the event loop.
      if (!(pending_ == identity)) {
        pending_ = identity;
        QTimer::singleShot(0, this, [this, identity] {
          if (!(pending_ == identity) || !(datasetViewerIdentity(registry()) == identity)) return;
          settled_ = identity;
          pending_.reset();
          rebuild();
        });
      }
      showSession(DatasetSessionIdentity{true, identity}, false, false, false);
      return;
    }
    pending_.reset();

    const auto userState = r.maybeRead<CurrentUserBloc>();
    const auto authBloc = r.maybeRead<AuthenticationBloc>();
    const auto auth = r.maybeRead<AuthenticationRepository>();
    const auto cache = r.maybeRead<CurrentUserRepository>();
    const auto user = userState ? currentUserOf(userState->state()) : std::nullopt;
    const bool authenticated = authBloc && std::holds_alternative<AuthenticationAuthenticated>(authBloc->state());
    const bool unauthenticatedState = authBloc && std::holds_alternative<AuthenticationUnauthenticated>(authBloc->state());
    const bool statusUnauthenticated =
        auth && auth->currentStatus() == std::optional(AuthenticationStatus::unauthenticated);
    const auto& cached = cache ? cache->cachedUser() : std::optional<User>{};
    const bool member = user && user->uid && !user->uid->empty() && user->type &&
                        (*user->type == ostrel_api::UserType::customer || *user->type == ostrel_api::UserType::coworker) &&
                        authenticated && !statusUnauthenticated && cached && cached->uid == user->uid &&
                        cached->type == user->type;
    const bool visitor = !user && (unauthenticatedState || statusUnauthenticated);

    if (member && *user->type == ostrel_api::UserType::coworker) {
      // Coworkers read datasets with their own credentials, page by page.
      host_->showPage(knownLink().builder()(routePath(), false), registry().shared_from_this(),
                      "workforce-dataset:" + *user->uid + ":" + std::to_string(identity.credentialGeneration));
      return;
    }
    const bool customer = member && *user->type == ostrel_api::UserType::customer;
    showSession(DatasetSessionIdentity{false, identity}, member || visitor, member, customer);
  }

  void showSession(DatasetSessionIdentity identity, bool canResolve, bool isWorkspaceMember, bool allowPublicFallback) {
    host_->showPage(std::make_shared<DatasetAudienceSession>(routePath(), std::move(identity), canResolve,
                                                             isWorkspaceMember, allowPublicFallback,
                                                             knownLink().builder()),
                    registry().shared_from_this());
  }

  RoutePageHost* host_ = nullptr;
  DatasetViewerIdentity settled_;
  std::optional<DatasetViewerIdentity> pending_;
  platform::Subscription users_;
  platform::Subscription userStates_;
  platform::Subscription authStates_;
  platform::Subscription generations_;
};

}  // namespace

KnownLinkDatasetPage::KnownLinkDatasetPage(RoutePathPtr path, DatasetPageBuilder builder)
    : RoutePageContent(path, PageKey("dataset-audience:" + path->getGlobalKey().text())), builder_(std::move(builder)) {}

std::unique_ptr<RoutePageContentState> KnownLinkDatasetPage::createState() const {
  return std::make_unique<KnownLinkDatasetPageState>();
}

bool isKnownLinkDatasetRoute(const RoutePath& path) {
  static const std::unordered_set<std::type_index> kWrapped{
      typeid(DatasetOverviewPath),       typeid(DatasetItemsPath),         typeid(DatasetItemDetailsPath),
      typeid(DatasetSequencesPath),      typeid(DatasetSequenceDetailPath), typeid(DatasetMcapEpisodesPath),
      typeid(DatasetMcapEpisodeDetailPath), typeid(DatasetSplatEpisodesPath), typeid(DatasetSplatEpisodeDetailPath),
  };
  return kWrapped.contains(typeid(path));
}

RoutePageContentPtr knownLinkPageContent(const RoutePathPtr& path) {
  if (!path || !isKnownLinkDatasetRoute(*path)) return getPageContent(path);
  return std::make_shared<KnownLinkDatasetPage>(path, datasetRoutePageContent);
}

}  // namespace varnook::routing

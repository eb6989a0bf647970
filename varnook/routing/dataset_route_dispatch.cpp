#include "varnook/routing/dataset_route_dispatch.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/async/alive_guard.h"
#include "platform/async/detached.h"
#include "platform/providers/registry.h"
#include "varnook/datasets/dataset_repository.h"
#include "varnook/i18n/generated/l10n.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/dataset_route_audience.h"
#include "varnook/routing/page_content/route_page_host.h"
#include "varnook/routing/page_frame/route_page_frame.h"
#include "varnook/routing/page_map.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook::routing {

using ostrel_api::Dataset;
using ostrel_api::DatasetDataType;

namespace {

const i18n::S& texts(const QObject* context) {
  if (const auto* s = i18n::S::maybeOf(context)) return *s;
  return i18n::S::lastLoaded();
}

bool userAvailable(platform::Registry& registry) {
  const auto users = registry.maybeRead<CurrentUserBloc>();
  return users && std::holds_alternative<CurrentUserAvailable>(users->state());
}

bool isType(const Dataset& dataset, DatasetDataType type) { return dataset.data_type == type; }

// The feature pages of a dataset are built elsewhere; until then each shows its title.
QWidget* featurePlaceholderView(const std::string& name, const RoutePath& path, QWidget* parent) {
  auto* view = new QWidget(parent);
  view->setObjectName(QString::fromStdString(name));
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(48, 40, 48, 40);
  auto* title = new QLabel(QString::fromStdString(path.screenName()), view);
  title->setObjectName("jx-placeholder-title");
  title->setTextFormat(Qt::PlainText);
  column->addWidget(title);
  column->addStretch(1);
  return view;
}

RoutePageContentPtr featurePlaceholderPage(const std::string& name, const RoutePathPtr& path,
                                           std::optional<PageKey> key = std::nullopt) {
  return std::make_shared<SimplePageContent>(
      path, [name](const RoutePathPtr& p, QWidget* parent) { return featurePlaceholderView(name, *p, parent); },
      RoutePageFrameConfig{}, std::move(key));
}

// The splat viewer serves both audiences; the flag tells it which.
RoutePageContentPtr splatEpisodeViewerPage(const RoutePathPtr& path, bool publicAudience) {
  return std::make_shared<SimplePageContent>(path, [publicAudience](const RoutePathPtr& p, QWidget* parent) {
    auto* view = featurePlaceholderView("DatasetSplatEpisodeViewerPage", *p, parent);
    view->setProperty("publicPreview", publicAudience);
    return view;
  });
}

enum class DispatchKind {
  overview, items, sequences, mcapEpisodes, splatEpisodes, sequenceDetail, mcapEpisodeDetail, itemDetail,
  sequencesRoute, sequenceDetailRoute, issuesRoute,
};

const char* keyName(DispatchKind kind) {
  switch (kind) {
    case DispatchKind::overview: return "overview";
    case DispatchKind::items: return "items";
    case DispatchKind::sequences: return "sequences";
    case DispatchKind::mcapEpisodes: return "mcap-episodes";
    case DispatchKind::splatEpisodes: return "splat-episodes";
    case DispatchKind::sequenceDetail: return "sequence-detail";
    case DispatchKind::mcapEpisodeDetail: return "mcap-episode-detail";
    case DispatchKind::itemDetail: return "item-detail";
    case DispatchKind::sequencesRoute: return "sequences-route";
    case DispatchKind::sequenceDetailRoute: return "sequence-detail-route";
    case DispatchKind::issuesRoute: return "issues-route";
  }
  return "";
}

class DatasetDispatchPage : public RoutePageContent {
 public:
  DatasetDispatchPage(RoutePathPtr path, DispatchKind kind)
      : RoutePageContent(path, dispatchKey(keyName(kind), *path)), kind(kind) {}
  std::unique_ptr<RoutePageContentState> createState() const override;
  DispatchKind kind;
};

RoutePageContentPtr dispatchPage(RoutePathPtr path, DispatchKind kind) {
  return std::make_shared<DatasetDispatchPage>(std::move(path), kind);
}

// Common to both kinds of dispatcher: a slot for the chosen page, rebuilt when a user appears
// or goes (not on other user updates).
class DispatchStateBase : public RoutePageContentState {
 public:
  ~DispatchStateBase() override {
    users_.cancel();
    if (host_) host_->clear();
  }

 protected:
  DispatchKind kind() const { return static_cast<const DatasetDispatchPage&>(*page()).kind; }

  RoutePageFrameConfig initialPageFrameConfig() override {
    RoutePageFrameConfig config;
    switch (kind()) {
      case DispatchKind::mcapEpisodes:
      case DispatchKind::mcapEpisodeDetail:
      case DispatchKind::sequenceDetail:
      case DispatchKind::itemDetail:
        // Public recording and detail viewers show only the mark and the account actions.
        config.hideStandardChrome = true;
        return config;
      case DispatchKind::issuesRoute:
        return config;
      default:
        return publicDatasetPageFrame(registry());
    }
  }

  void buildPage() override {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    host_ = new RoutePageHost(this, this);
    layout->addWidget(host_);
    if (const auto users = registry().maybeRead<CurrentUserBloc>()) {
      available_ = userAvailable(registry());
      users_ = users->listen([this](const CurrentUserState& state) {
        const bool available = std::holds_alternative<CurrentUserAvailable>(state);
        if (available == available_) return;
        available_ = available;
        rebuild();
        takeFrameIfBinding();
      });
    }
    rebuild();
  }

  void didUpdatePage(const RoutePageContent&) override { rebuild(); }

  virtual void rebuild() = 0;

  // A rebuild that hands the page to the public view takes the frame back at once.
  void takeFrameIfBinding() {
    if (!shouldBindPageFrame()) return;
    const auto current = currentPathOf(registry().read<CurrentRouteBloc>()->state());
    if (current && current->getGlobalKey() == routePath()->getGlobalKey()) {
      RoutePageFrame::bindToBloc(this, routePageFrameBloc());
    }
  }

  std::shared_ptr<platform::Registry> registryPtr() const { return registry().shared_from_this(); }

  RoutePageHost* host_ = nullptr;
  bool available_ = false;
  platform::Subscription users_;
};

class AudienceDispatchState : public DispatchStateBase {
 protected:
  bool shouldBindPageFrame() const override {
    if (rrdItem()) return true;
    return publicDatasetAudience(this, registry());
  }

  void rebuild() override {
    const bool publicAudience = publicDatasetAudience(this, registry());
    const auto& path = routePath();
    if (rrdItem()) {
      const char* viewer = publicAudience ? "PublicRrdItemViewer" : "WorkspaceRrdItemViewer";
      host_->showView(viewer, [&](QWidget* parent) { return featurePlaceholderView(viewer, *path, parent); });
      return;
    }
    const auto names = pageNames();
    const auto& publicName = names.first;
    const auto& memberName = names.second;
    if (publicAudience || (kind() == DispatchKind::overview && !userAvailable(registry()))) {
      host_->showView(publicName, [&](QWidget* parent) { return featurePlaceholderView(publicName, *path, parent); });
      return;
    }
    std::optional<PageKey> key;
    if (kind() == DispatchKind::itemDetail) key = PageKey("DatasetItemDetailPage");
    host_->showPage(featurePlaceholderPage(memberName, path, key), registryPtr());
  }

 private:
  // Both recording item viewers are plain views: only an rrd dataset known from the session.
  bool rrdItem() const {
    if (kind() != DispatchKind::itemDetail) return false;
    const auto resolution = DatasetRouteAudienceScope::maybeOf(this);
    return resolution && isType(resolution->dataset, DatasetDataType::rrd);
  }

  std::pair<const char*, const char*> pageNames() const {
    switch (kind()) {
      case DispatchKind::overview: return {"PublicDatasetViewerPage", "DatasetOverviewPageContent"};
      case DispatchKind::items: return {"PublicDatasetViewerPage", "DatasetItemsPage"};
      case DispatchKind::sequences: return {"PublicDatasetViewerPage", "DatasetSequencesPage"};
      case DispatchKind::mcapEpisodes: return {"PublicDatasetMcapEpisodesPage", "DatasetMcapEpisodesPage"};
      case DispatchKind::splatEpisodes: return {"PublicDatasetViewerPage", "DatasetSplatEpisodesPage"};
      case DispatchKind::sequenceDetail: return {"PublicSequenceViewerPage", "DatasetSequenceDetailPage"};
      case DispatchKind::mcapEpisodeDetail: return {"PublicMcapEpisodeViewerPage", "DatasetMcapEpisodeViewerPage"};
      default: return {"PublicItemViewerPage", "DatasetItemDetailPage"};
    }
  }
};

// Finds the dataset first (from the session, else by loading it), then hosts the page of the
// dataset's kind.
class ResolvingDispatchState : public DispatchStateBase {
 public:
  ~ResolvingDispatchState() override { loads_.invalidate(); }

 protected:
  bool shouldBindPageFrame() const override { return !resolved_ || publicDatasetAudience(this, registry()); }

  void rebuild() override {
    if (const auto resolution = DatasetRouteAudienceScope::maybeOf(this)) return showResolved(resolution->dataset);
    enum class Mode { member, visitor, none };
    const bool allowPublicFetch = kind() != DispatchKind::issuesRoute;
    const Mode mode = userAvailable(registry()) ? Mode::member : (allowPublicFetch ? Mode::visitor : Mode::none);
    if (mode == Mode::none) {
      host_->showView("loading", [](QWidget* parent) { return datasetRouteLoadingView(parent); });
      return;
    }
    const bool asMember = mode == Mode::member;
    if (!loadStarted_ || loadAsMember_ != asMember) startLoad(asMember);
    if (result_.hasData()) return showResolved(*result_.data);
    if (isTerminalDatasetRouteError(result_.error)) {
      host_->showView("not-found", [this](QWidget* parent) { return universalNotFoundView(registry(), parent); });
    } else if (result_.hasError()) {
      host_->showView("retry", [this](QWidget* parent) {
        return retryableErrorView(parent, [self = QPointer(this)] {
          if (!self || !self->result_.hasError()) return;
          self->loadStarted_ = false;
          self->rebuild();
        });
      });
    } else {
      host_->showView("loading", [](QWidget* parent) { return datasetRouteLoadingView(parent); });
    }
  }

 private:
  void startLoad(bool asMember) {
    loadStarted_ = true;
    loadAsMember_ = asMember;
    result_ = ostrel_common::AsyncResource<Dataset>::loading();
    const auto ticket = loads_.next();
    const auto& path = static_cast<const DatasetContentPath&>(*routePath());
    platform::runDetached(load(asMember, path.profileName(), path.datasetSlug(), ticket));
  }

  QCoro::Task<> load(bool asMember, std::string owner, std::string slug, platform::GenerationTicket ticket) {
    const auto alive = aliveGuard_.token();
    // The repositories are kept by this frame: the answer may come after this page is gone.
    const auto members = registry().maybeRead<datasets::DatasetRepository>();
    const auto visitors = registry().maybeRead<datasets::PublicDatasetViewerRepository>();
    ostrel_common::AsyncResource<Dataset> result;
    try {
      if (asMember && !members) throw std::logic_error("DatasetRepository unavailable");
      if (!asMember && !visitors) throw std::logic_error("PublicDatasetViewerRepository unavailable");
      auto request = asMember ? members->getDataset(owner, slug) : visitors->fetchPublicDataset(owner, slug);
      Dataset dataset = co_await std::move(request);
      result = ostrel_common::AsyncResource<Dataset>::loaded(std::move(dataset));
    } catch (...) {
      result = ostrel_common::AsyncResource<Dataset>::failed(std::current_exception());
    }
    if (!alive || !ticket.isCurrent()) co_return;
    result_ = std::move(result);
    rebuild();
  }

  void showResolved(const Dataset& dataset) {
    const bool publicAudience = publicDatasetAudience(this, registry());
    RoutePageContentPtr page;
    const auto& path = routePath();
    switch (kind()) {
      case DispatchKind::sequencesRoute:
        page = datasetSequencesPageFor(dataset, std::static_pointer_cast<const DatasetSequencesPath>(path));
        break;
      case DispatchKind::sequenceDetailRoute:
        page = datasetSequenceDetailPageFor(dataset, std::static_pointer_cast<const DatasetSequenceDetailPath>(path),
                                            publicAudience);
        break;
      default:
        page = datasetIssuesPageFor(dataset, std::static_pointer_cast<const DatasetIssuesPath>(path));
        break;
    }
    resolved_ = true;
    host_->showPage(page, registryPtr());
  }

  bool resolved_ = false;
  bool loadStarted_ = false;
  bool loadAsMember_ = false;
  ostrel_common::AsyncResource<Dataset> result_;
  platform::GenerationCounter loads_;
  platform::AliveGuard aliveGuard_;
};

std::unique_ptr<RoutePageContentState> DatasetDispatchPage::createState() const {
  switch (kind) {
    case DispatchKind::sequencesRoute:
    case DispatchKind::sequenceDetailRoute:
    case DispatchKind::issuesRoute:
      return std::make_unique<ResolvingDispatchState>();
    default:
      return std::make_unique<AudienceDispatchState>();
  }
}

template <class P>
std::shared_ptr<const P> as(const RoutePathPtr& path) {
  return std::dynamic_pointer_cast<const P>(path);
}

}  // namespace

bool publicDatasetAudience(const QWidget* context, platform::Registry& registry) {
  if (const auto resolution = DatasetRouteAudienceScope::maybeOf(context)) {
    return resolution->audience == DatasetRouteAudience::publicPreview;
  }
  return !userAvailable(registry);
}

PageKey dispatchKey(const std::string& name, const RoutePath& path) {
  return PageKey("dispatch:" + name + ":" + path.getGlobalKey().text());
}

RoutePageContentPtr datasetSequencesPageFor(const Dataset& dataset, const std::shared_ptr<const DatasetSequencesPath>& path) {
  if (isType(dataset, DatasetDataType::splat)) {
    return dispatchPage(std::make_shared<const DatasetSplatEpisodesPath>(path->profilePath(), path->datasetSlug(),
                                                                         path->queryParameters()),
                        DispatchKind::splatEpisodes);
  }
  if (isType(dataset, DatasetDataType::mcap)) {
    return dispatchPage(std::make_shared<const DatasetMcapEpisodesPath>(path->profilePath(), path->datasetSlug(),
                                                                        path->queryParameters()),
                        DispatchKind::mcapEpisodes);
  }
  return dispatchPage(path, DispatchKind::sequences);
}

RoutePageContentPtr datasetSequenceDetailPageFor(const Dataset& dataset,
                                                 const std::shared_ptr<const DatasetSequenceDetailPath>& path,
                                                 bool publicAudience) {
  if (isType(dataset, DatasetDataType::splat)) {
    return splatEpisodeViewerPage(std::make_shared<const DatasetSplatEpisodeDetailPath>(
                                      path->profilePath(), path->datasetSlug(), path->sequenceUid()),
                                  publicAudience);
  }
  if (isType(dataset, DatasetDataType::mcap)) {
    // Only the layout choice travels to the recording viewer.
    std::optional<std::string> layout, layoutTemplate;
    for (const auto& [param, value] : path->queryParams().value_or(DatasetSequenceQueryParams{})) {
      if (param == DatasetSequenceQueryParam::layout) layout = value;
      if (param == DatasetSequenceQueryParam::layoutTemplate) layoutTemplate = value;
    }
    return dispatchPage(std::make_shared<const DatasetMcapEpisodeDetailPath>(path->profilePath(), path->datasetSlug(),
                                                                             path->sequenceUid(), layout, layoutTemplate),
                        DispatchKind::mcapEpisodeDetail);
  }
  return dispatchPage(path, DispatchKind::sequenceDetail);
}

RoutePageContentPtr datasetIssuesPageFor(const Dataset& dataset, const std::shared_ptr<const DatasetIssuesPath>& path) {
  if (dataset.is_sequence.value_or(false)) return featurePlaceholderPage("DatasetIssuesPage", path);
  return featurePlaceholderPage("AnnotationReportListPageContent",
                                std::make_shared<const AnnotationReportListPath>(path->profilePath(), path->datasetSlug()));
}

RoutePageContentPtr datasetRoutePageContent(const RoutePathPtr& path, bool publicAudience) {
  if (as<DatasetSplatEpisodeDetailPath>(path)) return splatEpisodeViewerPage(path, publicAudience);
  return getPageContent(path);
}

void registerDatasetRoutePages(PageMap& map) {
  const auto row = [&map]<class P>(DispatchKind kind, P*) {
    map.registerPage<P>([kind](const RoutePathPtr& path) { return dispatchPage(path, kind); });
  };
  row(DispatchKind::overview, static_cast<DatasetOverviewPath*>(nullptr));
  row(DispatchKind::items, static_cast<DatasetItemsPath*>(nullptr));
  row(DispatchKind::sequencesRoute, static_cast<DatasetSequencesPath*>(nullptr));
  row(DispatchKind::sequenceDetailRoute, static_cast<DatasetSequenceDetailPath*>(nullptr));
  row(DispatchKind::issuesRoute, static_cast<DatasetIssuesPath*>(nullptr));
  row(DispatchKind::mcapEpisodes, static_cast<DatasetMcapEpisodesPath*>(nullptr));
  row(DispatchKind::splatEpisodes, static_cast<DatasetSplatEpisodesPath*>(nullptr));
  row(DispatchKind::mcapEpisodeDetail, static_cast<DatasetMcapEpisodeDetailPath*>(nullptr));
  row(DispatchKind::itemDetail, static_cast<DatasetItemDetailsPath*>(nullptr));
  // Without a session a splat episode is the members' viewer; the session passes the audience.
  map.registerPage<DatasetSplatEpisodeDetailPath>(
      [](const RoutePathPtr& path) { return splatEpisodeViewerPage(path, false); });
}

QWidget* datasetRouteLoadingView(QWidget* parent) {
  auto* view = new QWidget(parent);
  view->setObjectName("jx-dataset-route-loading");
  auto* column = new QVBoxLayout(view);
  auto* text = new QLabel(texts(view).uploadItemsFormLoading(), view);
  column->addStretch(1);
  column->addWidget(text, 0, Qt::AlignCenter);
  column->addStretch(1);
  return view;
}

QWidget* universalNotFoundView(platform::Registry& registry, QWidget* parent) {
  auto* view = new QWidget(parent);
  view->setObjectName("jx-universal-not-found");
  const auto& s = texts(parent);
  auto* column = new QVBoxLayout(view);
  auto* title = new QLabel(s.universal_notFound_title(), view);
  auto* subtitle = new QLabel(s.universal_notFound_subtitle(), view);
  auto* home = new QPushButton(s.universal_notFound_goHome(), view);
  home->setObjectName("jx-universal-not-found-home");
  QObject::connect(home, &QPushButton::clicked, view, [routes = std::weak_ptr(registry.maybeRead<CurrentRouteBloc>())] {
    if (const auto bloc = routes.lock(); bloc && !bloc->isClosed()) bloc->add(CurrentRouteNewRouteRequested{"/"});
  });
  column->addStretch(1);
  column->addWidget(title, 0, Qt::AlignCenter);
  column->addWidget(subtitle, 0, Qt::AlignCenter);
  column->addWidget(home, 0, Qt::AlignCenter);
  column->addStretch(1);
  return view;
}

QWidget* retryableErrorView(QWidget* parent, std::function<void()> onRetry) {
  auto* view = new QWidget(parent);
  view->setObjectName("jx-retryable-error");
  const auto& s = texts(parent);
  auto* column = new QVBoxLayout(view);
  auto* message = new QLabel(s.publicViewer_couldNotLoadDatasets(), view);
  auto* retry = new QPushButton(s.common_retry(), view);
  retry->setObjectName("jx-retryable-error-retry-button");
  QObject::connect(retry, &QPushButton::clicked, view, [onRetry = std::move(onRetry)] {
    if (onRetry) onRetry();
  });
  column->addStretch(1);
  column->addWidget(message, 0, Qt::AlignCenter);
  column->addWidget(retry, 0, Qt::AlignCenter);
  column->addStretch(1);
  return view;
}

}  // namespace varnook::routing

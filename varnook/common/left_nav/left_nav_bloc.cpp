#include "varnook/common/left_nav/left_nav_bloc.h"

#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/routing/routes/profile_routes.h"

namespace varnook {

namespace {

using Id = LeftNavMenuId;
using namespace routing;

template <typename... Routes>
bool isAny(const RoutePath& route) {
  return ((dynamic_cast<const Routes*>(&route) != nullptr) || ...);
}

bool isOwn(const RoutePath& route, const std::optional<LeftNavUser>& user) {
  const auto* content = dynamic_cast<const ProfileContentPath*>(&route);
  return content && user && isCurrentUserProfileName(user->route, content->profileName());
}

std::optional<Id> ownOrNone(const RoutePath& route, const std::optional<LeftNavUser>& user, Id id) {
  return isOwn(route, user) ? std::optional<Id>(id) : std::nullopt;
}

}  // namespace

std::optional<LeftNavMenuId> leftNavMenuIdForRoute(const RoutePath& route, const std::optional<LeftNavUser>& user) {
  if (isAny<HomePath>(route)) return Id::home;
  if (isAny<LoginPath>(route)) return std::nullopt;
  if (isAny<SampleProjectBlockPath, SampleBoardPath, ProfilePath, ValidateEmailPath, WaitListPath, UnknownPath,
            SettingsPath, CoworkerWalletPath, CoworkerPayoutsPath, LearningHistoryPath, TaskHistoryPath>(route)) {
    return Id::profile;
  }
  if (isAny<DatasetsPublicPath>(route)) return Id::datasetsPublicDatasets;
  if (isAny<DatasetAddPath>(route)) return Id::datasetsAddNew;
  if (isAny<DatasetsPath, DatasetOverviewPath, DatasetItemsPath, DatasetItemDetailsPath, DatasetSequencesPath,
            DatasetSequenceDetailPath, DatasetMcapEpisodesPath, DatasetMcapEpisodeDetailPath, DatasetSplatEpisodesPath,
            DatasetSplatEpisodeDetailPath, DatasetLabelsPath, DatasetEmbeddingsPath, DatasetVersionsPath,
            DatasetConnectedProjectsPath, DatasetSourcesPath, DatasetSettingsPath, DatasetHubImportsPath,
            DatasetMetricsPath, DatasetIssuesPath, DatasetCaptureCampaignPath, DatasetCaptureSubmissionsPath,
            DatasetCaptureSubmissionDetailPath>(route)) {
    return ownOrNone(route, user, Id::datasetsYourDatasets);
  }
  if (isAny<AnnotationReportListPath>(route)) return Id::projectsQC;
  if (isAny<SlicesPath, SliceOverviewPath, SliceItemsPath, SliceItemDetailsPath>(route)) {
    return ownOrNone(route, user, Id::slicesYourSlices);
  }
  if (isAny<ProjectsPath, ProjectsOverviewPath, ProjectsPublishedViewPath, ProjectsIssuesPath, ProjectsBillingPath,
            ProjectsSettingsPath, ProjectsDraftOverviewPath, ProjectsDraftBillingPath, ProjectsDraftSettingsPath,
            ProjectsDraftEditPath, ModelsPath>(route)) {
    return ownOrNone(route, user, Id::projectsYourProjects);
  }
  if (isAny<ProjectsAddPath>(route)) return Id::projectsAddNew;
  if (isAny<ExportsPath>(route)) return Id::projectsExports;
  if (isAny<ImageTo3DPath, ImageTo3DJobDetailPath>(route)) return ownOrNone(route, user, Id::imageTo3D);
  if (isAny<HelpCenterPath, HelpCenterTopicPath, HelpCenterArticlePath>(route)) return Id::helpCenter;
  if (isAny<AnalyticsDashboardPath>(route)) return Id::analyticsOverview;
  if (isAny<AnalyticsActiveUsersPath>(route)) return Id::analyticsActiveUsers;
  if (isAny<AnalyticsSessionReplayPath>(route)) return Id::analyticsSessionReplay;
  if (isAny<AnalyticsEngagementPath>(route)) return Id::analyticsEngagement;
  if (isAny<AnalyticsHeatmapPath>(route)) return Id::analyticsHeatmap;
  return std::nullopt;
}

LeftNavBloc::LeftNavBloc(RoutePathPtr initialRoute, platform::Stream<RoutePathPtr> routes,
                         std::optional<LeftNavUser> currentUser, platform::Stream<std::optional<LeftNavUser>> users,
                         LeftNavWorkRestriction restriction)
    : MenuBloc(LeftNavState(completeMenuStructure(), false, false)), restriction_(std::move(restriction)) {
  on<LeftNavCollapseAllRequested>([this](const LeftNavCollapseAllRequested&, platform::Emitter<LeftNavState>& emit) {
    emit(state().copy(std::nullopt, [](const MenuItemPtr<Id>& item) -> MenuItemPtr<Id> {
      auto group = std::dynamic_pointer_cast<const GroupHeaderMenuItem<Id>>(item);
      return group ? group->copyWith(std::nullopt, std::nullopt, false) : item;
    }));
  });
  on<LeftNavMenuWorkforceAvailabilityChanged>(
      [this](const LeftNavMenuWorkforceAvailabilityChanged&, platform::Emitter<LeftNavState>& emit) {
        const bool restricted = restricts();
        if (restricted == lastRestricted_) return;
        lastRestricted_ = restricted;
        LeftNavState::CopyArgs args;
        args.items = restricted ? MenuItemList<Id>{std::make_shared<const SimpleMenuItem<Id>>(Id::home)}
                                : completeMenuStructure();
        emit(state().copy(std::move(args)));
      });
  on<LeftNavMenuOpeningRequested>([this](const LeftNavMenuOpeningRequested&, platform::Emitter<LeftNavState>& emit) {
    emit(state().copy(LeftNavState::CopyArgs{.isOpened = true}));
  });
  on<LeftNavMenuClosingRequested>([this](const LeftNavMenuClosingRequested&, platform::Emitter<LeftNavState>& emit) {
    emit(state().copy(LeftNavState::CopyArgs{.isOpened = false}));
  });
  on<LeftNavSidebarToggleRequested>(
      [this](const LeftNavSidebarToggleRequested&, platform::Emitter<LeftNavState>& emit) {
        emit(state().copy(
            LeftNavState::CopyArgs{.isOpened = false, .isSidebarCollapsed = !state().isSidebarCollapsed}));
      });

  user_ = std::move(currentUser);
  if (restriction_.isEnabled) {
    subscriptions_ += restriction_.changes.listen([this](bool) { send<LeftNavMenuWorkforceAvailabilityChanged>(); });
  }
  send<LeftNavMenuWorkforceAvailabilityChanged>();
  subscriptions_ += routes.listen([this](const RoutePathPtr& route) { onRoute(route); });
  subscriptions_ += users.listen([this](const std::optional<LeftNavUser>& user) { onUser(user); });
  onRoute(std::move(initialRoute));
}

LeftNavBloc::~LeftNavBloc() { subscriptions_.clear(); }

void LeftNavBloc::close() {
  subscriptions_.clear();
  MenuBloc::close();
}

bool LeftNavBloc::restricts() const {
  return restriction_.isEnabled && restriction_.isEnabled() && user_ && user_->isCoworker();
}

void LeftNavBloc::onRoute(RoutePathPtr route) {
  if (!route) return;  // no route: keep the selection as it is
  route_ = std::move(route);
  if (auto id = leftNavMenuIdForRoute(*route_, user_)) {
    select(*id);
  } else {
    clearSelection();
  }
}

void LeftNavBloc::onUser(const std::optional<LeftNavUser>& user) {
  auto fields = [](const std::optional<LeftNavUser>& u) {
    return u ? std::make_tuple(u->route.userName, u->route.handle, std::optional<std::string>(u->route.uid))
             : std::make_tuple(std::optional<std::string>(), std::optional<std::string>(),
                               std::optional<std::string>());
  };
  const bool changed = fields(user) != fields(user_);
  user_ = user;
  if (changed && route_) onRoute(route_);
  send<LeftNavMenuWorkforceAvailabilityChanged>();
}

}  // namespace varnook

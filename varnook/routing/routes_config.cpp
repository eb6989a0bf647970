#include "varnook/routing/routes_config.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_set>

#include "varnook/common/query_parameters.h"
#include "varnook/common/rect_query_param_serializer.h"
#include "varnook/common/uri_text.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/routing/routes/profile_routes.h"

namespace varnook::routing {
namespace {

using common::OrgSettingsMenuIdMapper;
using common::PersonalSettingsMenuIdMapper;
using Stack = std::vector<RoutePathPtr>;

std::mutex textureScaleMutex;
CameraTextureScaleOverride textureScale;

// What every rule reads of one address.
struct Address {
  std::string_view original;
  std::vector<std::string> segments;  // S0, S1, ...
  QueryParameters all;                // QA
  QueryParameters query;              // Q: the last value of each key
  const RouteStackOptions& options;

  std::size_t m() const { return segments.size(); }
  const std::string& s(std::size_t i) const { return segments[i]; }
  bool signedIn() const { return options.currentUser.has_value(); }
  bool staff() const { return options.currentUser && options.currentUser->isStaff; }
};

template <typename T, typename... Args>
void push(Stack& stack, Args&&... args) {
  stack.push_back(std::make_shared<const T>(std::forward<Args>(args)...));
}

void pushUnknown(Stack& stack, const Address& address) {
  push<UnknownPath>(stack, std::string(address.original));
}

std::optional<QueryParameters> queryOrNone(const QueryParameters& query) {
  if (query.empty()) return std::nullopt;
  return query;
}

void addSingleSegmentPage(Stack& stack, const Address& a) {
  const std::string& s0 = a.s(0);
  const Environment environment = a.options.environment.value_or(Settings::environment());
  if (s0 == "board_sample") {
    push<SampleBoardPath>(stack);
  } else if (s0 == "board_project_block") {
    push<SampleProjectBlockPath>(stack);
  } else if (s0 == "page_frame_scrollable") {
    if (environment != Environment::production) push<ScrollablePageFrameDemoPath>(stack);
  } else if (s0 == "page_frame_non_scrollable") {
    if (environment != Environment::production) push<NonScrollablePageFrameDemoPath>(stack);
  } else if (s0 == "splat") {
    const std::string* renderer = a.query.get("renderer");
    push<GaussianSplatDemo3dPath>(stack, renderer != nullptr && *renderer == "webgpu",
                                  renderer != nullptr && *renderer == "webgpu-render");
  } else if (s0 == "mcap") {
    push<McapViewerDemoPath>(stack, a.query.value("url"), a.query.value("path"), a.query.value("file"),
                             a.query.value("layout"));
  } else if (s0 == "rrd") {
    push<RrdViewerPath>(stack);
  } else if (s0 == "olf") {
    push<OlfViewerPath>(stack);
  } else if (s0 == "benchmark") {
    push<BenchmarkPath>(stack, queryOrNone(a.query));
  } else if (s0 == "webgpu_poc") {
    push<WebGpuPocPath>(stack);
  } else if (s0 == "troubleshoot") {
    push<TroubleshootPath>(stack);
  } else if (s0 == "waitlist") {
    push<WaitListPath>(stack);
  } else if (s0 == "validate-email") {
    push<ValidateEmailPath>(stack);
  }
}

void addOrganizationsRoutes(Stack& stack, const Address& a) {
  const std::size_t m = a.m();
  if (m == 1) {
    push<OrganizationManagementPath>(stack);
    return;
  }
  if (m == 4 && a.s(1) == "invitations" && a.s(3) == "accept") {
    push<InvitationAcceptPath>(stack, a.s(2));
    return;
  }
  const std::string& slug = a.s(1);
  if (m == 2 || (m == 3 && a.s(2).empty())) {
    push<OrganizationOverviewPath>(stack, slug);
    return;
  }
  const std::string& s2 = a.s(2);
  if (s2 == "overview") {
    push<OrganizationOverviewPath>(stack, slug);
  } else if (s2 == "datasets") {
    push<OrganizationDatasetsPath>(stack, slug, queryOrNone(common::getPreparedQueryParametersAll(a.all)));
  } else if (s2 == "projects") {
    push<OrganizationProjectsPath>(stack, slug, queryOrNone(a.query));
  } else if (s2 == "slices") {
    push<OrganizationSlicesPath>(stack, slug, queryOrNone(a.query));
  } else if (s2 == "members") {
    push<OrganizationMembersPath>(stack, slug);
  } else if (s2 == "fleet") {
    push<OrganizationFleetPath>(stack, slug);
  } else if (s2 == "settings") {
    push<OrgSettingsPath>(stack, slug, orgSettingsSection(a.segments, a.query));
  } else if (s2 == "teams") {
    if (m == 3) {
      push<OrganizationTeamsPath>(stack, slug);
    } else {
      push<OrganizationTeamDetailPath>(stack, slug, a.s(3));
    }
  }
}

void addAnalyticsRoutes(Stack& stack, const Address& a) {
  if (a.m() == 1) {
    push<AnalyticsDashboardPath>(stack);
    return;
  }
  const std::string& s1 = a.s(1);
  if (s1 == "active-users") {
    push<AnalyticsActiveUsersPath>(stack);
  } else if (s1 == "sessions") {
    std::optional<std::int64_t> user;
    if (const std::string* text = a.query.get("user")) {
      if (const auto value = common::parseStrictInt(*text)) user = *value;
    }
    push<AnalyticsSessionReplayPath>(stack, user, a.query.value("date"));
  } else if (s1 == "engagement") {
    push<AnalyticsEngagementPath>(stack);
  } else if (s1 == "heatmap") {
    push<AnalyticsHeatmapPath>(stack);
  } else {
    push<AnalyticsDashboardPath>(stack);
  }
}

// A segment that must be a UUID: its route, or UnknownPath.
template <typename T>
void pushUuidRoute(Stack& stack, const Address& a, const std::string& segment) {
  if (const auto uuid = common::Uuid::parse(segment)) {
    push<T>(stack, *uuid);
  } else {
    pushUnknown(stack, a);
  }
}

// --- "@" addresses ----------------------------------------------------------------------------

bool namesCurrentUser(const Address& a, const std::string& handle) {
  if (a.options.currentUser && isCurrentUserProfileName(*a.options.currentUser, handle)) return true;
  return a.options.currentUserHandle && *a.options.currentUserHandle == handle;
}

bool isKnownOrganization(const Address& a, const std::string& handle) {
  const auto& known = a.options.knownOrganizationSlugs;
  return known && std::find(known->begin(), known->end(), handle) != known->end();
}

bool readsAsOrganization(const Address& a, const std::string& handle) {
  if (common::parseUserUidRouteToken(handle)) return false;
  const bool known = isKnownOrganization(a, handle);
  const bool current = namesCurrentUser(a, handle);
  if (a.m() == 1) return known && !current;
  const std::string& s1 = a.s(1);
  if (s1 == "overview" || s1 == "members" || s1 == "teams" || s1 == "fleet") return true;
  if (s1 == "settings") return !current || known;
  return known && !current && (s1 == "projects" || s1 == "slices") && a.m() == 2;
}

void addOrganizationRoute(Stack& stack, const Address& a, const std::string& slug) {
  if (a.m() == 1) {
    push<OrganizationOverviewPath>(stack, slug);
    return;
  }
  const std::string& s1 = a.s(1);
  if (s1 == "overview") {
    push<OrganizationOverviewPath>(stack, slug);
  } else if (s1 == "members") {
    push<OrganizationMembersPath>(stack, slug);
  } else if (s1 == "fleet") {
    push<OrganizationFleetPath>(stack, slug);
  } else if (s1 == "teams") {
    if (a.m() == 2) {
      push<OrganizationTeamsPath>(stack, slug);
    } else {
      push<OrganizationTeamDetailPath>(stack, slug, a.s(2));
    }
  } else if (s1 == "settings") {
    push<OrgSettingsPath>(stack, slug, orgSettingsSection(a.segments, a.query));
  } else if (s1 == "projects") {
    push<OrganizationProjectsPath>(stack, slug, queryOrNone(a.query));
  } else if (s1 == "slices") {
    push<OrganizationSlicesPath>(stack, slug, queryOrNone(a.query));
  }
}

bool ownerIs(const Address& a, std::string_view owner) {
  const std::string* value = a.query.get("owner");
  return value != nullptr && *value == owner;
}

void addDraftProjectRoutes(Stack& stack, const Address& a, const ProfilePath& profile) {
  const std::string& draft = a.s(2);
  const bool organization = ownerIs(a, "organization");
  const bool personal = ownerIs(a, "personal");
  push<ProjectsDraftOverviewPath>(stack, profile, draft, organization, personal);
  if (a.m() < 4) return;
  const std::string& s3 = a.s(3);
  if (s3 == "edit") {
    push<ProjectsDraftEditPath>(stack, profile, draft, organization, personal);
  } else if (s3 == "billing") {
    push<ProjectsDraftBillingPath>(stack, profile, draft, organization, personal);
  } else if (s3 == "settings") {
    push<ProjectsDraftSettingsPath>(
        stack, profile, draft,
        ProjectSettingsMenuIdMapper::stringToProjectSettingsMenuId(a.query.value("section")),
        organization, personal);
  }
}

void addProjectRoutes(Stack& stack, const Address& a, const ProfilePath& profile) {
  push<ProjectsPath>(stack, profile, queryOrNone(common::getPreparedQueryParametersAll(a.all)));
  if (a.m() < 3) return;
  const std::string& projectId = a.s(2);
  const bool organization = ownerIs(a, "organization");
  if (projectId == "add") {
    stack.push_back(std::make_shared<const ProjectsAddPath>(ProjectsAddPath::parseQuery(profile, a.query)));
  } else {
    push<ProjectsOverviewPath>(stack, profile, projectId, organization);
  }
  if (a.m() < 4) return;
  const std::string& s3 = a.s(3);
  if (s3 == "view") {
    push<ProjectsPublishedViewPath>(stack, profile, projectId, organization);
  } else if (s3 == "issues") {
    push<ProjectsIssuesPath>(stack, profile, projectId, organization);
  } else if (s3 == "budget") {
    push<ProjectsBillingPath>(stack, profile, projectId, organization);
  } else if (s3 == "settings") {
    push<ProjectsSettingsPath>(
        stack, profile, projectId,
        ProjectSettingsMenuIdMapper::stringToProjectSettingsMenuId(a.query.value("section")), organization);
  }
}

void addDatasetRoutes(Stack& stack, const Address& a, const ProfilePath& profile) {
  push<DatasetsPath>(stack, profile, queryOrNone(common::getPreparedQueryParametersAll(a.all)));
  const std::size_t m = a.m();
  if (m == 3 && a.s(2) == "add") {
    push<DatasetAddPath>(stack, profile);
    return;
  }
  if (m < 3) return;
  const std::string& slug = a.s(2);
  if (m == 3) {
    push<DatasetOverviewPath>(stack, profile, slug);
    return;
  }
  const std::string& s3 = a.s(3);
  if (m == 4) {
    if (s3 == "labels") {
      push<DatasetLabelsPath>(stack, profile, slug);
    } else if (s3 == "embeddings") {
      push<DatasetEmbeddingsPath>(stack, profile, slug);
    } else if (s3 == "versions") {
      push<DatasetVersionsPath>(stack, profile, slug);
    } else if (s3 == "projects") {
      push<DatasetConnectedProjectsPath>(stack, profile, slug);
    } else if (s3 == "sources") {
      push<DatasetSourcesPath>(stack, profile, slug);
    } else if (s3 == "settings") {
      push<DatasetSettingsPath>(
          stack, profile, slug,
          DatasetSettingsMenuIdMapper::stringToDatasetSettingsMenuId(a.query.value("section")));
    } else if (s3 == "hub-imports") {
      push<DatasetHubImportsPath>(stack, profile, slug, a.query.value("import"), a.query.value("refused"));
    } else if (s3 == "metrics") {
      push<DatasetMetricsPath>(stack, profile, slug);
    } else if (s3 == "issues") {
      push<DatasetIssuesPath>(stack, profile, slug, queryOrNone(a.query));
    } else if (s3 == "annotation-reports") {
      push<AnnotationReportListPath>(stack, profile, slug);
    } else if (s3 == "campaign") {
      push<DatasetCaptureCampaignPath>(stack, profile, slug);
    } else if (s3 == "review" || s3 == "capture-submissions") {
      push<DatasetCaptureSubmissionsPath>(stack, profile, slug, queryOrNone(a.query));
    } else if (s3 == "overview") {
      push<DatasetOverviewPath>(stack, profile, slug);
    }
  }
  if (m == 5 && (s3 == "review" || s3 == "capture-submissions")) {
    push<DatasetCaptureSubmissionDetailPath>(stack, profile, slug, a.s(4));
  }
  if (s3 == "items") {
    push<DatasetItemsPath>(stack, profile, slug, a.query.value("projectId"), queryOrNone(a.query));
    if (m == 5) {
      push<DatasetItemDetailsPath>(stack, profile, slug, a.s(4), DatasetItemDetailsQuery::fromQuery(a.query));
    }
  } else if (s3 == "sequences") {
    push<DatasetSequencesPath>(stack, profile, slug, a.query.value("projectId"), queryOrNone(a.query));
    if (m == 5) {
      push<DatasetSequenceDetailPath>(stack, profile, slug, a.s(4),
                                      sequenceParamsFromUriQueryParameters(a.query));
    }
  } else if (s3 == "mcap-episodes") {
    push<DatasetMcapEpisodesPath>(stack, profile, slug, queryOrNone(a.query));
    if (m == 5) {
      push<DatasetMcapEpisodeDetailPath>(stack, profile, slug, a.s(4), a.query.value("layout"),
                                         a.query.value("layoutTemplate"));
    }
  } else if (s3 == "splat-episodes") {
    push<DatasetSplatEpisodesPath>(stack, profile, slug, queryOrNone(a.query));
    if (m == 5) push<DatasetSplatEpisodeDetailPath>(stack, profile, slug, a.s(4));
  }
}

void addSliceRoutes(Stack& stack, const Address& a, const ProfilePath& profile) {
  std::optional<std::string> projectId;
  if (const auto uuid = tryParseUuidParam(a.query.value("projectId"))) projectId = uuid->toString();
  push<SlicesPath>(stack, profile, queryOrNone(a.query));
  const std::size_t m = a.m();
  if (m < 3) return;
  const std::string& slug = a.s(2);
  if (m == 3) {
    push<SliceOverviewPath>(stack, profile, slug, projectId);
    return;
  }
  const std::string& s3 = a.s(3);
  if (s3 == "items") {
    push<SliceItemsPath>(stack, profile, slug, projectId, queryOrNone(a.query));
    if (m < 5) return;
    const auto itemUid = common::Uuid::parse(a.s(4));
    if (!itemUid) {
      pushUnknown(stack, a);
      return;
    }
    SliceItemDetailsQuery query;
    query.projectId = projectId;
    if (const std::string* uids = a.query.get("annotationUids")) query.annotationUids = common::splitAtCommas(*uids);
    query.viewport = common::RectQueryParamSerializer::fromStringFailSafe(a.query.value("viewport"));
    query.colorMode = a.query.value("colorMode");
    query.videoTimestamp = a.query.value("t");
    if (const std::string* page = a.query.get("page")) {
      if (const auto value = common::parseStrictInt(*page)) query.page = *value;
    }
    push<SliceItemDetailsPath>(stack, profile, slug, *itemUid, std::move(query));
  } else if (s3 == "overview") {
    push<SliceOverviewPath>(stack, profile, slug, projectId);
  }
}

void addProfileRoutes(Stack& stack, const Address& a, const std::string& handle) {
  const ProfilePath profile(handle);
  push<ProfilePath>(stack, profile);
  const std::size_t m = a.m();
  if (m < 2) return;
  const std::string& s1 = a.s(1);
  if (s1 == "exports") {
    push<ExportsPath>(stack, profile);
  } else if (s1 == "models") {
    push<ModelsPath>(stack, profile);
  } else if (s1 == "image-to-3d") {
    if (m == 2) {
      push<ImageTo3DPath>(stack, profile);
    } else {
      push<ImageTo3DJobDetailPath>(stack, profile, a.s(2));
    }
  } else if (s1 == "task-history") {
    if (a.staff()) push<TaskHistoryPath>(stack, profile, a.query.value("status"), a.query.value("view"));
  } else if (s1 == "learning-history") {
    if (a.staff()) push<LearningHistoryPath>(stack, profile);
  } else if (s1 == "payouts") {
    if (a.staff()) push<CoworkerPayoutsPath>(stack, profile);
  } else if (s1 == "wallet") {
    if (a.staff()) push<CoworkerWalletPath>(stack, profile);
  } else if (s1 == "projects-draft") {
    if (m >= 3) addDraftProjectRoutes(stack, a, profile);
  } else if (s1 == "projects") {
    addProjectRoutes(stack, a, profile);
  } else if (s1 == "datasets") {
    addDatasetRoutes(stack, a, profile);
  } else if (s1 == "slices") {
    addSliceRoutes(stack, a, profile);
  } else if (s1 == "help-center") {
    if (m == 2) {
      push<HelpCenterPath>(stack, profile);
    } else if (m == 4 && a.s(2) == "topic") {
      push<HelpCenterTopicPath>(stack, profile, a.s(3));
    } else if (m == 4 && a.s(2) == "article") {
      push<HelpCenterArticlePath>(stack, profile, a.s(3));
    }
  } else if (s1 == "organizations") {
    push<OrganizationsPath>(stack, profile);
  }
}

void addProfileScopedRoutes(Stack& stack, const Address& a) {
  const std::string handle = a.s(0).substr(1);
  if (handle.rfind("jx@", 0) == 0) {
    pushUnknown(stack, a);
    return;
  }
  if (readsAsOrganization(a, handle)) {
    addOrganizationRoute(stack, a, handle);
  } else {
    addProfileRoutes(stack, a, handle);
  }
}

void addRoutes(Stack& stack, const Address& a) {
  const std::size_t m = a.m();
  const std::string& s0 = a.s(0);
  if (!s0.empty() && s0.front() == '@') {
    addProfileScopedRoutes(stack, a);
  } else if (m == 1 && s0 == "polygon_demo") {
    push<PolygonEditorDemoPath>(stack);
  } else if (m == 1 && s0 == "windows_demo") {
    push<MultiWindowsDemoPath>(stack);
  } else if (m == 1 && s0 == "review-playback-playground") {
    if (a.staff()) {
      stack.push_back(std::make_shared<const ReviewPlaybackPlaygroundPath>(
          ReviewPlaybackPlaygroundPath::fromQuery(a.query)));
    }
  } else if (m == 1 && s0 == "widgetbook") {
    if (a.staff()) push<WidgetbookPath>(stack, a.query.value("id"));
  } else if (m == 1 && s0 == "login") {
    push<LoginPath>(stack, a.query.value("redirect"));
  } else if (s0 == "coworker") {
    if (m == 1) {
      push<CoworkerPath>(stack, a.query.value("redirect"));
    } else if (m == 2 && a.s(1) == "collection") {
      push<CoworkerCollectionPath>(stack);
    }
  } else if (s0 == "datasets") {
    push<DatasetsPublicPath>(stack, queryOrNone(a.query));
  } else if (s0 == "papers") {
    push<PapersPath>(stack, queryOrNone(a.query));
  } else if (s0 == "view") {
    if (m == 3) push<PublicDatasetViewerPath>(stack, ProfilePath(a.s(1)), a.s(2));
  } else if (s0 == "article") {
    if (m >= 2) push<ArticlePath>(stack, a.s(1));
  } else if (s0 == "practice-tasks") {
    if (m >= 2) push<PracticeTaskPath>(stack, a.s(1));
  } else if (s0 == "analytics") {
    if (a.staff()) addAnalyticsRoutes(stack, a);
  } else if (s0 == "learning") {
    if (a.signedIn() && m == 3) {
      if (a.s(1) == "modules") {
        push<LearningModuleDetailsPath>(stack, a.s(2));
      } else if (a.s(1) == "lessons") {
        push<LearningLessonDetailsPath>(stack, a.s(2));
      }
    }
  } else if (s0 == "sessions") {
    if (a.signedIn() && m == 1) {
      push<SessionsHomePath>(stack);
    } else if (a.signedIn() && m == 2) {
      pushUuidRoute<SessionDetailsPath>(stack, a, a.s(1));
    }
  } else if (s0 == "work_batches" || s0 == "wb") {
    if (a.signedIn() && m == 2) pushUuidRoute<WorkBatchPath>(stack, a, a.s(1));
  } else if (s0 == "wu") {
    if (a.signedIn() && m == 2) pushUuidRoute<WorkUnitShortLinkPath>(stack, a, a.s(1));
  } else if (s0 == "settings") {
    push<SettingsPath>(stack, m >= 2 ? PersonalSettingsMenuIdMapper::fromPathSegment(a.s(1))
                                     : PersonalSettingsMenuIdMapper::fromLegacyQueryParam(a.query.value("section")));
  } else if (s0 == "organizations") {
    addOrganizationsRoutes(stack, a);
  } else if (m == 2 && s0 == "onboarding" && a.s(1) == "username") {
    push<HandlePickerPath>(stack);
  } else if (m == 1 && s0 == "semseg") {
    push<ImageSegmentationEditorPath>(stack);
  } else if (m == 1) {
    addSingleSegmentPage(stack, a);
  }
}

void rememberTextureScale(const QueryParameters& query) {
  const std::string* text = query.get("texture_scale");
  if (text == nullptr) return;
  const auto scale = common::parseStrictDouble(*text);
  if (!scale) return;
  std::lock_guard lock(textureScaleMutex);
  textureScale = {*scale, true};
}

}  // namespace

std::vector<RoutePathPtr> getRouteStack(std::string_view address, const RouteStackOptions& options) {
  Stack stack;
  stack.push_back(std::make_shared<const HomePath>());
  if (address.empty() || address == "/") return stack;
  std::string_view trimmed = address;
  if (trimmed.back() == '/') trimmed.remove_suffix(1);
  const auto reference = common::parseUriReference(trimmed);
  if (!reference) {
    push<UnknownPath>(stack, std::string(address));
    return stack;
  }
  Address parsed{address, common::pathSegments(reference->path),
                 reference->query ? common::splitQuery(*reference->query) : QueryParameters{}, {}, options};
  parsed.query = parsed.all.lastValues();
  rememberTextureScale(parsed.query);
  if (parsed.m() >= 1) addRoutes(stack, parsed);
  if (stack.size() == 1) push<UnknownPath>(stack, std::string(address));
  return stack;
}

bool checkIsPublicPath(const RoutePath& path) {
  static const std::unordered_set<std::type_index> kPublic{
      typeid(LoginPath), typeid(CoworkerPath), typeid(HomePath), typeid(SessionsHomePath),
      typeid(ProfilePath), typeid(OrganizationOverviewPath), typeid(PapersPath),
      typeid(PublicDatasetViewerPath), typeid(DatasetsPath), typeid(OrganizationDatasetsPath),
      typeid(DatasetOverviewPath), typeid(DatasetItemsPath), typeid(DatasetItemDetailsPath),
      typeid(DatasetSequencesPath), typeid(DatasetSequenceDetailPath), typeid(DatasetMcapEpisodesPath),
      typeid(DatasetMcapEpisodeDetailPath), typeid(DatasetSplatEpisodesPath), typeid(McapViewerDemoPath),
      typeid(RrdViewerPath), typeid(OlfViewerPath), typeid(GaussianSplatDemo3dPath),
  };
  return kPublic.contains(typeid(path));
}

bool isLoginPath(const RoutePath* current, std::optional<std::string_view> requestedAddress) {
  if (dynamic_cast<const LoginPath*>(current) != nullptr) return true;
  if (!requestedAddress || requestedAddress->empty()) return false;
  std::string path(*requestedAddress);
  if (const auto reference = common::parseUriReference(*requestedAddress)) path = reference->path;
  return path.rfind("/login", 0) == 0 || path == "/coworker" || path == "/coworker/";
}

bool isPersonalScopedProjectQuery(const QueryParameters& query) {
  const std::string* owner = query.get("owner");
  return owner != nullptr && *owner == "personal";
}

bool isOrganizationScopedProjectQuery(const QueryParameters& query) {
  const std::string* owner = query.get("owner");
  return owner != nullptr && *owner == "organization";
}

std::optional<common::Uuid> tryParseUuidParam(const std::optional<std::string>& value) {
  if (!value || value->empty()) return std::nullopt;
  return common::Uuid::parse(*value);
}

std::optional<std::chrono::microseconds> parseVideoTimestampParam(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const auto minutes = common::parseStrictInt(text.substr(0, colon));
  const std::string_view rest = text.substr(colon + 1);
  const std::size_t dot = rest.find('.');
  const auto seconds = common::parseStrictInt(rest.substr(0, dot));
  if (!minutes || !seconds) return std::nullopt;
  long long milliseconds = 0;
  if (dot != std::string_view::npos) {
    std::string_view fractionPiece = rest.substr(dot + 1);
    fractionPiece = fractionPiece.substr(0, fractionPiece.find('.'));
    std::string fraction(fractionPiece);
    if (fraction.size() < 3) fraction.append(3 - fraction.size(), '0');
    const auto value = common::parseStrictInt(std::string_view(fraction).substr(0, 3));
    if (!value) return std::nullopt;
    milliseconds = *value;
  }
  long long total = 0;
  long long part = 0;
  if (__builtin_mul_overflow(*minutes, 60'000'000LL, &total) ||
      __builtin_mul_overflow(*seconds, 1'000'000LL, &part) || __builtin_add_overflow(total, part, &total) ||
      __builtin_add_overflow(total, milliseconds * 1000, &total)) {
    return std::nullopt;
  }
  return std::chrono::microseconds(total);
}

common::OrgSettingsMenuId orgSettingsSection(const std::vector<std::string>& segments,
                                             const QueryParameters& query) {
  const auto last = std::find(segments.rbegin(), segments.rend(), "settings");
  if (last != segments.rend() && last != segments.rbegin()) {
    return OrgSettingsMenuIdMapper::fromPathSegment(*std::prev(last));
  }
  if (const std::string* tab = query.get("tab")) {
    if (*tab == "members") return common::OrgSettingsMenuId::members;
    if (*tab == "invitations") return common::OrgSettingsMenuId::invitations;
    return common::OrgSettingsMenuId::general;
  }
  return OrgSettingsMenuIdMapper::fromLegacyQueryParam(query.value("section"));
}

std::string canonicalizeLegacyUrl(std::string_view address) {
  const auto reference = common::parseUriReference(address);
  if (!reference) return std::string(address);
  std::vector<std::string> segments = common::pathSegments(reference->path);
  std::erase_if(segments, [](const std::string& segment) { return segment.empty(); });
  if (segments.size() != 1 || (segments[0] != "gsplat" && segments[0] != "gsplats")) {
    return std::string(address);
  }
  std::string result;
  if (!reference->scheme.empty()) result += reference->scheme + ":";
  if (reference->authority) result += "//" + *reference->authority;
  result += "/splat";
  if (reference->query) result += "?" + *reference->query;
  if (reference->fragment) result += "#" + *reference->fragment;
  return result;
}

RoutePathPtr canonicalDatasetContentPath(const DatasetRouteInfo& dataset, const std::string& ownerHandle) {
  ProfilePath profile(ownerHandle);
  if (dataset.dataType == "mcap") return std::make_shared<const DatasetMcapEpisodesPath>(profile, dataset.slug);
  if (dataset.dataType == "splat") return std::make_shared<const DatasetSplatEpisodesPath>(profile, dataset.slug);
  if (dataset.isSequence.value_or(false)) return std::make_shared<const DatasetSequencesPath>(profile, dataset.slug);
  return std::make_shared<const DatasetItemsPath>(profile, dataset.slug);
}

CameraTextureScaleOverride cameraTextureScaleOverride() {
  std::lock_guard lock(textureScaleMutex);
  return textureScale;
}

void resetCameraTextureScaleOverrideForTesting() {
  std::lock_guard lock(textureScaleMutex);
  textureScale = {};
}

}  // namespace varnook::routing

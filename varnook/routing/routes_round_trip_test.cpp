// Printing any route and reading the address back gives an equal route, also with field values
// that need escaping.
#include <gtest/gtest.h>

#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/routing/routes/profile_routes.h"
#include "varnook/routing/routes_config.h"

namespace varnook::routing {
namespace {

using common::Uuid;

const std::string kAwkward = "a b/c?d#e%f&g=h+i\xE2\x9C\x93";
const Uuid kUuid = *Uuid::parse("3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b");

RouteStackOptions staffWithOrg() {
  RouteStackOptions options;
  options.currentUser = RouteUser{"6c1d2e3f-0000-4000-8000-000000000001", "me", "me", true};
  options.knownOrganizationSlugs = std::vector<std::string>{kAwkward, "acme"};
  options.environment = Environment::development;
  return options;
}

template <typename T, typename... Args>
RoutePathPtr make(Args&&... args) {
  return std::make_shared<const T>(std::forward<Args>(args)...);
}

std::vector<RoutePathPtr> everyClass() {
  const ProfilePath ann(kAwkward + "@x");
  const std::string slug = kAwkward;
  QueryParameters query{{"q", kAwkward}, {"sort", "name"}, {"empty", ""}};
  QueryParameters repeated;
  repeated.add("tag", "a");
  repeated.add("tag", kAwkward);

  DatasetItemDetailsQuery item;
  item.imageSequence = ImageSequenceContext{"ann", "cars", kUuid, std::int64_t{2}};
  item.rrdState = kAwkward;
  item.projectId = "p 1";
  item.annotationUids = std::vector<std::string>{"a1", "a2"};
  item.issue = "i/1";
  item.viewport = common::QueryRect{0, 12.5, 640, 480.25};
  item.filter = kAwkward;
  item.search = "x?y";
  item.page = 3;
  item.semanticRank = -2;
  item.view = "grid";
  item.path = "/dir/";
  item.colorMode = "label";
  item.splitterMode = WindowSplitterMode::horizontal;
  item.showSensor = "cam,lidar";
  item.relatedItemUid = "r1";
  item.workUnitUid = kUuid;
  item.videoLayout = "grid";
  item.videoTimestamp = "1:02.5";
  item.videoFrame = 17;
  item.videoZoom = "2";

  SliceItemDetailsQuery sliceItem{kUuid.toString(), std::vector<std::string>{"a", "b"},
                                  common::QueryRect{1, 2, 3, 4}, "object", "0:07", 4};

  return {
      make<HomePath>(),
      make<SessionsHomePath>(),
      make<LoginPath>(),
      make<LoginPath>(kAwkward),
      make<CoworkerPath>("/@ann/datasets?x=1"),
      make<CoworkerCollectionPath>(),
      make<HandlePickerPath>(),
      make<ValidateEmailPath>(),
      make<WaitListPath>(),
      make<SettingsPath>(common::PersonalSettingsMenuId::webhooks),
      make<SettingsPath>(common::PersonalSettingsMenuId::profile),
      make<ArticlePath>(kAwkward),
      make<ArticlePath>(""),
      make<DatasetsPublicPath>(),
      make<DatasetsPublicPath>(query),
      make<PapersPath>(query),
      make<LearningModuleDetailsPath>(kAwkward),
      make<LearningLessonDetailsPath>("lesson-1"),
      make<SessionDetailsPath>(kUuid),
      make<InvitationAcceptPath>(kAwkward),
      make<OrganizationManagementPath>(),
      make<TroubleshootPath>(),
      make<ProfilePath>(kAwkward + "-user"),
      make<ProfilePath>("uid-" + kUuid.toString()),
      make<AnalyticsDashboardPath>(),
      make<AnalyticsActiveUsersPath>(),
      make<AnalyticsSessionReplayPath>(42, kAwkward),
      make<AnalyticsSessionReplayPath>(std::nullopt, std::nullopt),
      make<AnalyticsEngagementPath>(),
      make<AnalyticsHeatmapPath>(),
      make<PolygonEditorDemoPath>(),
      make<MultiWindowsDemoPath>(),
      make<OlfViewerPath>(),
      make<RrdViewerPath>(),
      make<McapViewerDemoPath>(kAwkward, std::nullopt, std::nullopt, "l 1"),
      make<McapViewerDemoPath>(std::nullopt, std::nullopt, "f.mcap"),
      make<GaussianSplatDemo3dPath>(),
      make<GaussianSplatDemo3dPath>(true, false),
      make<GaussianSplatDemo3dPath>(false, true),
      make<ReviewPlaybackPlaygroundPath>("m.json", "720", std::vector<std::string>{"front", "rear"}),
      make<ReviewPlaybackPlaygroundPath>(),
      make<WidgetbookPath>(kAwkward),
      make<BenchmarkPath>(query),
      make<WebGpuPocPath>(),
      make<ImageSegmentationEditorPath>(),
      make<SampleBoardPath>(),
      make<SampleProjectBlockPath>(),
      make<ScrollablePageFrameDemoPath>(),
      make<NonScrollablePageFrameDemoPath>(),
      make<OrgSettingsPath>(kAwkward, common::OrgSettingsMenuId::invitations),
      make<PracticeTaskPath>(kAwkward),
      make<WorkBatchPath>(kUuid),
      make<WorkUnitShortLinkPath>(kUuid),
      // organizations (the awkward slug is a known organization in these options)
      make<OrganizationOverviewPath>(kAwkward),
      make<OrganizationMembersPath>(kAwkward),
      make<OrganizationTeamsPath>(kAwkward),
      make<OrganizationFleetPath>(kAwkward),
      make<OrganizationTeamDetailPath>(kAwkward, kAwkward),
      make<OrganizationProjectsPath>(kAwkward, query),
      make<OrganizationSlicesPath>(kAwkward),
      // profile places
      make<OrganizationsPath>(ann),
      make<ExportsPath>(ann),
      make<ModelsPath>(ann),
      make<ImageTo3DPath>(ann),
      make<ImageTo3DJobDetailPath>(ann, kAwkward),
      make<TaskHistoryPath>(ann, "open", kAwkward),
      make<LearningHistoryPath>(ann),
      make<CoworkerPayoutsPath>(ann),
      make<CoworkerWalletPath>(ann),
      make<HelpCenterPath>(ann),
      make<HelpCenterTopicPath>(ann, kAwkward),
      make<HelpCenterArticlePath>(ann, kAwkward),
      make<DatasetAddPath>(ann),
      make<ProjectsAddPath>(ann, nlohmann::ordered_json{{"blocks", {1, 2}}, {"name", kAwkward}}, true),
      make<ProjectsAddPath>(ann, std::nullopt, false),
      make<DatasetsPath>(ann, repeated),
      make<ProjectsPath>(ann, query),
      make<SlicesPath>(ann, query),
      // projects
      make<ProjectsOverviewPath>(ann, kAwkward, true),
      make<ProjectsIssuesPath>(ann, "p1", false),
      make<ProjectsBillingPath>(ann, "p1", true),
      make<ProjectsPublishedViewPath>(ann, kAwkward),
      make<ProjectsSettingsPath>(ann, "p1", ProjectSettingsMenuId::maintenance, true),
      make<ProjectsDraftOverviewPath>(ann, kAwkward),
      make<ProjectsDraftOverviewPath>(ann, "d", false, false),
      make<ProjectsDraftEditPath>(ann, "d", true),
      make<ProjectsDraftBillingPath>(ann, "d"),
      make<ProjectsDraftSettingsPath>(ann, "d", ProjectSettingsMenuId::visibility),
      // slices
      make<SliceOverviewPath>(ann, kAwkward, kUuid.toString()),
      make<SliceOverviewPath>(ann, "s1"),
      make<SliceItemsPath>(ann, kAwkward, kUuid.toString(), query),
      make<SliceItemDetailsPath>(ann, kAwkward, kUuid, sliceItem),
      // datasets
      make<DatasetOverviewPath>(ann, slug),
      make<DatasetLabelsPath>(ann, slug),
      make<DatasetEmbeddingsPath>(ann, slug),
      make<DatasetVersionsPath>(ann, slug),
      make<DatasetConnectedProjectsPath>(ann, slug),
      make<DatasetSourcesPath>(ann, slug),
      make<DatasetMetricsPath>(ann, slug),
      make<DatasetSettingsPath>(ann, slug, DatasetSettingsMenuId::dataSource),
      make<DatasetHubImportsPath>(ann, slug, kAwkward, "yes"),
      make<DatasetCaptureCampaignPath>(ann, slug),
      make<DatasetCaptureSubmissionDetailPath>(ann, slug, kAwkward),
      make<DatasetCaptureSubmissionsPath>(ann, slug, query),
      make<DatasetItemsPath>(ann, slug, "p 1", query),
      make<DatasetItemDetailsPath>(ann, slug, kAwkward, item),
      make<DatasetItemDetailsPath>(ann, slug, ""),
      make<DatasetSequencesPath>(ann, slug, std::nullopt, query),
      make<DatasetSequenceDetailPath>(
          ann, slug, kAwkward,
          DatasetSequenceQueryParams{{DatasetSequenceQueryParam::workUnitUid, kUuid.toString()},
                                     {DatasetSequenceQueryParam::chunkBox, "0:0:0:1:1:1"},
                                     {DatasetSequenceQueryParam::mode, kAwkward}}),
      make<DatasetIssuesPath>(ann, slug, query),
      make<DatasetMcapEpisodeDetailPath>(ann, slug, kAwkward),  // reads back as a sequence only
      make<PublicDatasetViewerPath>(ann, slug),
  };
}

TEST(RoutesRoundTripTest, EveryClassReadsBackFromItsAddress) {
  const auto options = staffWithOrg();
  for (const auto& route : everyClass()) {
    const auto stack = getRouteStack(route->fullUrl(), options);
    ASSERT_FALSE(stack.empty());
    const RoutePath& last = *stack.back();
    if (dynamic_cast<const DatasetMcapEpisodeDetailPath*>(route.get()) != nullptr) {
      // Episodes print under the sequences address; the dataset page picks the viewer by kind.
      EXPECT_NE(dynamic_cast<const DatasetSequenceDetailPath*>(&last), nullptr) << route->fullUrl();
      EXPECT_EQ(last.fullUrl(), route->fullUrl());
      continue;
    }
    EXPECT_TRUE(last.equals(*route)) << route->debugString() << " read back as " << last.debugString();
    EXPECT_EQ(last.hash(), route->hash()) << route->debugString();
  }
}

TEST(RoutesRoundTripTest, EscapedFieldsNeverLeakIntoOtherSegments) {
  const ProfilePath ann("ann");
  const DatasetLabelsPath labels(ann, "x/../../settings?y#z");
  EXPECT_EQ(labels.fullUrl(), "/@ann/datasets/x%2F..%2F..%2Fsettings%3Fy%23z/labels");
  EXPECT_EQ(LoginPath("/@ann/datasets").fullUrl(), "/login?redirect=%2F%40ann%2Fdatasets");
  EXPECT_EQ(DatasetsPublicPath(QueryParameters{{"q", "a b+c"}}).fullUrl(), "/datasets/?q=a+b%2Bc");
}

TEST(RoutesRoundTripTest, KnownExceptionsReadBackAsTheirTwins) {
  RouteStackOptions options;  // nobody signed in, no known organizations
  const ProfilePath ann("ann");
  const auto readBack = [&options](const RoutePath& route) {
    return getRouteStack(route.fullUrl(), options).back();
  };
  EXPECT_EQ(readBack(OrganizationOverviewPath("acme"))->className(), "ProfilePath");
  EXPECT_EQ(readBack(OrganizationDatasetsPath("acme"))->className(), "DatasetsPath");
  EXPECT_EQ(readBack(OrganizationProjectsPath("acme"))->className(), "ProjectsPath");
  EXPECT_EQ(readBack(AnnotationReportListPath(ann, "cars"))->className(), "DatasetIssuesPath");
  EXPECT_EQ(readBack(DatasetSplatEpisodeDetailPath(ann, "cars", "e1"))->className(),
            "DatasetSequenceDetailPath");
  EXPECT_EQ(readBack(DatasetSplatEpisodesPath(ann, "cars"))->className(), "DatasetSequencesPath");
  EXPECT_EQ(readBack(CoworkerWalletPath(ann))->className(), "ProfilePath");  // not staff
  EXPECT_EQ(readBack(SettingsPath(common::PersonalSettingsMenuId::billing))->fullUrl(), "/settings/profile");
  const auto unknown = readBack(UnknownPath("/x"));
  EXPECT_EQ(dynamic_cast<const UnknownPath&>(*unknown).from(), "/404?from=%2Fx");
  const auto splat = readBack(GaussianSplatDemo3dPath(true, true));
  EXPECT_TRUE(splat->equals(GaussianSplatDemo3dPath(false, true)));
}

}  // namespace
}  // namespace varnook::routing

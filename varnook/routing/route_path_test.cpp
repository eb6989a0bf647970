#include "varnook/routing/route_path.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <unordered_set>

#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/routing/routes/profile_routes.h"

namespace varnook::routing {
namespace {

const ProfilePath kAnn("ann");

TEST(RoutePathTest, PrintedAddresses) {
  EXPECT_EQ(LoginPath().fullUrl(), "/login");
  EXPECT_EQ(LoginPath("").fullUrl(), "/login");
  EXPECT_EQ(LoginPath("/@ann/datasets").fullUrl(), "/login?redirect=%2F%40ann%2Fdatasets");
  EXPECT_EQ(GaussianSplatDemo3dPath(true, true).fullUrl(), "/splat?renderer=webgpu-render");
  EXPECT_EQ(McapViewerDemoPath("u", "p", std::nullopt, "l").fullUrl(), "/mcap?url=u&layout=l");
  EXPECT_EQ(ReviewPlaybackPlaygroundPath("", "", std::vector<std::string>{}).fullUrl(),
            "/review-playback-playground?lenses=");
  EXPECT_EQ(ReviewPlaybackPlaygroundPath().fullUrl(), "/review-playback-playground");
  EXPECT_EQ(DatasetsPublicPath(QueryParameters{}).fullUrl(), "/datasets/");
  EXPECT_EQ(DatasetSettingsPath(kAnn, "cars", DatasetSettingsMenuId::dangerZone).fullUrl(),
            "/@ann/datasets/cars/settings?section=dangerZone");
  EXPECT_EQ(ProjectsSettingsPath(kAnn, "p1", ProjectSettingsMenuId::share, true).fullUrl(),
            "/@ann/projects/p1/settings?section=share&owner=organization");
  EXPECT_EQ(ProjectsDraftOverviewPath(kAnn, "d").fullUrl(), "/@ann/projects-draft/d?owner=personal");
  EXPECT_EQ(OrgSettingsPath("acme", common::OrgSettingsMenuId::general).fullUrl(), "/@acme/settings/general");
  EXPECT_EQ(SliceItemDetailsPath(kAnn, "s", *common::Uuid::parse("3f2b8c1e9a4d4e6f8b2a1c0d9e8f7a6b"),
                                 {std::nullopt, std::nullopt, common::QueryRect{0, 12.5, 640, 480.25}})
                .fullUrl(),
            "/@ann/slices/s/items/3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b?viewport=0.000%3A12.500%3A640.000%3A480.250");
  EXPECT_EQ(UnknownPath("/x y").fullUrl(), "/404?from=%2Fx+y");
  EXPECT_EQ(PublicDatasetViewerPath(kAnn, "cars").fullUrl(), "/view/ann/cars");
}

TEST(RoutePathTest, RedirectingLogin) {
  const DatasetLabelsPath labels(kAnn, "cars");
  EXPECT_EQ(LoginPath::redirectingTo(&labels).redirectPath(), "/@ann/datasets/cars/labels");
  EXPECT_EQ(LoginPath::redirectingTo(nullptr, "/x").redirectPath(), "/x");
  EXPECT_EQ(LoginPath::redirectingTo(nullptr).redirectPath(), "");
  // A route acting for a work unit hands its short link to the login.
  DatasetItemDetailsQuery query;
  query.workUnitUid = common::Uuid::parse("3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b");
  const DatasetItemDetailsPath item(kAnn, "cars", "i1", query);
  EXPECT_EQ(CoworkerPath::redirectingTo(&item).redirectPath(), "/wu/3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b");
  EXPECT_NE(item.fullUrl(), item.browserUrl());
}

TEST(RoutePathTest, ProfileNames) {
  EXPECT_EQ(ProfilePath("ann@acme").displayName(), "ann");
  EXPECT_EQ(ProfilePath("uid-3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b").displayName(),
            "uid-3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b");
  EXPECT_EQ(ExportsPath(ProfilePath("ann@acme")).screenName(), "Exports · ann");
  EXPECT_EQ(DatasetCaptureSubmissionDetailPath(kAnn, "cars", "abc").screenName(), "abc · cars");
  EXPECT_EQ(DatasetCaptureSubmissionDetailPath(kAnn, "cars", "abcdefgh").screenName(), "abcdef · cars");

  EXPECT_EQ(ProfilePath::withCurrentUser(RouteUser{"3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b", "n", "ann"}).profileName(), "ann");
  EXPECT_EQ(ProfilePath::withCurrentUser(RouteUser{"3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b", "n", "uid-x"}).profileName(),
            "uid-3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b");
  EXPECT_THROW(ProfilePath::withCurrentUser(std::nullopt), std::logic_error);
  EXPECT_THROW(ProfilePath::withCurrentUser(RouteUser{"not-a-uuid", "n", std::nullopt}), std::logic_error);
}

TEST(RoutePathTest, EqualityIsClassAndValues) {
  EXPECT_EQ(DatasetLabelsPath(kAnn, "cars"), DatasetLabelsPath(kAnn, "cars"));
  EXPECT_FALSE(DatasetLabelsPath(kAnn, "cars") == DatasetVersionsPath(kAnn, "cars"));
  EXPECT_FALSE(LoginPath() == CoworkerPath());
  EXPECT_FALSE(HomePath() == SessionsHomePath());
  EXPECT_FALSE(SliceOverviewPath(kAnn, "s", "p1") == SliceOverviewPath(kAnn, "s", "p2"));
  EXPECT_FALSE(SettingsPath(common::PersonalSettingsMenuId::keys) ==
               SettingsPath(common::PersonalSettingsMenuId::storage));
  EXPECT_EQ(DatasetLabelsPath(kAnn, "cars").hash(), DatasetLabelsPath(kAnn, "cars").hash());

  std::unordered_set<RoutePathPtr, RoutePathPtrHash, RoutePathPtrEqual> set;
  set.insert(std::make_shared<const DatasetLabelsPath>(kAnn, "cars"));
  set.insert(std::make_shared<const DatasetLabelsPath>(kAnn, "cars"));
  set.insert(std::make_shared<const DatasetVersionsPath>(kAnn, "cars"));
  EXPECT_EQ(set.size(), 2u);
}

TEST(RoutePathTest, AnalyticsInformation) {
  EXPECT_EQ(HomePath().screenInfoForAnalytics(), (PageSessionTrackerScreenInfo{"Home", {}}));
  EXPECT_EQ(DatasetLabelsPath(kAnn, "cars").screenInfoForAnalytics(),
            (PageSessionTrackerScreenInfo{"Dataset Labels", {{"profileName", "ann"}, {"datasetSlug", "cars"}}}));
  EXPECT_EQ(PublicDatasetViewerPath(kAnn, "cars").screenInfoForAnalytics().properties,
            (PageSessionTrackerScreenInfo::Properties{{"owner", "ann"}, {"slug", "cars"}}));
  EXPECT_EQ(ProjectsIssuesPath(kAnn, "p1").screenInfoForAnalytics(),
            (PageSessionTrackerScreenInfo{"Project Issues", {{"profileName", "ann"}, {"projectId", "p1"}}}));
  EXPECT_EQ(OrganizationFleetPath("acme").screenInfoForAnalytics(),
            (PageSessionTrackerScreenInfo{"Organization Fleet", {{"organizationSlug", "acme"}}}));

  const DatasetSequenceDetailPath sequence(kAnn, "cars", "s1",
                                           DatasetSequenceQueryParams{{DatasetSequenceQueryParam::pageMode, "editorCuboid"}});
  EXPECT_EQ(sequence.buildScreenInfoForAnalytics().properties.back().second, "editorCuboid");
  EXPECT_EQ(sequence.buildScreenInfoForAnalytics("viewer").properties.back().second, "viewer");
  EXPECT_EQ(DatasetSequenceDetailPath(kAnn, "cars", "s1").screenInfoForAnalytics().properties.back().second, "");
}

TEST(RoutePathTest, PageKeysLeaveOutQueryValues) {
  const ProjectsSettingsPath share(kAnn, "p1", ProjectSettingsMenuId::share);
  const ProjectsSettingsPath maintenance(kAnn, "p1", ProjectSettingsMenuId::maintenance);
  EXPECT_EQ(share.getGlobalKey().text(), "ProjectsSettingsPath::p1");
  EXPECT_TRUE(share.pageIdentity().isSameObject(maintenance.pageIdentity()));
  EXPECT_FALSE(share.getGlobalKey().isSameObject(maintenance.getGlobalKey()));

  // The three lists of one dataset are one page.
  EXPECT_EQ(DatasetSequencesPath(kAnn, "cars").getGlobalKey(), DatasetMcapEpisodesPath(kAnn, "cars").getGlobalKey());
  EXPECT_EQ(DatasetSplatEpisodesPath(kAnn, "cars").getGlobalKey().text(), "Dataset Sequences: ann -> cars");
  EXPECT_EQ(AnnotationReportListPath(kAnn, "cars").getGlobalKey(), DatasetIssuesPath(kAnn, "cars").getGlobalKey());
  EXPECT_EQ(DatasetSplatEpisodeDetailPath(kAnn, "cars", "e1").getGlobalKey().text(),
            "Dataset Sequence Details: /@ann -> cars -> e1");
  const DatasetSequenceDetailPath a(kAnn, "cars", "s1", DatasetSequenceQueryParams{{DatasetSequenceQueryParam::x, "1"}});
  const DatasetSequenceDetailPath b(kAnn, "cars", "s1");
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a.getGlobalKey(), b.getGlobalKey());

  // Default keys: equal routes share one, different routes never do.
  EXPECT_EQ(DatasetLabelsPath(kAnn, "cars").getGlobalKey(), DatasetLabelsPath(kAnn, "cars").getGlobalKey());
  EXPECT_FALSE(DatasetLabelsPath(kAnn, "cars").getGlobalKey() == DatasetLabelsPath(kAnn, "bikes").getGlobalKey());
  EXPECT_FALSE(DatasetLabelsPath(kAnn, "cars").getGlobalKey() == DatasetVersionsPath(kAnn, "cars").getGlobalKey());
}

TEST(RoutePathTest, SequenceParametersDriveChunkBoxAndWorkUnit) {
  const DatasetSequenceDetailPath plain(kAnn, "cars", "s1");
  EXPECT_FALSE(plain.chunkBox());
  EXPECT_FALSE(plain.workUnitUid());
  EXPECT_EQ(plain.browserUrl(), plain.fullUrl());
  const auto withParams = plain.copyWith(DatasetSequenceQueryParams{
      {DatasetSequenceQueryParam::chunkBox, "0:1:2:3:4:5.5"},
      {DatasetSequenceQueryParam::workUnitUid, "3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b"}});
  ASSERT_TRUE(withParams.chunkBox());
  EXPECT_EQ(withParams.chunkBox()->values[5], 5.5);
  EXPECT_EQ(withParams.browserUrl(), "/wu/3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b");
  EXPECT_EQ(withParams.fullUrl(),
            "/@ann/datasets/cars/sequences/s1?chunk_box=0%3A1%3A2%3A3%3A4%3A5.5&work_unit_uid="
            "3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b");
  EXPECT_FALSE(plain.copyWith(DatasetSequenceQueryParams{{DatasetSequenceQueryParam::chunkBox, "0:1:2"}}).chunkBox());
}

TEST(SequenceQueryKeysTest, KeysAreReadInAnySpelling) {
  for (const char* key : {"work_unit_uid", "workUnitUid", "WORK_UNIT_UID", "work-unit-uid", "Work Unit Uid"}) {
    EXPECT_EQ(datasetSequenceQueryParamFromKey(key), DatasetSequenceQueryParam::workUnitUid) << key;
  }
  EXPECT_FALSE(datasetSequenceQueryParamFromKey("workunituid"));
  EXPECT_FALSE(datasetSequenceQueryParamFromKey("cuboidTrackingUID"));
  EXPECT_EQ(datasetSequenceQueryParamKey(DatasetSequenceQueryParam::cgColumnVisibility), "cg_column_visibility");
  EXPECT_EQ(datasetSequenceQueryParamKey(DatasetSequenceQueryParam::box), "box");
}

TEST(ImageSequenceContextTest, ReadsOnlyWellFormedObjects) {
  const std::string uuid = "3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b";
  const auto byIndex = ImageSequenceContext::tryParse(
      R"({"owner":"ann","dataset":"cars","sequence":")" + uuid + R"(","cameraKind":"index","camera":2})");
  ASSERT_TRUE(byIndex);
  EXPECT_EQ(ImageSequenceContext::tryParse(byIndex->toJsonText()), byIndex);
  EXPECT_TRUE(ImageSequenceContext::tryParse(
      R"({"owner":"ann","dataset":"cars","sequence":")" + uuid + R"(","cameraKind":"code","camera":"front"})"));
  for (const std::string bad : {
           std::string("{"), std::string("[]"), std::string(R"({"owner":"ann"})"),
           R"({"owner":"a/b","dataset":"cars","sequence":")" + uuid + R"(","cameraKind":"index","camera":2})",
           std::string(R"({"owner":"ann","dataset":"cars","sequence":"x","cameraKind":"index","camera":2})"),
           R"({"owner":"ann","dataset":"cars","sequence":")" + uuid + R"(","cameraKind":"index","camera":-1})",
           R"({"owner":"ann","dataset":"cars","sequence":")" + uuid + R"(","cameraKind":"code","camera":3})",
           R"({"owner":"ann","dataset":"cars","sequence":")" + uuid + R"(","cameraKind":"index","camera":2,"pad":")" +
               std::string(2048, 'x') + "\"}"}) {
    EXPECT_FALSE(ImageSequenceContext::tryParse(bad)) << bad.substr(0, 80);
  }
}

}  // namespace
}  // namespace varnook::routing

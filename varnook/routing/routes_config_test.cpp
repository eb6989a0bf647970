#include "varnook/routing/routes_config.h"

#include <gtest/gtest.h>

#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/routing/routes/profile_routes.h"

namespace varnook::routing {
namespace {

const std::string kUuidText = "3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b";

RouteUser user(std::string handle, bool staff = false) {
  return RouteUser{"6c1d2e3f-0000-4000-8000-000000000001", handle, handle, staff};
}

RouteStackOptions signedIn(bool staff = false) {
  RouteStackOptions options;
  options.currentUser = user("me", staff);
  options.knownOrganizationSlugs = std::vector<std::string>{"acme"};
  options.environment = Environment::development;
  return options;
}

std::vector<std::string> classes(const std::vector<RoutePathPtr>& stack) {
  std::vector<std::string> names;
  for (const auto& route : stack) names.push_back(route->className());
  return names;
}

using Names = std::vector<std::string>;

template <typename T>
T last(const std::vector<RoutePathPtr>& stack) {
  return dynamic_cast<const T&>(*stack.back());
}

TEST(RouteStackTest, StacksOfTheMainAddressForms) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"", {"HomePath"}},
      {"/", {"HomePath"}},
      {"/login/", {"HomePath", "LoginPath"}},
      {"/login//", {"HomePath", "UnknownPath"}},
      {"/datasets/anything/else?q=1", {"HomePath", "DatasetsPublicPath"}},
      {"/view/ann/cars", {"HomePath", "PublicDatasetViewerPath"}},
      {"/view/ann", {"HomePath", "UnknownPath"}},
      {"/article", {"HomePath", "UnknownPath"}},
      {"/sessions/1234", {"HomePath", "UnknownPath"}},
      {"/sessions", {"HomePath", "SessionsHomePath"}},
      {"/wb/" + kUuidText, {"HomePath", "WorkBatchPath"}},
      {"/organizations/acme/", {"HomePath", "OrganizationOverviewPath"}},
      {"/organizations/acme/teams/t1/more", {"HomePath", "OrganizationTeamDetailPath"}},
      {"/organizations/acme/nothing", {"HomePath", "UnknownPath"}},
      {"/organizations/invitations/i1/accept", {"HomePath", "InvitationAcceptPath"}},
      {"/onboarding/username", {"HomePath", "HandlePickerPath"}},
      {"/waitlist", {"HomePath", "WaitListPath"}},
      {"/validate-email", {"HomePath", "ValidateEmailPath"}},
      {"https://app.example.com/papers", {"HomePath", "PapersPath"}},
      {"polygon_demo", {"HomePath", "PolygonEditorDemoPath"}},
      {"/@ann", {"HomePath", "ProfilePath"}},
      {"/@acme", {"HomePath", "OrganizationOverviewPath"}},
      {"/@acme/members", {"HomePath", "OrganizationMembersPath"}},
      {"/@acme/projects", {"HomePath", "OrganizationProjectsPath"}},
      {"/@acme/datasets", {"HomePath", "ProfilePath", "DatasetsPath"}},
      {"/@acme/projects/p1", {"HomePath", "ProfilePath", "ProjectsPath", "ProjectsOverviewPath"}},
      {"/@ann/datasets/cars", {"HomePath", "ProfilePath", "DatasetsPath", "DatasetOverviewPath"}},
      {"/@ann/datasets/cars/labels", {"HomePath", "ProfilePath", "DatasetsPath", "DatasetLabelsPath"}},
      {"/@ann/datasets/cars/items/i1",
       {"HomePath", "ProfilePath", "DatasetsPath", "DatasetItemsPath", "DatasetItemDetailsPath"}},
      {"/@ann/datasets/cars/items/i1/extra", {"HomePath", "ProfilePath", "DatasetsPath", "DatasetItemsPath"}},
      {"/@ann/datasets/cars/sequences/s1",
       {"HomePath", "ProfilePath", "DatasetsPath", "DatasetSequencesPath", "DatasetSequenceDetailPath"}},
      {"/@ann/datasets/cars/review/r1",
       {"HomePath", "ProfilePath", "DatasetsPath", "DatasetCaptureSubmissionDetailPath"}},
      {"/@ann/datasets/add", {"HomePath", "ProfilePath", "DatasetsPath", "DatasetAddPath"}},
      {"/@ann/datasets/add/labels", {"HomePath", "ProfilePath", "DatasetsPath", "DatasetLabelsPath"}},
      {"/@ann/projects/p1/issues", {"HomePath", "ProfilePath", "ProjectsPath", "ProjectsOverviewPath", "ProjectsIssuesPath"}},
      {"/@ann/projects/add/issues", {"HomePath", "ProfilePath", "ProjectsPath", "ProjectsAddPath", "ProjectsIssuesPath"}},
      {"/@ann/projects-draft/d1/edit", {"HomePath", "ProfilePath", "ProjectsDraftOverviewPath", "ProjectsDraftEditPath"}},
      {"/@ann/slices/s1/items/" + kUuidText,
       {"HomePath", "ProfilePath", "SlicesPath", "SliceItemsPath", "SliceItemDetailsPath"}},
      {"/@ann/slices/s1/items/" + kUuidText + "/extra",
       {"HomePath", "ProfilePath", "SlicesPath", "SliceItemsPath", "SliceItemDetailsPath"}},
      {"/@ann/slices/s1/items/nope", {"HomePath", "ProfilePath", "SlicesPath", "SliceItemsPath", "UnknownPath"}},
      {"/@ann/help-center/topic/c1", {"HomePath", "ProfilePath", "HelpCenterTopicPath"}},
      {"/@ann/help-center/topic", {"HomePath", "ProfilePath"}},
      {"/@ann/nothing-here", {"HomePath", "ProfilePath"}},
      {"/@jx@x", {"HomePath", "UnknownPath"}},
      {"/@uid-" + kUuidText + "/members", {"HomePath", "ProfilePath"}},
      {"/@ann/wallet", {"HomePath", "ProfilePath"}},
      {"/@me/settings", {"HomePath", "ProfilePath"}},
      {"/@ann/settings", {"HomePath", "OrgSettingsPath"}},
      {"/analytics/unheard", {"HomePath", "UnknownPath"}},
  };
  const auto options = signedIn();
  for (const auto& [address, expected] : cases) {
    EXPECT_EQ(classes(getRouteStack(address, options)), expected) << address;
  }
}

TEST(RouteStackTest, StaffAndSignedInPlacesNeedTheirUser) {
  EXPECT_EQ(getRouteStack("/@ann/wallet", signedIn(true)).back()->className(), "CoworkerWalletPath");
  EXPECT_EQ(getRouteStack("/analytics/unheard", signedIn(true)).back()->className(), "AnalyticsDashboardPath");
  EXPECT_EQ(getRouteStack("/sessions", {}).back()->className(), "UnknownPath");
  EXPECT_EQ(getRouteStack("/widgetbook?id=x", signedIn()).back()->className(), "UnknownPath");
  RouteStackOptions production = signedIn();
  production.environment = Environment::production;
  EXPECT_EQ(getRouteStack("/page_frame_scrollable", production).back()->className(), "UnknownPath");
  EXPECT_EQ(getRouteStack("/page_frame_scrollable", signedIn()).back()->className(), "ScrollablePageFrameDemoPath");
}

TEST(RouteStackTest, ProfileOrOrganizationDecision) {
  RouteStackOptions nobody;
  EXPECT_EQ(getRouteStack("/@acme", nobody).back()->className(), "ProfilePath");
  EXPECT_EQ(getRouteStack("/@acme/members", nobody).back()->className(), "OrganizationMembersPath");
  EXPECT_EQ(last<ProfilePath>(getRouteStack("/@", nobody)).profileName(), "");
  // The handle the caller last saw counts as the signed-in user too.
  RouteStackOptions renamed = signedIn();
  renamed.currentUserHandle = "newname";
  EXPECT_EQ(getRouteStack("/@newname/settings", renamed).back()->className(), "ProfilePath");
  // A known organization that is also the user's handle stays the user's profile.
  RouteStackOptions both = signedIn();
  both.knownOrganizationSlugs = std::vector<std::string>{"me"};
  EXPECT_EQ(getRouteStack("/@me", both).back()->className(), "ProfilePath");
  EXPECT_EQ(getRouteStack("/@me/settings", both).back()->className(), "OrgSettingsPath");
}

TEST(RouteStackTest, QueryValuesAreReadFailSafe) {
  const auto options = signedIn(true);
  const auto& replay = last<AnalyticsSessionReplayPath>(
      getRouteStack("/analytics/sessions?user=abc&date=2024-01-01", options));
  EXPECT_FALSE(replay.user().has_value());
  EXPECT_EQ(replay.date(), "2024-01-01");

  const auto& item = last<DatasetItemDetailsPath>(getRouteStack(
      "/@ann/datasets/cars/items/i1?splitterMode=diagonal&viewport=1:2:x:4&page=2x&videoFrame=9"
      "&work_unit_uid=nope&imageSequence=%7Bbad&annotationUids=a,,b&show_sensor=cam",
      options));
  EXPECT_FALSE(item.query().splitterMode);
  EXPECT_FALSE(item.query().viewport);
  EXPECT_FALSE(item.query().page);
  EXPECT_FALSE(item.query().workUnitUid);
  EXPECT_FALSE(item.query().imageSequence);
  EXPECT_EQ(item.query().videoFrame, 9);
  EXPECT_EQ(item.query().annotationUids, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(item.query().showSensor, "cam");

  const auto& add = last<ProjectsAddPath>(getRouteStack("/@ann/projects/add?pl=%5B1%5D&owner=organization", options));
  EXPECT_FALSE(add.productionLine());
  EXPECT_TRUE(add.isOrganizationScoped());

  const auto& slice = last<SliceOverviewPath>(getRouteStack("/@ann/slices/s1?projectId=nope", options));
  EXPECT_FALSE(slice.projectId());
  const auto& sliceWithProject = last<SliceOverviewPath>(
      getRouteStack("/@ann/slices/s1?projectId=" + std::string("3F2B8C1E9A4D4E6F8B2A1C0D9E8F7A6B"), options));
  EXPECT_EQ(sliceWithProject.projectId(), kUuidText);
}

TEST(RouteStackTest, SettingsSections) {
  const auto section = [](const std::string& address) {
    return last<SettingsPath>(getRouteStack(address, {})).section();
  };
  using common::PersonalSettingsMenuId;
  EXPECT_EQ(section("/settings"), PersonalSettingsMenuId::profile);
  EXPECT_EQ(section("/settings?section=password-security"), PersonalSettingsMenuId::security);
  EXPECT_EQ(section("/settings?section=security"), PersonalSettingsMenuId::keys);
  EXPECT_EQ(section("/settings/security"), PersonalSettingsMenuId::security);
  EXPECT_EQ(section("/settings/storage"), PersonalSettingsMenuId::storage);
  EXPECT_EQ(section("/settings/billing"), PersonalSettingsMenuId::profile);

  const auto org = [](const std::string& address) {
    return last<OrgSettingsPath>(getRouteStack(address, {})).section();
  };
  using common::OrgSettingsMenuId;
  EXPECT_EQ(org("/organizations/acme/settings?tab=invitations"), OrgSettingsMenuId::invitations);
  EXPECT_EQ(org("/organizations/acme/settings/members?tab=invitations"), OrgSettingsMenuId::members);
  EXPECT_EQ(org("/organizations/acme/settings?tab=other"), OrgSettingsMenuId::general);
  EXPECT_EQ(org("/organizations/acme/settings?section=account"), OrgSettingsMenuId::general);
  EXPECT_EQ(org("/organizations/acme/settings/roles"), OrgSettingsMenuId::general);
  EXPECT_EQ(org("/@acme/settings/storage"), OrgSettingsMenuId::storage);
}

TEST(RouteStackTest, HostileAddressesEndAsUnknown) {
  const std::vector<std::string> addresses = {
      "///", "//", "?x=1", "%zz", "/%zz", "/@%zz/%", "javascript:alert(1)", "//evil.com",
      "//evil.com/login", "\\evil", "http://[::1/x", "http://host:port/x", std::string("/\0x", 3),
      "/\x01\x7f", "/\xff\xfe", std::string(100000, '/'), "/" + std::string(100000, 'a'),
      "/login?redirect=%", "#frag", "/@",
  };
  for (const auto& address : addresses) {
    std::vector<RoutePathPtr> stack;
    ASSERT_NO_THROW(stack = getRouteStack(address, signedIn(true))) << address;
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.front()->className(), "HomePath");
    for (const auto& route : stack) ASSERT_NO_THROW((void)route->fullUrl());
  }
  EXPECT_EQ(last<UnknownPath>(getRouteStack("//evil.com", {})).from(), "//evil.com");
  EXPECT_EQ(last<UnknownPath>(getRouteStack("http://host:port/x", {})).from(), "http://host:port/x");
  EXPECT_EQ(last<UnknownPath>(getRouteStack("?x=1", {})).from(), "?x=1");
  // A stray "%" stays a literal character of the name.
  EXPECT_EQ(last<ProfilePath>(getRouteStack("/@50%zz", {})).profileName(), "50%zz");
}

TEST(RouteStackTest, TextureScaleFromTheAddressIsRemembered) {
  resetCameraTextureScaleOverrideForTesting();
  getRouteStack("/@ann/datasets/cars/sequences/s1?texture_scale=nope", {});
  EXPECT_FALSE(cameraTextureScaleOverride().setByAddress);
  getRouteStack("/@ann/datasets/cars/sequences/s1?texture_scale=0.5", {});
  EXPECT_TRUE(cameraTextureScaleOverride().setByAddress);
  EXPECT_EQ(cameraTextureScaleOverride().scale, 0.5);
  resetCameraTextureScaleOverrideForTesting();
}

TEST(PublicPathTest, OnlyTheNamedClassesArePublic) {
  const ProfilePath ann("ann");
  EXPECT_FALSE(checkIsPublicPath(DatasetsPublicPath()));
  EXPECT_FALSE(checkIsPublicPath(DatasetSplatEpisodeDetailPath(ann, "c", "e")));
  EXPECT_FALSE(checkIsPublicPath(UnknownPath("/x")));
  EXPECT_FALSE(checkIsPublicPath(SettingsPath(common::PersonalSettingsMenuId::profile)));
  EXPECT_FALSE(checkIsPublicPath(ArticlePath("a")));
  EXPECT_TRUE(checkIsPublicPath(DatasetSplatEpisodesPath(ann, "c")));
  EXPECT_TRUE(checkIsPublicPath(DatasetItemDetailsPath(ann, "c", "i")));
  EXPECT_TRUE(checkIsPublicPath(CoworkerPath()));
  EXPECT_TRUE(checkIsPublicPath(SessionsHomePath()));
  EXPECT_TRUE(checkIsPublicPath(OlfViewerPath()));
}

TEST(LoginPathTest, ShownOrAskedFor) {
  const LoginPath login;
  const CoworkerPath coworker;
  const HomePath home;
  EXPECT_TRUE(isLoginPath(&login, std::nullopt));
  EXPECT_TRUE(isLoginPath(&coworker, std::nullopt));
  EXPECT_FALSE(isLoginPath(&home, std::nullopt));
  EXPECT_TRUE(isLoginPath(nullptr, "/login?redirect=%2F"));
  EXPECT_TRUE(isLoginPath(nullptr, "/loginx"));
  EXPECT_TRUE(isLoginPath(nullptr, "/coworker/"));
  EXPECT_FALSE(isLoginPath(nullptr, "/coworker/collection"));
  EXPECT_FALSE(isLoginPath(&home, ""));
}

TEST(QueryReadersTest, VideoPositions) {
  using std::chrono::microseconds;
  EXPECT_EQ(parseVideoTimestampParam("1:02.5"), microseconds(62'500'000));
  EXPECT_EQ(parseVideoTimestampParam("0:07"), microseconds(7'000'000));
  EXPECT_EQ(parseVideoTimestampParam("1:02.123456"), microseconds(62'123'000));
  EXPECT_FALSE(parseVideoTimestampParam("75"));
  EXPECT_FALSE(parseVideoTimestampParam("1:2:3"));
  EXPECT_FALSE(parseVideoTimestampParam("a:10"));
  EXPECT_FALSE(parseVideoTimestampParam("1:"));
  EXPECT_FALSE(parseVideoTimestampParam("999999999999999999:00"));
}

TEST(QueryReadersTest, UuidsAndOwnerScope) {
  EXPECT_FALSE(tryParseUuidParam(std::string()));
  EXPECT_FALSE(tryParseUuidParam(std::nullopt));
  EXPECT_FALSE(tryParseUuidParam(std::string("not-a-uuid")));
  EXPECT_EQ(tryParseUuidParam("{" + kUuidText + "}")->toString(), kUuidText);
  EXPECT_EQ(tryParseUuidParam("urn:uuid:" + kUuidText)->toString(), kUuidText);
  EXPECT_TRUE(isOrganizationScopedProjectQuery(QueryParameters{{"owner", "organization"}}));
  EXPECT_FALSE(isPersonalScopedProjectQuery(QueryParameters{{"owner", "organization"}}));
  EXPECT_TRUE(isPersonalScopedProjectQuery(QueryParameters{{"owner", "personal"}}));
  EXPECT_FALSE(isOrganizationScopedProjectQuery(QueryParameters{}));
}

TEST(QueryReadersTest, DefaultPageOfADataset) {
  EXPECT_EQ(canonicalDatasetContentPath({"cars", "mcap", true}, "ann")->className(), "DatasetMcapEpisodesPath");
  EXPECT_EQ(canonicalDatasetContentPath({"cars", "splat", false}, "ann")->className(), "DatasetSplatEpisodesPath");
  EXPECT_EQ(canonicalDatasetContentPath({"cars", "image", true}, "ann")->className(), "DatasetSequencesPath");
  EXPECT_EQ(canonicalDatasetContentPath({"cars", "image", std::nullopt}, "ann")->fullUrl(), "/@ann/datasets/cars/items");
}

TEST(LegacyAddressTest, OnlyGsplatIsRewritten) {
  EXPECT_EQ(canonicalizeLegacyUrl("/gsplat"), "/splat");
  EXPECT_EQ(canonicalizeLegacyUrl("/gsplats/"), "/splat");
  EXPECT_EQ(canonicalizeLegacyUrl("/gsplat?x=1#f"), "/splat?x=1#f");
  EXPECT_EQ(canonicalizeLegacyUrl("/gsplat/a"), "/gsplat/a");
  EXPECT_EQ(canonicalizeLegacyUrl("/a/gsplat"), "/a/gsplat");
  EXPECT_EQ(canonicalizeLegacyUrl("http://[::1/gsplat"), "http://[::1/gsplat");
}

}  // namespace
}  // namespace varnook::routing

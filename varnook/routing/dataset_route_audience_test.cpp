#include <gtest/gtest.h>

#include <QPushButton>

#include "ostrel_api/client/work_context.h"
#include "platform/providers/registry.h"
#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/datasets/dataset_repository.h"
#include "varnook/i18n/generated/l10n.h"
#include "varnook/i18n/locale.h"
#include "varnook/organizations/organizations_list/organizations_list_cubit.h"
#include "varnook/organizations/repository/organization_repository.h"
#include "varnook/routing/app_container/app_container.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/dataset_route_audience.h"
#include "varnook/routing/dataset_workspace_handoff.h"
#include "varnook/routing/delegates/platform_history.h"
#include "varnook/routing/routes_config.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook::routing {
namespace {

using platform::testing::FakeResponse;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;

constexpr const char* kWorkspace = "/api/v1/datasets/acme/cars/";
constexpr const char* kPublic = "/api/v1/datasets/public/acme/cars/";

FakeResponse held(FakeResponse response, const std::string& gate) {
  response.holdUntil = gate;
  return response;
}

std::string datasetJson(const std::string& slug, const std::string& type) {
  return R"({"name":"Cars","slug":")" + slug + R"(","owner_name":"acme","data_type":")" + type + R"("})";
}

// The whole shell over the real sign-in services: the container, its page stack and the
// dataset pages, talking to the loopback server.
class DatasetRouteAudienceTest : public varnook::testing::AuthFixture {
 protected:
  void SetUp() override {
    AuthFixture::SetUp();
    i18n::S::load(i18n::Locale("en"));
    PlatformHistory::instance().reset();
    ostrel_api::CoworkerWorkPolicy::instance()->clearIdentity();
    server.on("GET", "/api/v1/organizations/", FakeResponse::json(200, R"({"count":0,"results":[]})"));
    server.on("GET", "/api/v1/organizations/slugs/", FakeResponse::json(200, R"(["acme"])"));
  }
  void TearDown() override {
    container.reset();
    if (registry) registry->dispose();
    pumpEvents(0);
    AuthFixture::TearDown();
  }

  // `type` is the signed-in user's type, or empty for a visitor.
  void start(const std::string& type) {
    if (type.empty()) {
      server.on("GET", "/api/v1/users/me/", FakeResponse::json(401, R"({"detail":"no"})"));
    } else {
      server.on("GET", "/api/v1/users/me/",
                FakeResponse::json(200, R"({"uid":"11111111-2222-3333-4444-555555555555","type":")" + type +
                                            R"(","in_waitlist":false,"handle":"ann"})"));
    }
    registry = platform::Registry::createRoot();
    registry->provide<ostrel_api::Swagger>(std::make_shared<ostrel_api::Swagger>(swagger));
    registry->provide<CurrentUserRepository>(users);
    registry->provide<AuthenticationRepository>(auth);
    auto authBloc = std::make_shared<AuthenticationBloc>(auth, users);
    registry->provide<AuthenticationBloc>(authBloc, [](AuthenticationBloc& b) { b.close(); });
    registry->provide<CurrentUserBloc>(std::make_shared<CurrentUserBloc>(users),
                                       [](CurrentUserBloc& b) { b.close(); });
    auto orgs = std::make_shared<OrganizationsListCubit>(auth, users, std::make_shared<OrganizationRepository>(swagger));
    registry->provide<OrganizationsListCubit>(orgs, [](OrganizationsListCubit& c) { c.close(); });
    registry->provide<CurrentRouteBloc>(std::make_shared<CurrentRouteBloc>(authBloc, orgs, users),
                                        [](CurrentRouteBloc& b) { b.close(); });
    registry->provide<datasets::DatasetRepository>(std::make_shared<datasets::DatasetRepository>(swagger));
    registry->provide<datasets::PublicDatasetViewerRepository>(
        std::make_shared<datasets::PublicDatasetViewerRepository>(swagger));
    authBloc->add(AuthenticationCheckRequested{});
    ASSERT_TRUE(waitUntil([&] { return !std::holds_alternative<AuthenticationUnknown>(authBloc->state()); }));
    container = std::make_unique<AppContainer>(registry);
    settle();
  }

  void go(const std::string& address) {
    registry->read<CurrentRouteBloc>()->add(CurrentRouteNewRouteRequested{address});
    settle();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents(10);
  }
  // Whether the page or view of that name is on screen now.
  bool shows(const char* name) const {
    for (auto* widget : container->findChildren<QWidget*>(name)) {
      if (widget->isVisibleTo(container.get())) return true;
    }
    return false;
  }
  bool waitFor(const char* name) {
    const bool found = waitUntil([&] { return shows(name); });
    settle();
    return found;
  }
  std::vector<platform::testing::RecordedRequest> requestsTo(const std::string& path) const {
    std::vector<platform::testing::RecordedRequest> out;
    for (auto& request : server.requests()) {
      if (request.path == path) out.push_back(request);
    }
    return out;
  }

  std::shared_ptr<platform::Registry> registry;
  std::unique_ptr<AppContainer> container;
};

TEST_F(DatasetRouteAudienceTest, MembersResolveTheDatasetOnceWithTheirCredentials) {
  server.on("GET", kWorkspace, FakeResponse::json(200, datasetJson("cars", "image")));
  start("customer");
  container->show();
  go("/@acme/datasets/cars/items");
  ASSERT_TRUE(waitFor("DatasetItemsPage"));
  EXPECT_FALSE(shows("PublicDatasetViewerPage"));
  const auto asked = requestsTo(kWorkspace);
  ASSERT_EQ(asked.size(), 1u);
  // Through the signed-in client (it adds the app version).
  EXPECT_NE(asked[0].rawQuery.find("_v="), std::string::npos);
  EXPECT_TRUE(requestsTo(kPublic).empty());
}

TEST_F(DatasetRouteAudienceTest, PublicPreviewsAreReadWithoutCredentials) {
  const struct {
    const char* user;
    int workspaceStatus;
  } cases[] = {
      {"", 0},            // a visitor asks only for the public dataset
      {"customer", 403},  // a customer the workspace refuses falls back to the preview
      {"customer", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user) + " " + std::to_string(c.workspaceStatus));
    server.clearRequests();
    server.on("GET", kWorkspace, FakeResponse::json(c.workspaceStatus ? c.workspaceStatus : 500, "{}"));
    server.on("GET", kPublic, FakeResponse::json(200, datasetJson("cars", "image")));
    start(c.user);
    container->show();
    go("/@acme/datasets/cars/items");
    ASSERT_TRUE(waitFor("PublicDatasetViewerPage"));
    EXPECT_FALSE(shows("DatasetItemsPage"));
    EXPECT_EQ(requestsTo(kWorkspace).size(), c.workspaceStatus ? 1u : 0u);
    const auto asked = requestsTo(kPublic);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].header("Authorization").has_value());
    EXPECT_EQ(asked[0].rawQuery.find("_v="), std::string::npos);
    container.reset();
    registry->dispose();
    settle();
  }
}

TEST_F(DatasetRouteAudienceTest, RefusalsAreFinalOtherFailuresOfferARetry) {
  const struct {
    const char* user;
    const char* path;
    int status;
    bool terminal;
  } cases[] = {
      {"customer", kWorkspace, 401, true}, {"", kPublic, 404, true}, {"", kPublic, 403, true},
      {"customer", kWorkspace, 500, false}, {"", kPublic, 502, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status));
    server.clearRequests();
    server.on("GET", kWorkspace, FakeResponse::json(200, datasetJson("cars", "image")));
    server.on("GET", kPublic, FakeResponse::json(200, datasetJson("cars", "image")));
    server.on("GET", c.path, FakeResponse::json(c.status, "{}"));
    start(c.user);
    container->show();
    go("/@acme/datasets/cars");
    if (c.terminal) {
      ASSERT_TRUE(waitFor("jx-universal-not-found"));
      EXPECT_FALSE(shows("jx-retryable-error-retry-button"));
    } else {
      ASSERT_TRUE(waitFor("jx-retryable-error-retry-button"));
      server.on("GET", c.path, FakeResponse::json(200, datasetJson("cars", "image")));
      container->findChild<QPushButton*>("jx-retryable-error-retry-button")->click();
      ASSERT_TRUE(waitFor(*c.user ? "DatasetOverviewPageContent" : "PublicDatasetViewerPage"));
    }
    EXPECT_EQ(requestsTo(c.path).size(), c.terminal ? 1u : 2u);
    container.reset();
    registry->dispose();
    settle();
  }
}

TEST_F(DatasetRouteAudienceTest, TheNextItemOfTheSameDatasetStartsResolved) {
  server.on("GET", kWorkspace, FakeResponse::json(200, datasetJson("cars", "image")));
  server.on("GET", "/api/v1/datasets/acme/bikes/", FakeResponse::json(200, datasetJson("bikes", "image")));
  start("customer");
  container->show();
  go("/@acme/datasets/cars/items/i1");
  ASSERT_TRUE(waitFor("DatasetItemDetailPage"));
  ASSERT_EQ(requestsTo(kWorkspace).size(), 1u);

  go("/@acme/datasets/cars/items/i2");
  // Shown at once, without the loading view and without asking again.
  EXPECT_TRUE(shows("DatasetItemDetailPage"));
  EXPECT_FALSE(shows("jx-dataset-route-loading"));
  EXPECT_EQ(requestsTo(kWorkspace).size(), 1u);

  // Another dataset's item resolves by itself.
  go("/@acme/datasets/bikes/items/i3");
  ASSERT_TRUE(waitFor("DatasetItemDetailPage"));
  EXPECT_EQ(requestsTo("/api/v1/datasets/acme/bikes/").size(), 1u);

  // Through the list page nothing is handed over.
  go("/@acme/datasets/bikes/items");
  ASSERT_TRUE(waitFor("DatasetItemsPage"));
  go("/@acme/datasets/bikes/items/i4");
  ASSERT_TRUE(waitFor("DatasetItemDetailPage"));
  EXPECT_EQ(requestsTo("/api/v1/datasets/acme/bikes/").size(), 3u);
}

TEST_F(DatasetRouteAudienceTest, SigningOutDropsTheMembersAnswerAndResolvesAsAVisitor) {
  server.on("GET", kWorkspace, held(FakeResponse::json(200, datasetJson("cars", "image")), "late"));
  server.on("GET", kPublic, FakeResponse::json(200, datasetJson("cars", "image")));
  start("customer");
  container->show();
  go("/@acme/datasets/cars/items");
  ASSERT_TRUE(waitUntil([&] { return requestsTo(kWorkspace).size() == 1; }));
  platform::testing::run(auth->logOut());
  settle();
  server.release("late");
  pumpEvents(50);
  // The sign-out leads to the login page; coming back, the address resolves for a visitor.
  go("/@acme/datasets/cars/items");
  ASSERT_TRUE(waitFor("PublicDatasetViewerPage"));
  EXPECT_EQ(requestsTo(kWorkspace).size(), 1u);
  EXPECT_EQ(requestsTo(kPublic).size(), 1u);
  EXPECT_FALSE(shows("DatasetItemsPage"));
}

// The state holder alone: answers that arrive after the viewer changed or after invalidation
// leave no trace.
TEST_F(DatasetRouteAudienceTest, LateAnswersAreDropped) {
  for (const bool invalidate : {false, true}) {
    SCOPED_TRACE(invalidate ? "invalidated" : "viewer changed");
    server.clearRequests();
    server.on("GET", kWorkspace, held(FakeResponse::json(200, datasetJson("cars", "image")), invalidate ? "b" : "a"));
    bool current = true;
    DatasetRouteAudienceCubit::Options options;
    options.repository = std::make_shared<const DatasetRouteAudienceRepository>(
        swagger, std::make_shared<datasets::PublicDatasetViewerRepository>(swagger));
    options.ownerName = "acme";
    options.datasetSlug = "cars";
    options.preferWorkspace = true;
    options.isCurrentIdentity = [&current] { return current; };
    DatasetRouteAudienceCubit cubit(options);
    cubit.load();
    EXPECT_TRUE(cubit.state().inProgress);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() > 0 && server.requests().back().path == kWorkspace; }));
    if (invalidate) {
      cubit.invalidate();
    } else {
      current = false;
    }
    const auto before = server.requestCount();
    server.release(invalidate ? "b" : "a");
    pumpEvents(100);
    EXPECT_FALSE(cubit.state().hasData());
    EXPECT_FALSE(cubit.state().hasError());
    // Nothing loads again for a stale viewer or after invalidation.
    cubit.load();
    pumpEvents(50);
    EXPECT_EQ(server.requestCount(), before);
    cubit.close();
  }
}

}  // namespace
}  // namespace varnook::routing

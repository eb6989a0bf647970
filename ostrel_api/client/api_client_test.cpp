// The interceptor chain end to end against the loopback server: credential, sign-out request,
// "_v", work-unit and line headers, the minimum-version check and session invalidation.
#include <gtest/gtest.h>

#include "ostrel_api/client/api_client.h"
#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_api/client/testing/client_test_env.h"

namespace ostrel_api {
namespace {

using platform::testing::FakeResponse;
using testing::ClientTest;

const char* kTimeSync = R"({"server_unix_ms": 1714550000000, "iso_time": "2024-05-01T08:00:00Z"})";

class ApiClientTest : public ClientTest {
 protected:
  void SetUp() override { server.on("GET", "/api/v1/time-sync/", FakeResponse::json(200, kTimeSync)); }
};

TEST_F(ApiClientTest, UserTokenGoesInAuthorizationAndVersionComesFirst) {
  tokens->token = UserTokenOstrelAuthToken{"tok-1"};
  const auto response = run(makeClient().timeSyncGet());
  ASSERT_TRUE(response.body);
  EXPECT_EQ(response.body->server_unix_ms, 1714550000000);
  const auto request = lastRequest();
  EXPECT_EQ(request.requestLine, "GET /api/v1/time-sync/?_v=9.8.7 HTTP/1.1");
  EXPECT_EQ(request.header("Authorization"), "Bearer tok-1");
  EXPECT_FALSE(request.header("X-Ostrel-API-key"));
}

TEST_F(ApiClientTest, ApiKeyOrNoCredential) {
  tokens->token = ApiKeyOstrelAuthToken{"key-9"};
  run(makeClient().timeSyncGet());
  EXPECT_EQ(lastRequest().header("X-Ostrel-API-key"), "key-9");
  EXPECT_FALSE(lastRequest().header("Authorization"));

  tokens->token.reset();
  run(makeClient().timeSyncGet());
  EXPECT_FALSE(lastRequest().header("X-Ostrel-API-key"));
  EXPECT_FALSE(lastRequest().header("Authorization"));
}

TEST_F(ApiClientTest, CallerQueryFollowsVersionInOrder) {
  server.on("GET", "/api/v1/users/u%201/payouts/", FakeResponse::json(200, R"({"results": []})"));
  UsersUidPayoutsGetQuery query;
  query.cursor = "c/1 &x";
  const auto response = run(makeClient().usersUidPayoutsGet("u 1", query));
  EXPECT_EQ(response.statusCode(), 200);
  EXPECT_EQ(lastRequest().rawQuery, "_v=9.8.7&cursor=c%2F1%20%26x&include_pending=false");

  // A "_v" of the caller's own keeps the first place and wins.
  server.on("GET", "/api/v1/time-sync/", FakeResponse::json(200, kTimeSync));
  ApiCall call;
  call.path = {{"/time-sync/", false}};
  call.query = {{"a", "1"}, {"_v", "own"}};
  run(makeClient().send<Json>(call));
  EXPECT_EQ(lastRequest().rawQuery, "_v=own&a=1");
}

TEST_F(ApiClientTest, SignOutRequestCarriesNoCredential) {
  tokens->token = UserTokenOstrelAuthToken{"tok-1"};
  server.on("POST", "/api/v1/users/logout/", FakeResponse::json(200, "{}"));
  server.on("GET", "/api/v1/users/logout/", FakeResponse::json(200, "{}"));
  const Swagger swagger = makeClient();
  ApiCall call;
  call.method = "POST";
  call.path = {{"/users/logout/", false}};
  call.headers.add("authorization", "Bearer caller");
  call.headers.add("x-ostrel-api-KEY", "caller-key");
  run(swagger.send<Json>(call));
  EXPECT_FALSE(lastRequest().header("Authorization"));
  EXPECT_FALSE(lastRequest().header("X-Ostrel-API-key"));
  EXPECT_EQ(lastRequest().rawQuery, "_v=9.8.7");

  call.method = "GET";
  call.headers = {};
  run(swagger.send<Json>(call));
  EXPECT_EQ(lastRequest().header("Authorization"), "Bearer tok-1");
}

TEST(ApiLogoutRequest, ComparesSchemeHostPortUserAndPath) {
  const QUrl logout("https://api.example.com/api/v1/users/logout/");
  EXPECT_TRUE(isApiLogoutRequest(logout, "POST", QUrl("https://api.example.com/api/v1/users/logout/?_v=1#f")));
  EXPECT_TRUE(isApiLogoutRequest(logout, "POST", QUrl("https://api.example.com:443/api/v1/users/logout/")));
  EXPECT_FALSE(isApiLogoutRequest(logout, "GET", QUrl("https://api.example.com/api/v1/users/logout/")));
  EXPECT_FALSE(isApiLogoutRequest(logout, "post", QUrl("https://api.example.com/api/v1/users/logout/")));
  EXPECT_FALSE(isApiLogoutRequest(logout, "POST", QUrl("https://other.example.com/api/v1/users/logout/")));
  EXPECT_FALSE(isApiLogoutRequest(logout, "POST", QUrl("https://api.example.com:8443/api/v1/users/logout/")));
  EXPECT_FALSE(isApiLogoutRequest(logout, "POST", QUrl("https://u@api.example.com/api/v1/users/logout/")));
  EXPECT_FALSE(isApiLogoutRequest(logout, "POST", QUrl("https://api.example.com/api/v1/users/logout")));
}

TEST(SessionCodes, BodyChecks) {
  EXPECT_TRUE(responseBodyCarriesSessionInvalidatedCode(R"({"code":"session_invalidated"})"));
  EXPECT_FALSE(responseBodyCarriesSessionInvalidatedCode(""));
  EXPECT_FALSE(responseBodyCarriesSessionInvalidatedCode("not json"));
  EXPECT_FALSE(responseBodyCarriesSessionInvalidatedCode(R"(["session_invalidated"])"));
  EXPECT_FALSE(responseBodyCarriesSessionInvalidatedCode(R"({"code":"other"})"));
  EXPECT_FALSE(responseBodyCarriesSessionInvalidatedCode(R"({"detail":"session_invalidated"})"));
  EXPECT_TRUE(responseBodyCarriesMfaRequiredCode(R"({"code":"mfa_required","x":1})"));
  EXPECT_FALSE(responseBodyCarriesMfaRequiredCode(""));
  EXPECT_FALSE(responseBodyCarriesMfaRequiredCode(R"({"code":1})"));
}

TEST_F(ApiClientTest, AnonymousServiceSendsNoVersionAndNoCredential) {
  tokens->token = UserTokenOstrelAuthToken{"tok-1"};
  makeClient();  // the signed-in client exists beside it
  const Swagger plain = Swagger::create({nullptr, nullptr, QUrl(QString::fromStdString(apiUrl()))});
  const auto response = run(plain.timeSyncGet());
  EXPECT_TRUE(response.body);
  EXPECT_EQ(lastRequest().requestLine, "GET /api/v1/time-sync/ HTTP/1.1");
  EXPECT_FALSE(lastRequest().header("Authorization"));
}

struct SessionCase {
  const char* name;
  int status;
  const char* body;
  bool apiKey;
  bool advanceGenerationInFlight;
  bool attemptInProgress;
  bool signsOut;
};

class SessionInvalidationTest : public ClientTest,
                                public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionInvalidationTest, SignsOutOnlyForCurrentUserTokenRequests) {
  const SessionCase& c = GetParam();
  if (c.apiKey) {
    tokens->token = ApiKeyOstrelAuthToken{"k"};
  } else {
    tokens->token = UserTokenOstrelAuthToken{"t"};
  }
  tokens->attempt = c.attemptInProgress;
  auto tokensPtr = tokens;
  server.on("GET", "/api/v1/time-sync/", [c, tokensPtr](const auto&) {
    if (c.advanceGenerationInFlight) ++tokensPtr->generation;
    return FakeResponse::json(c.status, c.body);
  });
  const auto response = run(makeClient().timeSyncGet());
  // The answer still reaches the caller.
  EXPECT_EQ(response.statusCode(), c.status);
  EXPECT_FALSE(response.body);
  EXPECT_EQ(response.error, std::string(c.body));
  EXPECT_EQ(tokens->invalidations, c.signsOut ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionInvalidationTest,
    ::testing::Values(
        SessionCase{"invalidated", 401, R"({"code":"session_invalidated"})", false, false, false, true},
        SessionCase{"mfa", 403, R"({"code":"mfa_required"})", false, false, false, true},
        SessionCase{"apiKey", 401, R"({"code":"session_invalidated"})", true, false, false, false},
        SessionCase{"staleGeneration", 401, R"({"code":"session_invalidated"})", false, true, false, false},
        SessionCase{"duringAttempt", 401, R"({"code":"session_invalidated"})", false, false, true, false},
        SessionCase{"emptyBody", 401, "", false, false, false, false},
        SessionCase{"otherCode403", 403, R"({"code":"forbidden"})", false, false, false, false},
        SessionCase{"mfaOn401", 401, R"({"code":"mfa_required"})", false, false, false, false},
        SessionCase{"invalidatedOn403", 403, R"({"code":"session_invalidated"})", false, false, false, false},
        SessionCase{"notJson", 401, "session_invalidated", false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApiClientTest, WorkUnitHeaderFollowsAnnouncedRoutes) {
  workPolicy->setCurrentWorkUnit("wu-7");
  std::atomic<int> mode{0};
  server.on("GET", "/api/v1/time-sync/", [&mode](const auto&) {
    FakeResponse r = FakeResponse::json(200, kTimeSync);
    if (mode == 1) r.header("X-Ostrel-Coworker-Work-Routes", "enabled");
    if (mode == 2) r.header("x-ostrel-coworker-work-routes", "disabled");
    if (mode == 3) r.header("x-ostrel-coworker-work-routes", "maybe");
    return r;
  });
  const Swagger swagger = makeClient();
  ApiCall call;
  call.path = {{"/time-sync/", false}};
  call.headers.add("x-ostrel-work-unit", "caller-unit");

  run(swagger.send<Json>(call));
  EXPECT_FALSE(lastRequest().header("X-Ostrel-Work-Unit"));  // routing starts off; caller's removed
  mode = 1;
  run(swagger.send<Json>(call));
  EXPECT_FALSE(lastRequest().header("X-Ostrel-Work-Unit"));
  mode = 3;
  run(swagger.send<Json>(call));
  EXPECT_EQ(lastRequest().headerValues("X-Ostrel-Work-Unit"), std::vector<std::string>{"wu-7"});
  mode = 2;
  run(swagger.send<Json>(call));
  EXPECT_EQ(lastRequest().header("X-Ostrel-Work-Unit"), "wu-7");
  run(swagger.send<Json>(call));
  EXPECT_FALSE(lastRequest().header("X-Ostrel-Work-Unit"));
}

TEST(WorkContext, HeadersOnlyForTheApiOrigin) {
  CoworkerWorkPolicy policy;
  policy.setWorkRoutingEnabled(true);
  policy.setCurrentWorkUnit("wu");
  const QUrl api("https://api.example.com/api/v1");
  EXPECT_TRUE(policy.headersFor(QUrl("https://api.example.com/x"), {}, api).contains("X-Ostrel-Work-Unit"));
  EXPECT_FALSE(policy.headersFor(QUrl("https://cdn.example.com/x"), {}, api).contains("X-Ostrel-Work-Unit"));
  EXPECT_FALSE(policy.headersFor(QUrl("http://api.example.com/x"), {}, api).contains("X-Ostrel-Work-Unit"));
  EXPECT_FALSE(policy.headersFor(QUrl("/relative"), {}, api).contains("X-Ostrel-Work-Unit"));

  LineWriteAuthority lines;
  lines.setHeldToken(LineWriteToken{"item", "att", 3, std::nullopt});
  platform::http::Headers own{{"X-Line-Item", "mine"}, {"Accept", "x"}};
  const auto foreign = lines.headersFor(QUrl("https://cdn.example.com/x"), own, api, std::nullopt);
  EXPECT_FALSE(foreign.contains("X-Line-Item"));
  EXPECT_TRUE(foreign.contains("Accept"));
}

TEST(WorkContext, HeldLineTokenSurvivesARestartAndUnreadableEntriesGiveNone) {
  auto store = std::make_shared<platform::MemoryPreferenceStore>();
  LineWriteAuthority first;
  first.restore(store);
  EXPECT_FALSE(first.heldToken());
  first.hold(LineWriteToken{"item", "att", 7, std::nullopt});
  EXPECT_EQ(store->getString(LineWriteAuthority::kPreferenceKey),
            R"({"item_uid":"item","attempt_uid":"att","lease_generation":7,"base_revision":null})");

  LineWriteAuthority second;
  second.restore(store);
  EXPECT_EQ(second.heldToken(), (LineWriteToken{"item", "att", 7, std::nullopt}));
  second.release();
  EXPECT_FALSE(second.heldToken());
  EXPECT_FALSE(store->containsKey(LineWriteAuthority::kPreferenceKey));

  for (const char* stored : {"not json", "[]", R"({"item_uid":"i","attempt_uid":"a"})",
                             R"({"item_uid":"i","attempt_uid":"a","lease_generation":1.5})",
                             R"({"item_uid":1,"attempt_uid":"a","lease_generation":1})",
                             R"({"item_uid":"i","attempt_uid":"a","lease_generation":18446744073709551615})"}) {
    store->setString(LineWriteAuthority::kPreferenceKey, stored);
    LineWriteAuthority reader;
    reader.restore(store);
    EXPECT_FALSE(reader.heldToken()) << stored;
    EXPECT_EQ(store->getString(LineWriteAuthority::kPreferenceKey), stored);
  }
  store->setInt(LineWriteAuthority::kPreferenceKey, 3);
  LineWriteAuthority wrongType;
  wrongType.restore(store);
  EXPECT_FALSE(wrongType.heldToken());

  store->setString(LineWriteAuthority::kPreferenceKey,
                   R"({"item_uid":"i","attempt_uid":"a","lease_generation":2,"base_revision":"r"})");
  LineWriteAuthority withRevision;
  withRevision.restore(store);
  EXPECT_EQ(withRevision.heldToken(), (LineWriteToken{"i", "a", 2, "r"}));
}

TEST(WorkContext, IdentityRetiresAssignmentsAndRememberedWorkMatchesOnWorkQueryValues) {
  CoworkerWorkPolicy policy;
  int routesTold = 0, identityTold = 0;
  policy.addWorkRoutesListener([&] { ++routesTold; });
  const int identityListener = policy.addIdentityListener([&] { ++identityTold; });
  policy.bindUser("u1");
  policy.bindUser("u1");
  EXPECT_EQ(policy.assignmentGeneration(), 1);
  EXPECT_EQ(identityTold, 1);
  EXPECT_TRUE(policy.hasIdentity());

  policy.rememberResolvedWork("wu", "/@o/datasets/d/items/1?work_unit_uid=wu&task_uid=7&page_mode=a&project_id=p");
  EXPECT_EQ(policy.resolvedWorkFor("/@o/datasets/d/items/1?work_unit_uid=wu&taskUid=7&pageMode=a&frame=3", false), "wu");
  EXPECT_EQ(policy.resolvedWorkFor("/@o/datasets/d/items/1?work_unit_uid=wu&task_uid=7&page_mode=b", false), std::nullopt);
  EXPECT_EQ(policy.resolvedWorkFor("/@o/datasets/d/items/2?work_unit_uid=wu&task_uid=7&page_mode=a", false), std::nullopt);
  EXPECT_EQ(policy.resolvedWorkFor("/@o/datasets/d/items/1?work_unit_uid=wu&task_uid=7&page_mode=a&project_id=q", false), "wu");
  EXPECT_EQ(policy.resolvedWorkFor("/@o/datasets/d/items/1?work_unit_uid=wu&task_uid=7&page_mode=a&project_id=q", true), std::nullopt);
  EXPECT_EQ(policy.resolvedWorkFor("/@o/datasets/d/items/1?work_unit_uid=other", false), std::nullopt);
  EXPECT_EQ(policy.resolvedWorkFor("%%%", false), std::nullopt);

  policy.observeHeaders(platform::http::Headers{{"X-Ostrel-Coworker-Work-Routes", "Enabled"}});
  EXPECT_FALSE(policy.workRoutingEnabled());
  policy.observeHeaders(platform::http::Headers{{"X-OSTREL-COWORKER-WORK-ROUTES", "enabled"}});
  EXPECT_TRUE(policy.workRoutingEnabled());
  EXPECT_TRUE(policy.restricts(true));
  EXPECT_FALSE(policy.restricts(false));
  EXPECT_EQ(routesTold, 1);

  policy.setCurrentWorkUnit("wu");
  policy.clearIdentity();
  EXPECT_FALSE(policy.hasIdentity());
  EXPECT_FALSE(policy.currentWorkUnit());
  EXPECT_FALSE(policy.workRoutingEnabled());
  EXPECT_EQ(policy.assignmentGeneration(), 2);
  EXPECT_EQ(identityTold, 2);
  EXPECT_EQ(routesTold, 2);
  EXPECT_EQ(policy.resolvedWorkFor("/@o/datasets/d/items/1?work_unit_uid=wu&task_uid=7&page_mode=a", false), std::nullopt);

  policy.removeListener(identityListener);
  policy.bindUser("u2");
  EXPECT_EQ(identityTold, 2);
}

TEST_F(ApiClientTest, LineLeaseHeaders) {
  const Swagger swagger = makeClient();
  ApiCall call;
  call.path = {{"/time-sync/", false}};
  call.headers.add("x-line-stale", "1");

  run(swagger.send<Json>(call));
  EXPECT_FALSE(lastRequest().header("X-Line-Item"));
  EXPECT_FALSE(lastRequest().header("x-line-stale"));

  lineAuthority->setHeldToken(LineWriteToken{"item-1", "att-1", 12, "rev-5"});
  run(swagger.send<Json>(call));
  auto request = lastRequest();
  EXPECT_EQ(request.header("X-Line-Item"), "item-1");
  EXPECT_EQ(request.header("X-Line-Attempt"), "att-1");
  EXPECT_EQ(request.header("X-Line-Lease-Generation"), "12");
  EXPECT_EQ(request.header("X-Line-Base-Revision"), "rev-5");
  EXPECT_FALSE(request.header("x-line-stale"));

  // The caller's own attempt header wins while nothing is pinned.
  ApiCall own = call;
  own.headers = {{"X-LINE-ATTEMPT", "mine"}, {"x-line-item", "my-item"}};
  run(swagger.send<Json>(own));
  request = lastRequest();
  EXPECT_EQ(request.headerValues("X-Line-Attempt"), std::vector<std::string>{"mine"});
  EXPECT_EQ(request.header("X-Line-Item"), "my-item");
  EXPECT_FALSE(request.header("X-Line-Lease-Generation"));

  // A pinned lease replaces both the held one and the caller's.
  const Swagger pinned = swagger.withPinnedLease(LineWriteToken{"item-2", "att-2", 13, std::nullopt});
  run(pinned.send<Json>(own));
  request = lastRequest();
  EXPECT_EQ(request.header("X-Line-Item"), "item-2");
  EXPECT_EQ(request.headerValues("X-Line-Attempt"), std::vector<std::string>{"att-2"});
  EXPECT_EQ(request.header("X-Line-Lease-Generation"), "13");
  EXPECT_FALSE(request.header("X-Line-Base-Revision"));
}

TEST_F(ApiClientTest, MinimumVersionHeadersAnnounceUpgrade) {
  std::vector<bool> announced;
  auto subscription = versionMonitor->stream().listen([&](bool v) { announced.push_back(v); });
  std::atomic<int> mode{0};
  server.on("GET", "/api/v1/time-sync/", [&mode](const auto&) {
    FakeResponse r = FakeResponse::json(200, kTimeSync);
    if (mode == 0) r.header("Ostrel-Min-Jx-Build", "39");       // below us: nothing
    if (mode == 1) r.header("ostrel-min-jx-build", "41");       // above us
    if (mode == 2) r.header("ostrel-min-jx-semver", "1.3.9");   // below us
    if (mode == 3) r.header("ostrel-min-jx-semver", "1.10.0");  // above us
    if (mode == 4) r.header("ostrel-min-jx-semver", "1.x.0");   // unreadable
    return r;
  });
  const Swagger swagger = makeClient();
  for (int m = 0; m < 5; ++m) {
    mode = m;
    EXPECT_TRUE(run(swagger.timeSyncGet()).body);
  }
  EXPECT_EQ(announced, (std::vector<bool>{true, true}));
}

TEST(JxVersionMonitor, BuildNumberThenSemver) {
  using M = JxVersionMonitor;
  const M::AppVersion app{"2.1.3", "100"};
  EXPECT_TRUE(M::isBelowMinimum(app, "101", std::nullopt));
  EXPECT_FALSE(M::isBelowMinimum(app, "100", std::nullopt));
  // An unreadable or zero build falls back to the version.
  EXPECT_TRUE(M::isBelowMinimum(app, "abc", "2.2.0"));
  EXPECT_TRUE(M::isBelowMinimum(app, "0", "3.0.0"));
  EXPECT_FALSE(M::isBelowMinimum(app, std::nullopt, "2.1.3"));
  EXPECT_TRUE(M::isBelowMinimum(app, std::nullopt, "2.1.4"));
  EXPECT_FALSE(M::isBelowMinimum(app, std::nullopt, "2.1"));
  EXPECT_FALSE(M::isBelowMinimum(M::AppVersion{"2.1", "100"}, std::nullopt, "9.0.0"));
  EXPECT_TRUE(M::isBelowMinimum(M::AppVersion{"2.1.3.5", "x"}, std::nullopt, "2.2.0.1"));
  EXPECT_FALSE(M::isBelowMinimum(M::AppVersion{"2.1.3+5", "x"}, std::nullopt, "2.2.0"));
}

TEST_F(ApiClientTest, VersionFailureIsRetriedByTheNextRequest) {
  int calls = 0;
  ApiClientConfig config;
  config.apiUrl = apiUrl();
  config.tokenManager = tokens;
  config.workPolicy = workPolicy;
  config.lineAuthority = lineAuthority;
  config.versionMonitor = versionMonitor;
  config.appVersion = [&calls]() -> std::string {
    if (++calls == 1) throw std::runtime_error("package info unavailable");
    return "3.0.0";
  };
  const Swagger swagger = ApiClient::create(config);
  EXPECT_THROW(run(swagger.timeSyncGet()), std::runtime_error);
  run(swagger.timeSyncGet());
  run(swagger.timeSyncGet());
  EXPECT_EQ(lastRequest().rawQuery, "_v=3.0.0");
  EXPECT_EQ(calls, 2);
}

TEST_F(ApiClientTest, PathParametersAreSingleEncodedSegments) {
  server.on("GET", "/api/v1/datasets/a%2Fb%3Fc/%2E%2E%2Fx/", FakeResponse::json(200, R"({"id":1})"));
  const Swagger swagger = makeClient();
  run(swagger.datasetsOwnerNameSlugGet("a/b?c", "../x"));
  EXPECT_EQ(lastRequest().path, "/api/v1/datasets/a%2Fb%3Fc/..%2Fx/");

  for (const char* bad : {"", ".", ".."}) {
    server.clearRequests();
    EXPECT_THROW(run(swagger.datasetsOwnerNameSlugGet("owner", bad)), InvalidPathParameter) << bad;
    EXPECT_EQ(server.requestCount(), 0u);
  }
}

TEST_F(ApiClientTest, TextBodyHoldingJsonGoesOutUnchanged) {
  server.on("POST", "/api/v1/echo/", FakeResponse::json(200, "{}"));
  const Swagger swagger = makeClient();
  struct Case {
    Json body;
    const char* contentType;  // the caller's own, or none
    const char* sent;
  };
  const Case cases[] = {
      {Json(R"({"a": [1, 2]})"), nullptr, R"({"a": [1, 2]})"},  // already JSON: as it is
      {Json("plain"), nullptr, R"("plain")"},                     // not JSON: encoded
      {Json::object({{"a", 1}}), nullptr, R"({"a":1})"},
      {Json("plain"), "text/plain", "plain"},
  };
  for (const Case& c : cases) {
    ApiCall call;
    call.method = "POST";
    call.path = {{"/echo/", false}};
    call.body = c.body;
    if (c.contentType) call.headers.set("Content-Type", c.contentType);
    run(swagger.send<Json>(call));
    const auto request = lastRequest();
    EXPECT_EQ(request.body, c.sent) << c.body.dump();
    EXPECT_EQ(request.header("content-type"), c.contentType ? c.contentType : "application/json");
  }
}

TEST_F(ApiClientTest, TransportFailurePropagates) {
  ApiClientConfig config;
  config.apiUrl = "http://127.0.0.1:" + std::to_string(platform::testing::FakeServer::unusedPort());
  config.tokenManager = tokens;
  config.versionMonitor = versionMonitor;
  config.appVersion = [] { return std::string("1.0.0"); };
  EXPECT_THROW(run(ApiClient::create(config).timeSyncGet()), platform::http::HttpTransportException);
}

TEST(ApiHttpException, FromResponse) {
  ApiResponse<Json> response;
  response.base.status = 429;
  response.base.body = R"({"code":"slow_down"})";
  response.base.headers.add("Retry-After", "12");
  const auto error = ApiHttpException::fromResponse(response);
  EXPECT_EQ(error.statusCode(), 429);
  EXPECT_EQ(error.errorBody(), R"({"code":"slow_down"})");
  EXPECT_EQ(error.retryAfter(), 12);
  // The body stays out of the message so logging the error does not log it.
  EXPECT_EQ(std::string(error.what()).find("slow_down"), std::string::npos);

  response.base.headers = {{"retry-after", "Wed, 21 Oct 2015 07:28:00 GMT"}};
  EXPECT_FALSE(ApiHttpException::fromResponse(response).retryAfter());
  EXPECT_THROW(successBody(response), ApiHttpException);
  response.base.status = 200;
  response.body = Json::object();
  EXPECT_EQ(successBody(response), Json::object());
}

}  // namespace
}  // namespace ostrel_api

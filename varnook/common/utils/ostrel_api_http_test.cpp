#include "varnook/common/utils/ostrel_api_http.h"

#include <gtest/gtest.h>

#include "ostrel_api/client/work_context.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/task_runner.h"

namespace varnook::common {
namespace {

using platform::testing::FakeResponse;
using platform::testing::FakeServer;
using platform::testing::run;

TEST(OstrelApiHttp, SendsEachMethodWithThePolicysHeaders) {
  FakeServer api;
  FakeServer other;
  for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) api.on(method, "/v1/x", FakeResponse::json(201, "{}"));
  other.on("GET", "/blob", FakeResponse::text(200, "b"));
  auto policy = std::make_shared<ostrel_api::CoworkerWorkPolicy>();
  OstrelApiHttp http(api.url("/"), std::make_shared<platform::http::HttpClient>(), policy);
  const platform::http::Headers callerHeaders{{"Authorization", "Bearer t"}, {"x-OSTREL-work-unit", "forged"}};

  // Restriction off: the caller's work-unit header is dropped anyway.
  EXPECT_EQ(run(http.get(api.url("/v1/x"), callerHeaders)).status, 201);
  policy->setWorkRoutingEnabled(true);
  policy->setCurrentWorkUnit("wu-1");
  run(http.post(api.url("/v1/x"), callerHeaders, QByteArray("{}")));
  run(http.put(api.url("/v1/x"), "a", callerHeaders));
  run(http.patch(api.url("/v1/x"), "b", callerHeaders));
  run(http.del(api.url("/v1/x"), callerHeaders));
  run(http.get(other.url("/blob"), callerHeaders));

  const auto requests = api.requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_FALSE(requests[0].header("x-ostrel-work-unit"));
  EXPECT_EQ(requests[0].header("authorization"), "Bearer t");
  const std::vector<std::string> methods{"POST", "PUT", "PATCH", "DELETE"};
  for (std::size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(requests[i].method, methods[i - 1]);
    EXPECT_EQ(requests[i].headerValues("x-ostrel-work-unit"), std::vector<std::string>{"wu-1"});
  }
  EXPECT_EQ(requests[2].body, "a");
  ASSERT_EQ(other.requests().size(), 1u);
  EXPECT_FALSE(other.requests()[0].header("x-ostrel-work-unit")) << "another origin never gets the header";
}

TEST(OstrelApiHttp, PreparedRequestsGetTheirHeadersReplaced) {
  FakeServer api;
  api.on("POST", "/upload", FakeResponse::json(200, R"({"ok":true})"));
  auto policy = std::make_shared<ostrel_api::CoworkerWorkPolicy>();
  policy->setWorkRoutingEnabled(true);
  policy->setCurrentWorkUnit("wu-2");
  OstrelApiHttp http(api.url("/"), std::make_shared<platform::http::HttpClient>(), policy);
  platform::http::Request request;
  request.method = "POST";
  request.url = api.url("/upload");
  request.headers = {{"X-Ostrel-Work-Unit", "forged"}, {"Authorization", "Bearer t"}};
  request.setBody("payload", "text/plain");
  auto stream = run(http.send(std::move(request)));
  EXPECT_EQ(stream.status(), 200);
  EXPECT_EQ(run(stream.readAll()), QByteArray(R"({"ok":true})"));
  ASSERT_EQ(api.requests().size(), 1u);
  EXPECT_EQ(api.requests()[0].headerValues("x-ostrel-work-unit"), std::vector<std::string>{"wu-2"});
  EXPECT_EQ(api.requests()[0].body, "payload");
}

}  // namespace
}  // namespace varnook::common

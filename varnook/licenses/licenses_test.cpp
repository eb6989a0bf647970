#include <gtest/gtest.h>

#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_api/client/testing/client_test_env.h"
#include "ostrel_telemetry/telemetry.h"
#include "varnook/industries/industries_cubit.h"
#include "varnook/licenses/licenses_cubit.h"

namespace varnook {
namespace {

using platform::testing::FakeResponse;
using platform::testing::waitUntil;

constexpr const char* kLicenses = R"({"previous": null, "next": null, "results": [
  {"key": "cc-by-4.0", "name": "CC BY 4.0", "spdx_id": "CC-BY-4.0"}, {"key": "mit", "name": "MIT"}]})";

class ListHoldersTest : public ostrel_api::testing::ClientTest {
 protected:
  void SetUp() override { previousSink_ = ostrel_telemetry::setDebugPrintSink([](std::string_view) {}); }
  void TearDown() override {
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    ClientTest::TearDown();
  }
  ostrel_telemetry::DebugPrintSink previousSink_;
};

TEST_F(ListHoldersTest, LicencesLoadAtOnceAndASecondLoadWhileRunningSendsNothing) {
  auto held = FakeResponse::json(200, kLicenses);
  held.holdUntil = "licences";
  server.on("GET", "/api/v1/licenses/", held);
  LicensesCubit cubit(std::make_shared<LicensesRepository>(makeClient()));
  EXPECT_TRUE(cubit.state().licenses.inProgress);
  platform::testing::run(cubit.loadLicenses());  // returns at once: one is running
  ASSERT_TRUE(waitUntil([&] { return server.waitUntilHeld("licences", std::chrono::milliseconds(0)); }));
  server.release("licences");
  ASSERT_TRUE(waitUntil([&] { return !cubit.state().licenses.inProgress; }));
  EXPECT_EQ(server.requestCount(), 1u);
  ASSERT_TRUE(cubit.state().licenses.data);
  ASSERT_EQ(cubit.state().licenses.data->size(), 2u);
  EXPECT_EQ(cubit.state().licenses.data->at(0).spdx_id, "CC-BY-4.0");

  // A further page is not followed; the first one is shown.
  server.on("GET", "/api/v1/licenses/",
            FakeResponse::json(200, R"({"next": "https://api.example/licenses/?cursor=abc", "results": [{"key": "k", "name": "n"}]})"));
  platform::testing::run(cubit.loadLicenses());
  EXPECT_EQ(cubit.state().licenses.data->size(), 1u);
  EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(ListHoldersTest, LicenceFailuresOfferARetryUnlessTerminal) {
  server.on("GET", "/api/v1/licenses/", FakeResponse::json(404, R"({"detail": "Not found."})"));
  LicensesCubit cubit(std::make_shared<LicensesRepository>(makeClient()));
  ASSERT_TRUE(waitUntil([&] { return cubit.state().licenses.hasError(); }));
  EXPECT_FALSE(cubit.state().licenses.data);
  EXPECT_TRUE(isTerminalFailure(cubit.state().licenses.error));
  cubit.retry();
  platform::testing::pumpEvents(20);
  EXPECT_EQ(server.requestCount(), 1u);

  server.on("GET", "/api/v1/licenses/", FakeResponse::json(500, "{}"));
  platform::testing::run(cubit.loadLicenses());
  EXPECT_FALSE(isTerminalFailure(cubit.state().licenses.error));
  server.on("GET", "/api/v1/licenses/", FakeResponse::json(200, kLicenses));
  cubit.retry();
  ASSERT_TRUE(waitUntil([&] { return cubit.state().licenses.data.has_value(); }));
  EXPECT_FALSE(cubit.state().licenses.hasError());

  server.on("GET", "/api/v1/licenses/", FakeResponse::json(200, ""));  // no body
  platform::testing::run(cubit.loadLicenses());
  EXPECT_TRUE(cubit.state().licenses.hasError());
}

TEST_F(ListHoldersTest, IndustriesLoadIntoTheirResource) {
  server.on("GET", "/api/v1/project-config/industries/",
            FakeResponse::json(200, R"({"results": [{"id": 1, "name": "Robotics"}]})"));
  IndustriesCubit cubit(std::make_shared<IndustriesRepository>(makeClient()));
  ASSERT_TRUE(waitUntil([&] { return cubit.state().industries.data.has_value(); }));
  EXPECT_EQ(cubit.state().industries.data->size(), 1u);

  server.on("GET", "/api/v1/project-config/industries/", FakeResponse::json(503, "{}"));
  platform::testing::run(cubit.loadIndustries());
  EXPECT_FALSE(cubit.state().industries.data);  // a reload does not keep the old list
  try {
    std::rethrow_exception(cubit.state().industries.error);
  } catch (const ostrel_api::ApiHttpException& error) {
    EXPECT_EQ(error.statusCode(), 503);
  }
}

}  // namespace
}  // namespace varnook

#include "varnook/maintenance/maintenance_repository.h"

#include <gtest/gtest.h>

#include "ostrel_api/api_exception.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace varnook {
namespace {

using platform::testing::FakeResponse;

class MaintenanceRepositoryTest : public platform::testing::QtTest {
 protected:
  platform::testing::FakeServer server;
  MaintenanceRepository repository{server.baseUrl() + "/api/v1/"};
};

TEST_F(MaintenanceRepositoryTest, ReadsTheStatusWithoutCredentials) {
  server.on("GET", "/api/v1/maintenance-status/",
            FakeResponse::json(200, R"({"is_active": true, "message": "Upgrade", "estimated_duration_minutes": 45})"));
  const auto status = platform::testing::run(repository.fetchStatus());
  EXPECT_TRUE(status.isActive);
  EXPECT_EQ(status.message, "Upgrade");
  EXPECT_EQ(status.estimatedDurationMinutes, 45);
  const auto request = server.requests().at(0);
  EXPECT_EQ(request.requestLine, "GET /api/v1/maintenance-status/ HTTP/1.1");
  EXPECT_FALSE(request.header("Authorization"));
}

TEST_F(MaintenanceRepositoryTest, FailuresThrow) {
  server.on("GET", "/api/v1/maintenance-status/", FakeResponse::json(503, R"({"is_active": true})"));
  try {
    platform::testing::run(repository.fetchStatus());
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Failed to fetch maintenance status: 503");
  }
  server.on("GET", "/api/v1/maintenance-status/", FakeResponse::json(200, R"([true])"));
  EXPECT_THROW(platform::testing::run(repository.fetchStatus()), ostrel_api::ApiTypeError);
  server.on("GET", "/api/v1/maintenance-status/", FakeResponse::json(200, R"({"is_active": )"));
  EXPECT_THROW(platform::testing::run(repository.fetchStatus()), std::runtime_error);
}

}  // namespace
}  // namespace varnook

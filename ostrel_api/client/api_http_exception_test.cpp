#include "ostrel_api/client/api_http_exception.h"

#include <gtest/gtest.h>

namespace ostrel_api {
namespace {

ApiHttpException error(std::optional<int> status, std::optional<std::string> body,
                       std::optional<std::string> clientCode = std::nullopt, std::optional<int> retryAfter = std::nullopt) {
  return ApiHttpException({status, std::move(body), std::nullopt, std::move(clientCode), retryAfter});
}

TEST(ApiHttpExceptionTest, StorageFreezeNeedsStatus409AndTheTopLevelCode) {
  const std::string frozen = R"({"code":"s3_write_frozen"})";
  EXPECT_TRUE(error(409, frozen).isStorageWriteFrozen());
  EXPECT_FALSE(error(503, frozen).isStorageWriteFrozen());
  EXPECT_FALSE(error(409, R"({"detail":{"code":"s3_write_frozen"}})").isStorageWriteFrozen());
  EXPECT_FALSE(error(409, "not json").isStorageWriteFrozen());
  EXPECT_FALSE(error(409, std::nullopt).isStorageWriteFrozen());
}

TEST(ApiHttpExceptionTest, ServerCodeFallsBackToTheClientCode) {
  struct Case {
    std::optional<std::string> body;
    std::optional<std::string> server;
  };
  for (const Case& c : std::vector<Case>{{R"({"error_code":"quota"})", "quota"},
                                         {R"({"error_code":""})", std::nullopt},
                                         {R"({"error_code":5})", std::nullopt},
                                         {R"([{"error_code":"x"}])", std::nullopt},
                                         {"oops", std::nullopt},
                                         {std::nullopt, std::nullopt}}) {
    const auto e = error(400, c.body, "JX-PRESIGN-NET");
    EXPECT_EQ(e.serverErrorCode(), c.server) << c.body.value_or("none");
    EXPECT_EQ(e.errorCode(), c.server ? c.server : std::optional<std::string>("JX-PRESIGN-NET"));
  }
}

TEST(ApiHttpExceptionTest, RetryAfterEqualityAndText) {
  platform::http::Response response;
  response.status = 429;
  response.headers.add("Retry-After", "120");
  EXPECT_EQ(ApiHttpException::fromHttp(response).retryAfter(), 120);
  response.headers = {};
  response.headers.add("retry-after", "Wed, 21 Oct 2015 07:28:00 GMT");
  EXPECT_EQ(ApiHttpException::fromHttp(response).retryAfter(), std::nullopt);

  EXPECT_EQ(error(500, "x", std::nullopt, 1), error(500, "x", std::nullopt, 99));
  EXPECT_FALSE(error(500, "x") == error(500, "y"));
  EXPECT_EQ(error(std::nullopt, "net down", "JX-FINALIZE-NET").toString(),
            "ApiHttpException:\n\tResponse code: null\n\tError body: net down\n\tExtra message: null\n\tClient error code: "
            "JX-FINALIZE-NET");
}

}  // namespace
}  // namespace ostrel_api

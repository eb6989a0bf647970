#include "varnook/common/utils/error_sanitizer.h"

#include <gtest/gtest.h>

#include "ostrel_api/client/api_http_exception.h"

namespace varnook::common {
namespace {

std::exception_ptr http(int status, std::string body) {
  return std::make_exception_ptr(ostrel_api::ApiHttpException(status, std::move(body), std::nullopt));
}
std::exception_ptr failure(const std::string& text) { return std::make_exception_ptr(std::runtime_error(text)); }

TEST(ErrorSanitizer, HttpAnswers) {
  EXPECT_EQ(ErrorSanitizer::sanitize(std::exception_ptr{}), "An error occurred. Please try again.");
  EXPECT_EQ(ErrorSanitizer::sanitize(http(403, R"({"detail":"Quota exceeded"})")), "Quota exceeded");
  EXPECT_EQ(ErrorSanitizer::sanitize(http(403, R"({"detail":")" + std::string(101, 'q') + "\"}")),
            "You do not have permission to access this resource.");
  EXPECT_EQ(ErrorSanitizer::sanitize(http(404, R"({"detail":"missing s3://my-bucket/key"})")),
            "The requested resource was not found.");
  EXPECT_EQ(ErrorSanitizer::sanitize(http(418, "teapot"), "Fallback."), "Fallback.");
  EXPECT_EQ(ErrorSanitizer::sanitize(http(409, R"({"error_code":"s3_write_frozen"})")),
            "Uploads and saves are paused for a storage migration. Your changes are kept; please retry shortly.");
  EXPECT_EQ(ErrorSanitizer::forUpload(http(0, R"({"error_code":"JX-PRESIGN-NET"})")),
            "[JX-PRESIGN-NET] Failed to upload. Please try again.");
  EXPECT_EQ(ErrorSanitizer::sanitize(http(400, R"({"code":"FE7QW","detail":"x"})")),
            "Personal email addresses can\u2019t be used to create a customer account. If you\u2019re signing up to do "
            "annotation work, please sign up as a coworker instead.");
  EXPECT_EQ(ErrorSanitizer::sanitizeResponse(502, R"({"message": "Try later"})"), "Try later");
  EXPECT_EQ(ErrorSanitizer::sanitizeResponse(500, R"({"message" : "spaced"})"), "A server error occurred. Please try again later.");
}

TEST(ErrorSanitizer, TextsAndStatusesInTexts) {
  const auto e401 = failure("request failed, statusCode: 401");
  EXPECT_TRUE(ErrorSanitizer::isTerminalFailure(e401));
  EXPECT_EQ(ErrorSanitizer::sanitize(e401), "You are not logged in. Please sign in and try again.");
  EXPECT_EQ(ErrorSanitizer::sanitize(failure(R"(status: 401 {"error":"Session ended"})")), "Session ended");

  EXPECT_EQ(ErrorSanitizer::sanitize(failure(std::string(150, 'a'))), std::string(150, 'a'));
  EXPECT_EQ(ErrorSanitizer::forSaving(failure(std::string(151, 'a'))), "Failed to save changes. Please try again.");
  EXPECT_EQ(ErrorSanitizer::sanitize(failure("AccessDenied when calling the PutObject operation")),
            "You do not have permission to access this resource.");
  EXPECT_EQ(ErrorSanitizer::sanitize(failure("redis://cache:6379 timeout")), "The request timed out. Please try again.");
  EXPECT_EQ(ErrorSanitizer::sanitize(failure("mysql://db connection refused")),
            "A network error occurred. Please check your connection.");
  EXPECT_EQ(ErrorSanitizer::forLoading(failure("Password=hunter2")), "Failed to load data. Please try again.");
  EXPECT_TRUE(ErrorSanitizer::isSensitive("Password=hunter2"));
  EXPECT_FALSE(ErrorSanitizer::isSensitive("Bucket: my-bucket"));
  EXPECT_TRUE(ErrorSanitizer::isSensitive("bucket: my-bucket"));
  EXPECT_TRUE(ErrorSanitizer::isSensitive("arn:aws:s3:us-east-1:123456789012:bucket/x"));
  EXPECT_TRUE(ErrorSanitizer::isSensitive("API-KEY: abcdefghijklmnop1234"));
  EXPECT_EQ(ErrorSanitizer::sanitize(std::make_exception_ptr(std::string("plain text"))), "plain text");

  EXPECT_FALSE(ErrorSanitizer::isTerminalFailure(http(500, "")));
  EXPECT_TRUE(ErrorSanitizer::isTerminalFailure(http(404, "")));
  EXPECT_FALSE(ErrorSanitizer::isTerminalFailure(failure("network unreachable")));
  EXPECT_FALSE(ErrorSanitizer::isTerminalFailure(std::make_exception_ptr(std::string("404"))));
  EXPECT_EQ(ErrorSanitizer::statusCodeOf(failure("status 503")), 503);
}

}  // namespace
}  // namespace varnook::common

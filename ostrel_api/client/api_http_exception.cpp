#include "ostrel_api/client/api_http_exception.h"

#include <charconv>

namespace ostrel_api {

ApiHttpException::ApiHttpException(int statusCode, std::string errorBody,
                                   std::optional<int> retryAfter)
    : std::runtime_error("ApiHttpException: status " + std::to_string(statusCode)),
      statusCode_(statusCode),
      errorBody_(std::move(errorBody)),
      retryAfter_(retryAfter) {}

ApiHttpException ApiHttpException::fromHttp(const platform::http::Response& response) {
  std::optional<int> retryAfter;
  // Header lookups ignore case, so one lookup covers both spellings.
  if (const auto value = response.headers.value("retry-after")) {
    const std::string text = value->trimmed().toStdString();
    int seconds = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec == std::errc() && ptr == text.data() + text.size() && !text.empty()) retryAfter = seconds;
  }
  return ApiHttpException(response.status, response.body.toStdString(), retryAfter);
}

}  // namespace ostrel_api

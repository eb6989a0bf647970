#include "ostrel_api/client/api_http_exception.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace ostrel_api {

namespace {

std::string whatOf(const std::optional<int>& code) {
  return "ApiHttpException: status " + (code ? std::to_string(*code) : std::string("none"));
}

// The body as a JSON object, when it is one.
std::optional<nlohmann::json> bodyObject(const std::optional<std::string>& body) {
  if (!body) return std::nullopt;
  nlohmann::json parsed = nlohmann::json::parse(*body, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return std::nullopt;
  return parsed;
}

}  // namespace

ApiHttpException::ApiHttpException(Fields fields) : std::runtime_error(whatOf(fields.responseCode)), f_(std::move(fields)) {}

ApiHttpException::ApiHttpException(int statusCode, std::string errorBody, std::optional<int> retryAfter)
    : ApiHttpException(Fields{statusCode, std::move(errorBody), std::nullopt, std::nullopt, retryAfter}) {}

const std::string& ApiHttpException::errorBody() const {
  static const std::string empty;
  return f_.errorBody ? *f_.errorBody : empty;
}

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

std::optional<std::string> ApiHttpException::serverErrorCode() const {
  const auto object = bodyObject(f_.errorBody);
  if (!object) return std::nullopt;
  const auto it = object->find("error_code");
  if (it == object->end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::string> ApiHttpException::errorCode() const {
  if (auto server = serverErrorCode()) return server;
  return f_.clientErrorCode;
}

bool ApiHttpException::isStorageWriteFrozen() const {
  if (f_.responseCode != 409) return false;
  const auto object = bodyObject(f_.errorBody);
  if (!object) return false;
  const auto it = object->find("code");
  return it != object->end() && it->is_string() && it->get<std::string>() == "s3_write_frozen";
}

std::string ApiHttpException::toString() const {
  const auto text = [](const std::optional<std::string>& v) { return v ? *v : std::string("null"); };
  return "ApiHttpException:\n\tResponse code: " + (f_.responseCode ? std::to_string(*f_.responseCode) : "null") +
         "\n\tError body: " + text(f_.errorBody) + "\n\tExtra message: " + text(f_.extraMessage) +
         "\n\tClient error code: " + text(f_.clientErrorCode);
}

}  // namespace ostrel_api

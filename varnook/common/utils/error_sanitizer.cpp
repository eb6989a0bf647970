#include "varnook/common/utils/error_sanitizer.h"

#include <QRegularExpression>
#include <QString>
#include <array>
#include <nlohmann/json.hpp>

#include "ostrel_api/client/api_http_exception.h"

namespace varnook::common {

namespace {

const std::array<QRegularExpression, 16>& sensitivePatterns() {
  using RE = QRegularExpression;
  const auto ci = RE::CaseInsensitiveOption;
  static const std::array<QRegularExpression, 16> patterns = {
      RE(QString::fromUtf8(R"re(arn:aws:[a-z0-9-]+:[a-z0-9-]*:\d*:[a-zA-Z0-9/_-]+)re")),
      RE(QString::fromUtf8(R"re(s3://[a-zA-Z0-9._-]+)re")),
      RE(QString::fromUtf8(R"re(amazonaws\.com)re")),
      RE(QString::fromUtf8(R"re(Account.*\d{12})re")),
      RE(QString::fromUtf8(R"re(User:\s*arn:)re")),
      RE(QString::fromUtf8(R"re(resource:\s*"arn:)re")),
      RE(QString::fromUtf8(R"re(bucket["\s:]+[a-zA-Z0-9._-]{3,63})re")),
      RE(QString::fromUtf8(R"re(AccessDenied.*calling the \w+ operation)re")),
      RE(QString::fromUtf8(R"re(is not authorized to perform)re")),
      RE(QString::fromUtf8(R"re(NoSuchBucket|NoSuchKey|InvalidAccessKeyId)re")),
      RE(QString::fromUtf8(R"re(postgres://|mysql://|mongodb://)re")),
      RE(QString::fromUtf8(R"re(redis://)re")),
      RE(QString::fromUtf8(R"re(api[_-]?key["\s:=]+[a-zA-Z0-9]{16,})re"), ci),
      RE(QString::fromUtf8(R"re(secret["\s:=]+[a-zA-Z0-9]{16,})re"), ci),
      RE(QString::fromUtf8(R"re(password["\s:=]+\S+)re"), ci),
      RE(QString::fromUtf8(R"re(token["\s:=]+[a-zA-Z0-9._-]{20,})re"), ci),
  };
  return patterns;
}

const QRegularExpression& statusPattern() {
  static const QRegularExpression re(QString::fromUtf8(R"re(status(?:Code)?[:\s]+(\d{3}))re"));
  return re;
}

const QRegularExpression& messagePattern() {
  static const QRegularExpression re(QString::fromUtf8(R"re("(?:detail|message|error)":\s*"([^"]{1,100})")re"));
  return re;
}

std::optional<std::string> statusText(int status) {
  switch (status) {
    case 400: return "Invalid request. Please check your input and try again.";
    case 401: return "You are not logged in. Please sign in and try again.";
    case 403: return "You do not have permission to access this resource.";
    case 404: return "The requested resource was not found.";
    case 408: return "The request timed out. Please try again.";
    case 409: return "A conflict occurred. The resource may have been modified.";
    case 413: return "The file is too large. Please try a smaller file.";
    case 422: return "The request could not be processed. Please check your input.";
    case 429: return "Too many requests. Please wait a moment and try again.";
    case 500: return "A server error occurred. Please try again later.";
    case 502: return "The server is temporarily unavailable. Please try again later.";
    case 503: return "The service is temporarily unavailable. Please try again later.";
    case 504: return "The request timed out. Please try again.";
    default: return std::nullopt;
  }
}

constexpr const char* kStorageFrozen =
    "Uploads and saves are paused for a storage migration. Your changes are kept; please retry shortly.";

std::optional<std::string> knownServerErrorText(const std::string& code) {
  if (code == "FE7QW") {
    return "Personal email addresses can\u2019t be used to create a customer account. If you\u2019re signing up to do "
           "annotation work, please sign up as a coworker instead.";
  }
  return std::nullopt;
}

// The server's error code of a failed answer: "error_code", else "code", when text.
std::optional<std::string> errorCodeOf(const std::string& body) {
  const auto json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  for (const char* key : {"error_code", "code"}) {
    auto it = json.find(key);
    if (it != json.end() && it->is_string()) return it->get<std::string>();
  }
  return std::nullopt;
}

std::string httpErrorText(std::optional<int> status, const std::optional<std::string>& body, std::string_view fallback) {
  if (!status) return std::string(fallback);
  if (body && !ErrorSanitizer::isSensitive(*body)) {
    const auto match = messagePattern().match(QString::fromStdString(*body));
    if (match.hasMatch()) {
      const std::string message = match.captured(1).toStdString();
      if (!ErrorSanitizer::isSensitive(message)) return message;
    }
  }
  return statusText(*status).value_or(std::string(fallback));
}

std::optional<int> statusInText(const std::string& text) {
  const auto match = statusPattern().match(QString::fromStdString(text));
  if (!match.hasMatch()) return std::nullopt;
  bool ok = false;
  const int status = match.captured(1).toInt(&ok);
  return ok ? std::optional<int>(status) : std::nullopt;
}

bool contains(std::string_view text, std::initializer_list<std::string_view> words) {
  for (auto w : words) {
    if (text.find(w) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

bool ErrorSanitizer::isSensitive(std::string_view text) {
  const QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  for (const auto& re : sensitivePatterns()) {
    if (re.match(q).hasMatch()) return true;
  }
  return false;
}

std::string ErrorSanitizer::sanitizeText(std::string_view text, std::string_view fallback) {
  if (!isSensitive(text)) {
    // Lengths count UTF-16 code units, as the texts are shown.
    if (QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).size() <= 150) return std::string(text);
    return std::string(fallback);
  }
  if (contains(text, {"AccessDenied", "not authorized", "403"})) return "You do not have permission to access this resource.";
  if (contains(text, {"NotFound", "NoSuch", "404"})) return "The requested resource was not found.";
  if (contains(text, {"timeout", "Timeout"})) return "The request timed out. Please try again.";
  if (contains(text, {"network", "Network", "connection"})) return "A network error occurred. Please check your connection.";
  return std::string(fallback);
}

std::string ErrorSanitizer::sanitizeResponse(int status, const std::string& body, std::string_view fallback) {
  return httpErrorText(status, body, fallback);
}

std::string ErrorSanitizer::sanitize(const std::exception& error, std::string_view fallback) {
  if (const auto* http = dynamic_cast<const ostrel_api::ApiHttpException*>(&error)) {
    const auto code = errorCodeOf(http->errorBody());
    if (http->statusCode() == 409 && code == "s3_write_frozen") return kStorageFrozen;
    if (code) {
      if (auto known = knownServerErrorText(*code)) return *known;
    }
    const std::optional<std::string> body =
        http->errorBody().empty() ? std::nullopt : std::optional<std::string>(http->errorBody());
    const std::optional<int> status = http->statusCode() > 0 ? std::optional<int>(http->statusCode()) : std::nullopt;
    std::string text = httpErrorText(status, body, fallback);
    return code ? "[" + *code + "] " + text : text;
  }
  const std::string text = error.what();
  if (auto status = statusInText(text)) return httpErrorText(status, text, fallback);
  return sanitizeText(text, fallback);
}

std::string ErrorSanitizer::sanitize(const std::exception_ptr& error, std::string_view fallback) {
  if (!error) return std::string(fallback);
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return sanitize(e, fallback);
  } catch (const std::string& text) {
    return sanitizeText(text, fallback);
  } catch (const char* text) {
    return sanitizeText(text ? text : "", fallback);
  } catch (...) {
    return std::string(fallback);
  }
}

std::string ErrorSanitizer::forLoading(const std::exception_ptr& error) {
  return sanitize(error, "Failed to load data. Please try again.");
}
std::string ErrorSanitizer::forSaving(const std::exception_ptr& error) {
  return sanitize(error, "Failed to save changes. Please try again.");
}
std::string ErrorSanitizer::forUpload(const std::exception_ptr& error) {
  return sanitize(error, "Failed to upload. Please try again.");
}
std::string ErrorSanitizer::forPermission(const std::exception_ptr& error) {
  return sanitize(error, "You do not have permission to perform this action.");
}

std::optional<int> ErrorSanitizer::statusCodeOf(const std::exception_ptr& error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const ostrel_api::ApiHttpException& http) {
    return http.statusCode() > 0 ? std::optional<int>(http.statusCode()) : std::nullopt;
  } catch (const std::exception& e) {
    return statusInText(e.what());
  } catch (...) {
    return std::nullopt;
  }
}

bool ErrorSanitizer::isTerminalFailure(const std::exception_ptr& error) {
  const auto status = statusCodeOf(error);
  return status == 401 || status == 403 || status == 404;
}

}  // namespace varnook::common

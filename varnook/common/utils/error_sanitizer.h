#pragma once
// Turns any caught error into one short text that is safe to show: texts that may carry cloud
// account numbers, resource or bucket names, database addresses or credentials are never shown;
// the server's own short message is used when it is harmless; otherwise a fixed text for the
// HTTP status or the caller's fallback. Pure; never throws.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace varnook::common {

struct ErrorSanitizer {
  static constexpr const char* kDefaultFallback = "An error occurred. Please try again.";

  // Any caught error (null: the fallback).
  static std::string sanitize(const std::exception_ptr& error, std::string_view fallback = kDefaultFallback);
  static std::string sanitize(const std::exception& error, std::string_view fallback = kDefaultFallback);
  // An error that is only a text.
  static std::string sanitizeText(std::string_view text, std::string_view fallback = kDefaultFallback);
  // An answer of the generated REST client that was not a success.
  static std::string sanitizeResponse(int status, const std::string& body, std::string_view fallback = kDefaultFallback);

  static std::string forLoading(const std::exception_ptr& error);
  static std::string forSaving(const std::exception_ptr& error);
  static std::string forUpload(const std::exception_ptr& error);
  static std::string forPermission(const std::exception_ptr& error);

  static std::optional<int> statusCodeOf(const std::exception_ptr& error);
  // 401, 403 or 404: a retry cannot help.
  static bool isTerminalFailure(const std::exception_ptr& error);

  static bool isSensitive(std::string_view text);
};

}  // namespace varnook::common

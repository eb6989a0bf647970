#include "ostrel_chat_core/support_token_grant.h"

#include "ostrel_chat_core/chat_errors.h"

namespace ostrel_chat_core {

namespace {

nlohmann::ordered_json parsedOrDiscarded(const std::string& body) {
  return nlohmann::ordered_json::parse(body, nullptr, /*allow_exceptions=*/false);
}

}  // namespace

SupportTokenGrant SupportTokenGrant::fromHttpResponse(const std::string& body, int statusCode) {
  if (statusCode >= 200 && statusCode < 300) {
    auto json = parsedOrDiscarded(body);
    if (json.is_object()) return SupportTokenGrant{std::move(json)};
  } else if (statusCode == 503) {
    const auto json = parsedOrDiscarded(body);
    if (json.is_object()) {
      const auto code = json.find("code");
      if (code != json.end() && code->is_string() && code->get<std::string>() == kSupportNotConfiguredCode) {
        throw SupportNotConfiguredException("Support is not configured", kSupportNotConfiguredCode);
      }
    }
  } else if (statusCode == 401) {
    throw SupportAuthenticationException("Not signed in: cannot obtain a support token");
  }
  throw SupportTokenRequestException("Support token request failed", statusCode);
}

}  // namespace ostrel_chat_core

#pragma once
// The server's grant that lets the chat client sign in to the support service as the user.
// It is a credential: it is never logged and never part of an error text.
#include <string>

#include <nlohmann/json.hpp>

namespace ostrel_chat_core {

struct SupportTokenGrant {
  // The grant's JSON object as the server sent it.
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  bool operator==(const SupportTokenGrant&) const = default;

  // The grant of a 2xx answer whose body is a JSON object. Throws SupportNotConfiguredException
  // (503 with "code" "SUPPORT_NOT_CONFIGURED"), SupportAuthenticationException (401) or
  // SupportTokenRequestException (any other status, or a 2xx body that is no JSON object).
  static SupportTokenGrant fromHttpResponse(const std::string& body, int statusCode);
};

}  // namespace ostrel_chat_core

#pragma once
// The support chat's errors.
#include <stdexcept>
#include <string>

namespace ostrel_chat_core {

class ChatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// This build or the server has no support chat.
class SupportNotConfiguredException : public ChatException {
 public:
  SupportNotConfiguredException(const std::string& message, std::string code)
      : ChatException(message), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

inline constexpr const char* kSupportNotConfiguredCode = "SUPPORT_NOT_CONFIGURED";

// The support token was refused because nobody is signed in.
class SupportAuthenticationException : public ChatException {
 public:
  using ChatException::ChatException;
};

// The support token request failed with another status (0 when no answer arrived).
class SupportTokenRequestException : public ChatException {
 public:
  SupportTokenRequestException(const std::string& message, int status) : ChatException(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace ostrel_chat_core

#pragma once
// The connection of one signed-in user to the support-chat service: its base address and the
// grant it signs in with. One per session, shared by every view of the chat.
#include <string>

#include "ostrel_chat_core/support_token_grant.h"

namespace ostrel_chat_core {

class OstrelChatClient {
 public:
  OstrelChatClient(std::string baseUrl, SupportTokenGrant grant) : baseUrl_(std::move(baseUrl)), grant_(std::move(grant)) {}

  const std::string& baseUrl() const { return baseUrl_; }
  const SupportTokenGrant& grant() const { return grant_; }
  // Forgets the grant; the client is unusable afterwards.
  void dispose() {
    disposed_ = true;
    grant_ = {};
  }
  bool isDisposed() const { return disposed_; }

 private:
  std::string baseUrl_;
  SupportTokenGrant grant_;
  bool disposed_ = false;
};

}  // namespace ostrel_chat_core

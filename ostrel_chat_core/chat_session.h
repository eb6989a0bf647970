#pragma once
// One signed-in user's support chat: the chat client, opened on first use and shared, and the
// unread count. Closing ends it for good: messages of one account never reach another's session.
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include <qcoro/qcorotask.h>

#include "ostrel_chat_core/ostrel_chat_client.h"
#include "platform/async/shared_future.h"
#include "platform/state/stream.h"

namespace ostrel_chat_core {

class ChatSession : public std::enable_shared_from_this<ChatSession> {
 public:
  using TokenFetcher = std::function<QCoro::Task<SupportTokenGrant>()>;

  static std::shared_ptr<ChatSession> create(std::string baseUrl, TokenFetcher fetchToken);
  ChatSession(const ChatSession&) = delete;
  ChatSession& operator=(const ChatSession&) = delete;

  // The current count first, then each change; closed (after a last 0) by close().
  platform::Stream<int> unreadCountStream() const { return unread_.stream(); }
  int unreadCount() const { return unread_.value(); }
  // One event when the session closes, then done.
  platform::Stream<std::monostate> onClosed() const { return closed_.stream(); }
  bool isClosed() const { return isClosed_; }

  // The chat client, opened once (concurrent callers share the opening; a failed opening is
  // tried again by the next call). Throws ChatException "Support session ended" after close(),
  // SupportNotConfiguredException without a base URL, and the token fetch's errors.
  QCoro::Task<std::shared_ptr<OstrelChatClient>> ensureClient();
  // Closes once; later calls do nothing.
  QCoro::Task<> close();

 private:
  ChatSession(std::string baseUrl, TokenFetcher fetchToken);
  static QCoro::Task<std::shared_ptr<OstrelChatClient>> open(std::shared_ptr<ChatSession> self);

  std::string baseUrl_;
  TokenFetcher fetchToken_;
  platform::BehaviorSubject<int> unread_{0};
  platform::StreamController<std::monostate> closed_;
  bool isClosed_ = false;
  std::shared_ptr<OstrelChatClient> client_;
  platform::SharedFuture<std::shared_ptr<OstrelChatClient>> opening_;
};

}  // namespace ostrel_chat_core

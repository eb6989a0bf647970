#include "ostrel_chat_core/chat_session.h"

#include "ostrel_chat_core/chat_errors.h"

namespace ostrel_chat_core {

namespace {
constexpr const char* kSessionEnded = "Support session ended";
}

std::shared_ptr<ChatSession> ChatSession::create(std::string baseUrl, TokenFetcher fetchToken) {
  return std::shared_ptr<ChatSession>(new ChatSession(std::move(baseUrl), std::move(fetchToken)));
}

ChatSession::ChatSession(std::string baseUrl, TokenFetcher fetchToken)
    : baseUrl_(std::move(baseUrl)), fetchToken_(std::move(fetchToken)) {}

QCoro::Task<std::shared_ptr<OstrelChatClient>> ChatSession::open(std::shared_ptr<ChatSession> self) {
  auto fetching = self->fetchToken_();
  SupportTokenGrant grant = co_await std::move(fetching);
  if (self->isClosed_) throw ChatException(kSessionEnded);
  self->client_ = std::make_shared<OstrelChatClient>(self->baseUrl_, std::move(grant));
  std::shared_ptr<OstrelChatClient> client = self->client_;
  co_return client;
}

QCoro::Task<std::shared_ptr<OstrelChatClient>> ChatSession::ensureClient() {
  auto self = shared_from_this();  // the session outlives this call's waits
  if (isClosed_) throw ChatException(kSessionEnded);
  if (baseUrl_.empty()) throw SupportNotConfiguredException("No support base URL in this build", kSupportNotConfiguredCode);
  if (client_) {
    std::shared_ptr<OstrelChatClient> client = client_;
    co_return client;
  }
  if (!opening_.isValid()) opening_ = platform::SharedFuture<std::shared_ptr<OstrelChatClient>>::start(open(self));
  const auto opening = opening_;
  std::shared_ptr<OstrelChatClient> client;
  try {
    auto waiting = opening.get();
    client = co_await std::move(waiting);
  } catch (...) {
    if (opening_ == opening) opening_ = {};
    throw;
  }
  if (isClosed_) throw ChatException(kSessionEnded);
  co_return client;
}

QCoro::Task<> ChatSession::close() {
  if (isClosed_) co_return;
  isClosed_ = true;
  closed_.add(std::monostate{});
  closed_.close();
  if (client_) client_->dispose();
  client_.reset();
  unread_.add(0);
  unread_.close();
  co_return;
}

}  // namespace ostrel_chat_core

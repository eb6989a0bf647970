#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QTimer>

#include "ostrel_chat_core/chat_errors.h"
#include "ostrel_chat_core/chat_session.h"
#include "platform/async/detached.h"
#include "platform/testing/task_runner.h"

namespace ostrel_chat_core {
namespace {

using platform::testing::run;

TEST(SupportTokenGrant, GrantsAndTheFixedErrorsByStatusAndBody) {
  EXPECT_EQ(SupportTokenGrant::fromHttpResponse(R"({"token":"t","expires_in":60})", 200).fields,
            (nlohmann::ordered_json{{"token", "t"}, {"expires_in", 60}}));

  try {
    SupportTokenGrant::fromHttpResponse(R"({"code":"SUPPORT_NOT_CONFIGURED"})", 503);
    FAIL();
  } catch (const SupportNotConfiguredException& e) {
    EXPECT_STREQ(e.what(), "Support is not configured");
    EXPECT_EQ(e.code(), "SUPPORT_NOT_CONFIGURED");
  }
  EXPECT_THROW(SupportTokenGrant::fromHttpResponse("", 401), SupportAuthenticationException);
  try {
    SupportTokenGrant::fromHttpResponse("{}", 401);
  } catch (const SupportAuthenticationException& e) {
    EXPECT_STREQ(e.what(), "Not signed in: cannot obtain a support token");
  }

  const struct {
    const char* body;
    int status;
  } failures[] = {
      {R"({"code":"OTHER"})", 503}, {"not json", 503},  {"[1]", 200},      {"\"token\"", 201},
      {"{broken", 200},             {"{}", 500},        {R"({"token":1})", 403},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.body);
    try {
      SupportTokenGrant::fromHttpResponse(f.body, f.status);
      ADD_FAILURE() << "no error";
    } catch (const SupportTokenRequestException& e) {
      EXPECT_STREQ(e.what(), "Support token request failed");
      EXPECT_EQ(e.status(), f.status);
    }
  }
}

struct TokenFetches {
  int calls = 0;
  bool fail = false;
  QCoro::Task<SupportTokenGrant> fetch() {
    ++calls;
    const bool failing = fail;
    QTimer timer;
    timer.start(5);
    co_await timer;
    if (failing) throw SupportTokenRequestException("Support token request failed", 500);
    co_return SupportTokenGrant{{{"token", "secret"}}};
  }
};

QCoro::Task<std::vector<std::shared_ptr<OstrelChatClient>>> twoAtOnce(std::shared_ptr<ChatSession> session) {
  auto a = session->ensureClient();
  auto b = session->ensureClient();
  auto first = co_await std::move(a);
  auto second = co_await std::move(b);
  co_return std::vector<std::shared_ptr<OstrelChatClient>>{first, second};
}

TEST(ChatSession, OpensOneSharedClientAndRetriesAFailedOpening) {
  TokenFetches tokens;
  auto session = ChatSession::create("https://chat.example", [&tokens] { return tokens.fetch(); });
  tokens.fail = true;
  EXPECT_THROW(run(session->ensureClient()), SupportTokenRequestException);

  tokens.fail = false;
  const auto clients = run(twoAtOnce(session));
  EXPECT_EQ(tokens.calls, 2);  // the failed opening, then one for both callers
  ASSERT_TRUE(clients[0]);
  EXPECT_EQ(clients[0], clients[1]);
  EXPECT_EQ(clients[0]->baseUrl(), "https://chat.example");
  EXPECT_EQ(run(session->ensureClient()), clients[0]);
  EXPECT_EQ(tokens.calls, 2);
}

TEST(ChatSession, CloseRunsOnceEndsTheClientAndTheUnreadCount) {
  TokenFetches tokens;
  auto session = ChatSession::create("https://chat.example", [&tokens] { return tokens.fetch(); });
  const auto client = run(session->ensureClient());

  std::vector<int> counts;
  bool unreadDone = false;
  auto unread = session->unreadCountStream().listen([&](int c) { counts.push_back(c); }, {}, [&] { unreadDone = true; });
  int closedEvents = 0;
  auto closed = session->onClosed().listen([&](std::monostate) { ++closedEvents; });

  run(session->close());
  run(session->close());
  EXPECT_TRUE(session->isClosed());
  EXPECT_EQ(closedEvents, 1);
  EXPECT_EQ(counts, (std::vector<int>{0, 0}));  // the current value, then the reset
  EXPECT_TRUE(unreadDone);
  EXPECT_TRUE(client->isDisposed());
  EXPECT_TRUE(client->grant().fields.empty());
  try {
    run(session->ensureClient());
    FAIL();
  } catch (const ChatException& e) {
    EXPECT_STREQ(e.what(), "Support session ended");
  }
}

TEST(ChatSession, ClosingDuringTheOpeningEndsItAndAnEmptyBaseUrlIsNotConfigured) {
  TokenFetches tokens;
  auto session = ChatSession::create("https://chat.example", [&tokens] { return tokens.fetch(); });
  auto opening = session->ensureClient();
  platform::runDetached(session->close());
  EXPECT_THROW(run(std::move(opening)), ChatException);

  auto unconfigured = ChatSession::create("", [&tokens] { return tokens.fetch(); });
  const int before = tokens.calls;
  try {
    run(unconfigured->ensureClient());
    FAIL();
  } catch (const SupportNotConfiguredException& e) {
    EXPECT_STREQ(e.what(), "No support base URL in this build");
    EXPECT_EQ(e.code(), "SUPPORT_NOT_CONFIGURED");
  }
  EXPECT_EQ(tokens.calls, before);
}

}  // namespace
}  // namespace ostrel_chat_core

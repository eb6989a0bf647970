#include <gtest/gtest.h>

#include <QWidget>

#include "ostrel_api/client/api_client.h"
#include "ostrel_chat_core/chat_errors.h"
#include "ostrel_ui_kit/components/feedback/os_banner.h"
#include "platform/app_services/url_launcher.h"
#include "platform/async/detached.h"
#include "platform/async/shared_future.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/task_runner.h"
#include "varnook/common/support_chat/chat_support_provider.h"
#include "varnook/common/support_chat/ostrel_chat_support.h"

namespace varnook::common {
namespace {

using ostrel_chat_core::SupportTokenGrant;
using platform::testing::FakeResponse;
using platform::testing::FakeServer;
using platform::testing::run;

TEST(FetchSupportToken, AsksTheServerAndReadsItsAnswer) {
  FakeServer server;
  const auto api = ostrel_api::Swagger::create({nullptr, nullptr, QUrl(QString::fromStdString(server.baseUrl() + "/api/v1"))});

  server.on("GET", "/api/v1/users/me/support-token/", FakeResponse::json(200, R"({"token":"t-1"})"));
  EXPECT_EQ(run(fetchSupportToken(api)).fields, (nlohmann::ordered_json{{"token", "t-1"}}));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].requestLine, "GET /api/v1/users/me/support-token/ HTTP/1.1");

  server.on("GET", "/api/v1/users/me/support-token/", FakeResponse::json(503, R"({"code":"SUPPORT_NOT_CONFIGURED"})"));
  EXPECT_THROW(run(fetchSupportToken(api)), ostrel_chat_core::SupportNotConfiguredException);
  server.on("GET", "/api/v1/users/me/support-token/", FakeResponse::json(401, R"({"detail":"no"})"));
  EXPECT_THROW(run(fetchSupportToken(api)), ostrel_chat_core::SupportAuthenticationException);
  server.on("GET", "/api/v1/users/me/support-token/", FakeResponse::text(200, "<html>"));
  try {
    run(fetchSupportToken(api));
    FAIL();
  } catch (const ostrel_chat_core::SupportTokenRequestException& e) {
    EXPECT_EQ(e.status(), 200);
  }
}

// A token fetch that waits until the test lets it answer.
struct HeldTokens {
  int calls = 0;
  std::vector<platform::SharedFuture<SupportTokenGrant>> pending;
  QCoro::Task<SupportTokenGrant> fetch() {
    ++calls;
    auto future = platform::SharedFuture<SupportTokenGrant>::pending();
    pending.push_back(future);
    auto waiting = future.get();
    SupportTokenGrant grant = co_await std::move(waiting);
    co_return grant;
  }
  void answerAll() {
    for (auto& p : pending) p.complete(SupportTokenGrant{{{"token", "t"}}});
    pending.clear();
  }
};

class ChatSupportTest : public ::testing::Test {
 protected:
  std::shared_ptr<OstrelChatSupport> make(std::string baseUrl = "https://chat.example") {
    OstrelChatSupport::Options o;
    o.fetchToken = [this] { return tokens.fetch(); };
    o.baseUrl = std::move(baseUrl);
    o.currentRoute = [this] { return route; };
    o.launcher = launcher;
    o.showOverlay = [this](QWidget*, std::shared_ptr<ostrel_chat_core::OstrelChatClient> client,
                           std::function<bool()> owns, platform::Stream<std::monostate>,
                           ostrel_chat_core::ChatStrings strings) -> QCoro::Task<> {
      ++overlays;
      lastClient = client;
      EXPECT_TRUE(owns());
      EXPECT_EQ(strings.overlayHeaderTitle, "Ostrel support");
      EXPECT_EQ(strings.handOverButton, "Talk to a person");
      co_return;
    };
    return OstrelChatSupport::create(std::move(o));
  }

  HeldTokens tokens;
  std::shared_ptr<const void> route = std::make_shared<int>(1);
  std::shared_ptr<platform::RecordingUrlLauncher> launcher = std::make_shared<platform::RecordingUrlLauncher>();
  int overlays = 0;
  std::shared_ptr<ostrel_chat_core::OstrelChatClient> lastClient;
  QWidget page;
};

TEST_F(ChatSupportTest, OneSessionPerUserAndCountsDropToZeroBetweenUsers) {
  auto support = make();
  std::vector<int> counts;
  auto sub = support->unreadCounts().listen([&](const int& c) { counts.push_back(c); });

  run(support->loginUser("u1"));
  const auto first = support->session();
  run(support->loginUser("u1"));
  EXPECT_EQ(support->session(), first);

  run(support->loginUser("u2"));
  EXPECT_TRUE(first->isClosed());
  EXPECT_NE(support->session(), first);
  EXPECT_EQ(support->signedInUid(), "u2");
  // Each sign-in first signs out (0), then the new session's current count follows.
  EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 0}));

  run(support->logout());
  EXPECT_FALSE(support->session());
  EXPECT_FALSE(support->signedInUid());
}

TEST_F(ChatSupportTest, ShowsTheOverlayOnceAndNotForAStaleAttempt) {
  auto support = make();
  run(support->loginUser("u1"));

  auto opening = support->displayChat(&page);
  EXPECT_TRUE(support->isPresenting());
  run(support->displayChat(&page));  // a second press while the first is under way
  tokens.answerAll();
  run(std::move(opening));
  EXPECT_EQ(tokens.calls, 1);
  EXPECT_EQ(overlays, 1);
  ASSERT_TRUE(lastClient);
  EXPECT_FALSE(support->isPresenting());

  // Signed out while the client is being opened: nothing is shown.
  run(support->loginUser("u2"));
  auto signedOut = support->displayChat(&page);
  run(support->logout());
  tokens.answerAll();
  run(std::move(signedOut));
  EXPECT_EQ(overlays, 1);

  // Another page came up meanwhile: nothing is shown.
  run(support->loginUser("u3"));
  auto moved = support->displayChat(&page);
  route = std::make_shared<int>(2);
  tokens.answerAll();
  run(std::move(moved));
  EXPECT_EQ(overlays, 1);
  EXPECT_TRUE(launcher->opened().empty());
}

TEST_F(ChatSupportTest, UnavailableChatOffersMailWithoutAStackTraceWhenUnconfigured) {
  platform::testing::DebugPrintCapture prints;
  auto unconfigured = make("");
  run(unconfigured->loginUser("u1"));

  // Without a place for notices the mail link opens at once.
  run(unconfigured->displayChat(&page));
  ASSERT_EQ(launcher->opened().size(), 1u);
  EXPECT_EQ(launcher->opened()[0].toString(), "mailto:support@ostrel.ai");
  EXPECT_TRUE(prints.lines().empty());

  // With one, the notice offers the mail link.
  QWidget window;
  auto* host = ostrel_ui_kit::OsSnackbarHost::install(&window);
  QWidget pageInWindow(&window);
  run(unconfigured->displayChat(&pageInWindow));
  EXPECT_TRUE(host->current());
  EXPECT_EQ(launcher->opened().size(), 1u);
  EXPECT_EQ(overlays, 0);

  // Without a signed-in user the failure is a real one and is printed.
  auto support = make();
  run(support->displayChat(&pageInWindow));
  EXPECT_TRUE(prints.printed("No signed-in user for support"));
  EXPECT_TRUE(host->current());
  EXPECT_EQ(launcher->opened().size(), 1u);
}

}  // namespace
}  // namespace varnook::common

#include "varnook/common/readme/readme_cubit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/http/http_client.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace varnook {
namespace {

using platform::testing::FakeResponse;
using platform::testing::FakeServer;
using platform::testing::RecordedRequest;

// A readme stored at /readme: PUT stores and echoes the text, GET reads it.
class ServerReadmeCubit : public ReadmeCubit {
 public:
  ServerReadmeCubit(QString initial, FakeServer& server) : ReadmeCubit(std::move(initial)), server_(server) {}

  QCoro::Task<> refresh() {
    platform::http::Request request;
    request.url = server_.url("/readme");
    const auto alive = aliveToken();
    auto response = co_await client_.send(request);
    if (!alive) co_return;
    if (response.status == 200) refreshFromServer(QString::fromUtf8(response.body));
  }

  bool retired = false;
  bool isRetired() const override { return retired; }

 protected:
  QCoro::Task<QString> persist(QString draft) override {
    platform::http::Request request;
    request.method = "PUT";
    request.url = server_.url("/readme");
    request.setBody(draft.toUtf8(), "text/markdown");
    auto response = co_await client_.send(request);
    if (response.status != 200) throw std::runtime_error("readme not stored");
    co_return QString::fromUtf8(response.body);
  }

 private:
  FakeServer& server_;
  platform::http::HttpClient client_;
};

class ReadmeServer {
 public:
  explicit ReadmeServer(std::string text) : text_(std::move(text)) {
    server.on("GET", "/readme", [this](const RecordedRequest&) { return FakeResponse::text(200, get()); });
    server.on("PUT", "/readme", [this](const RecordedRequest& r) {
      auto response = failPuts ? FakeResponse::text(500, "no") : FakeResponse::text(200, r.body);
      if (!failPuts) set(r.body);
      response.holdUntil = gate();
      return response;
    });
  }
  std::string get() {
    std::lock_guard lock(mutex_);
    return text_;
  }
  void set(std::string text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
  }

  // The gate PUT answers wait at (none: answer at once).
  void setPutGate(std::string gate) {
    std::lock_guard lock(mutex_);
    putGate_ = std::move(gate);
  }
  std::string gate() {
    std::lock_guard lock(mutex_);
    return putGate_;
  }

  FakeServer server;
  std::atomic<bool> failPuts = false;

 private:
  std::mutex mutex_;
  std::string text_;
  std::string putGate_;
};

// Pumps the event loop (the client sends from it) until a response waits at `gate`.
bool heldAt(ReadmeServer& backend, const std::string& gate) {
  return platform::testing::waitUntil(
      [&] { return backend.server.waitUntilHeld(gate, std::chrono::milliseconds(1)); });
}

class ReadmeCubitTest : public platform::testing::QtTest {};

TEST(ReadmeState, CountsCodePointsAgainstTheLimit) {
  ReadmeState s{QString(), QString(65536, QChar('a'))};
  EXPECT_EQ(s.characterCount(), 65536);
  EXPECT_TRUE(s.canSave());
  s.draft.append(QString::fromUcs4(U"\U0001F600"));  // one code point, two UTF-16 units
  EXPECT_EQ(s.characterCount(), 65537);
  EXPECT_TRUE(s.isOverLength());
  EXPECT_FALSE(s.canSave());
}

TEST_F(ReadmeCubitTest, SaveStoresOnTheServerAndKeepsEditsMadeMeanwhile) {
  ReadmeServer backend("old");
  backend.setPutGate("put");
  ServerReadmeCubit cubit(QStringLiteral("old"), backend.server);
  cubit.applyTemplate(QStringLiteral("# About"));  // draft not empty: ignored
  EXPECT_EQ(cubit.state().draft, "old");
  cubit.draftChanged(QStringLiteral("new"));

  auto saving = platform::testing::start(cubit.save());
  ASSERT_TRUE(heldAt(backend, "put"));
  EXPECT_TRUE(cubit.state().saveInProgress);
  platform::testing::run(cubit.save());  // refused while one runs
  cubit.draftChanged(QStringLiteral("newer"));
  backend.server.release("put");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return saving->done; }));

  EXPECT_EQ(backend.server.requestCount(), 1u);
  EXPECT_EQ(backend.server.requests()[0].body, "new");
  EXPECT_EQ(cubit.state(), (ReadmeState{"new", "newer", false, nullptr}));
  EXPECT_TRUE(cubit.state().canSave());
}

TEST_F(ReadmeCubitTest, FailedSaveKeepsTheDraftWithAnErrorUnlessRevertedMeanwhile) {
  ReadmeServer backend("old");
  backend.failPuts = true;
  ServerReadmeCubit cubit(QStringLiteral("old"), backend.server);
  cubit.draftChanged(QStringLiteral("new"));
  platform::testing::run(cubit.save());
  EXPECT_EQ(cubit.state().draft, "new");
  EXPECT_FALSE(cubit.state().saveInProgress);
  EXPECT_TRUE(cubit.state().hasError());
  cubit.revert();
  EXPECT_EQ(cubit.state(), (ReadmeState{"old", "old", false, nullptr}));

  // Reverted while the failing save ran: no error is left.
  backend.setPutGate("held");
  cubit.draftChanged(QStringLiteral("again"));
  auto saving = platform::testing::start(cubit.save());
  ASSERT_TRUE(heldAt(backend, "held"));
  cubit.revert();
  backend.server.release("held");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return saving->done; }));
  EXPECT_FALSE(cubit.state().hasError());
  EXPECT_FALSE(cubit.state().saveInProgress);
}

TEST_F(ReadmeCubitTest, ServerRefreshNeverLosesUnsavedWork) {
  ReadmeServer backend("v1");
  ServerReadmeCubit cubit(QStringLiteral("v1"), backend.server);

  backend.set("v2");
  platform::testing::run(cubit.refresh());  // clean draft: both follow
  EXPECT_EQ(cubit.state(), (ReadmeState{"v2", "v2", false, nullptr}));

  cubit.draftChanged(QStringLiteral("typing"));
  backend.set("v3");
  platform::testing::run(cubit.refresh());
  EXPECT_EQ(cubit.state().saved, "v3");
  EXPECT_EQ(cubit.state().draft, "typing");
  EXPECT_TRUE(cubit.state().isDirty());

  // A server text equal to the draft clears an earlier save error.
  backend.failPuts = true;
  platform::testing::run(cubit.save());
  ASSERT_TRUE(cubit.state().hasError());
  backend.set("typing");
  platform::testing::run(cubit.refresh());
  EXPECT_EQ(cubit.state(), (ReadmeState{"typing", "typing", false, nullptr}));

  // During a running save the flag stays; the save's own answer sets the saved text.
  backend.failPuts = false;
  backend.setPutGate("put");
  cubit.draftChanged(QStringLiteral("mine"));
  auto saving = platform::testing::start(cubit.save());
  ASSERT_TRUE(heldAt(backend, "put"));
  cubit.refreshFromServer(QStringLiteral("theirs"));
  EXPECT_TRUE(cubit.state().saveInProgress);
  EXPECT_EQ(cubit.state().saved, "theirs");
  backend.server.release("put");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return saving->done; }));
  EXPECT_EQ(cubit.state(), (ReadmeState{"mine", "mine", false, nullptr}));
}

TEST_F(ReadmeCubitTest, RetiredOrClosedHoldersIgnoreEverythingAndLateAnswers) {
  ReadmeServer backend("v1");
  backend.setPutGate("put");
  ServerReadmeCubit cubit(QStringLiteral("v1"), backend.server);
  cubit.draftChanged(QStringLiteral("edit"));
  auto saving = platform::testing::start(cubit.save());
  ASSERT_TRUE(heldAt(backend, "put"));
  cubit.retired = true;
  const auto before = cubit.state();
  cubit.draftChanged(QStringLiteral("x"));
  cubit.revert();
  cubit.refreshFromServer(QStringLiteral("v9"));
  backend.server.release("put");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return saving->done; }));
  EXPECT_EQ(cubit.state(), before);  // the late answer is dropped too

  ServerReadmeCubit closed(QStringLiteral("a"), backend.server);
  closed.close();
  closed.draftChanged(QStringLiteral("b"));
  EXPECT_EQ(closed.state().draft, "a");
}

}  // namespace
}  // namespace varnook

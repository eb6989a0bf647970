#include "varnook/onboarding/handle_picker/handle_picker_page.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/shell_pages.h"
#include "varnook/routing/testing/shell_page_fixture.h"

namespace varnook {
namespace {

using platform::testing::FakeResponse;
using platform::testing::waitUntil;
using testing::userJson;
using namespace std::chrono_literals;

constexpr const char* kAvailability = "/api/v1/users/me/handle/availability/";

class HandlePickerPageTest : public testing::ShellPageFixture {
 protected:
  void SetUp() override {
    ShellPageFixture::SetUp();
    // An older account without a handle: the guard leaves it where it asks to go.
    start(userJson("11111111-2222-3333-4444-555555555555", R"(,"date_joined":"2024-01-01T00:00:00Z")"));
    go("/onboarding/username");
    routing::registerShellPages();
    page = mountRoute<HandlePickerPageState>(std::make_shared<routing::HandlePickerPath>());
    ASSERT_NE(page, nullptr);
    server.on("GET", kAvailability, FakeResponse::json(200, R"({"available":true})"));
  }

  void type(const QString& text) { page->field()->setText(text); }
  std::size_t checks() const {
    std::size_t n = 0;
    for (const auto& r : server.requests()) n += r.path == kAvailability;
    return n;
  }
  std::string lastCheckedHandle() const {
    const auto requests = server.requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
      if (it->path == kAvailability) return it->rawQuery;
    }
    return {};
  }
  // Types, waits out the pause and the answer.
  void typeAndCheck(const QString& text) {
    const auto before = checks();
    type(text);
    timers.advance(400ms);
    ASSERT_TRUE(waitUntil([&] { return checks() > before && !page->checking(); }));
  }
  QString label(const char* name) const { return page->findChild<QLabel*>(name)->text(); }
  bool continueEnabled() const { return !page->continueButton()->isDisabled(); }

  HandlePickerPageState* page = nullptr;
};

TEST(HandleRule, LengthCharactersAndEnds) {
  const struct {
    QString text;
    bool valid;
  } cases[] = {
      {"ab", false},           {"abc", true},          {QString(50, 'a'), true}, {QString(51, 'a'), false},
      {"-ann", false},         {"ann_", false},        {"Ann", false},           {"ann_b-c", true},
      {"a b", false},          {"9lives", true},       {"ann.b", false},         {"", false},
      {QString::fromUtf8("änn"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidHandle(c.text), c.valid) << c.text.toStdString();
}

TEST(HandleRule, ServerReasonsBecomeMessages) {
  const auto& s = i18n::S::load(i18n::Locale("en"));
  EXPECT_EQ(handleReasonMessage(std::nullopt, s), "Already taken");
  EXPECT_EQ(handleReasonMessage("This handle is RESERVED", s), "This username is reserved");
  EXPECT_EQ(handleReasonMessage("taken", s), "Already taken");
  EXPECT_EQ(handleReasonMessage("Already in use", s), "Already taken");
  EXPECT_EQ(handleReasonMessage("Contains a banned word", s), "Contains a banned word");
}

TEST_F(HandlePickerPageTest, InvalidTextsShowTheRuleAndSendNothing) {
  EXPECT_FALSE(continueEnabled());
  for (const QString& text : {QString("ab"), QString("-ann"), QString("ann_"), QString("Ann"), QString(51, QChar('x'))}) {
    type(text);
    EXPECT_EQ(page->errorText(), "3-50 chars: letters, digits, hyphens, underscores");
    EXPECT_FALSE(page->checking());
    EXPECT_FALSE(continueEnabled());
  }
  timers.advance(1s);
  platform::testing::pumpEvents(50);
  EXPECT_EQ(checks(), 0u);
  EXPECT_EQ(timers.pendingCount(), 0u);
  // Emptying the field clears everything.
  type("");
  EXPECT_EQ(page->errorText(), std::nullopt);
  EXPECT_FALSE(page->findChild<QLabel*>("jx-onboarding-handle-preview")->isVisibleTo(page));
}

TEST_F(HandlePickerPageTest, OneCheckPerPauseForTheTrimmedLatestText) {
  type("  ann");
  EXPECT_TRUE(page->checking());
  EXPECT_FALSE(continueEnabled());
  timers.advance(300ms);
  type("  ann_b-c  ");
  timers.advance(399ms);
  platform::testing::pumpEvents(30);
  EXPECT_EQ(checks(), 0u);
  timers.advance(1ms);
  ASSERT_TRUE(waitUntil([&] { return !page->checking(); }));
  EXPECT_EQ(checks(), 1u);
  EXPECT_EQ(lastCheckedHandle(), "_v=1.0.0&handle=ann_b-c");
  EXPECT_EQ(page->availability(), true);
  EXPECT_TRUE(continueEnabled());
  EXPECT_EQ(label("jx-onboarding-handle-preview"), "ostrel.ai/@ann_b-c");
  EXPECT_FALSE(page->findChild<QLabel*>("jx-onboarding-handle-error")->isVisibleTo(page));

  // 3 and 50 characters reach the server.
  typeAndCheck("abc");
  typeAndCheck(QString(50, 'z'));
  EXPECT_EQ(checks(), 3u);
}

TEST_F(HandlePickerPageTest, UnavailableHandlesAndFailedChecksExplainWhy) {
  const struct {
    FakeResponse answer;
    const char* message;
  } cases[] = {
      {FakeResponse::json(200, R"({"available":false})"), "Already taken"},
      {FakeResponse::json(200, R"({"available":false,"reason":"Reserved name"})"), "This username is reserved"},
      {FakeResponse::json(200, R"({"available":false,"reason":"Too rude"})"), "Too rude"},
      {FakeResponse::json(200, R"({})"), "Already taken"},
      {FakeResponse::json(500, R"({"detail":"boom"})"), "Oops, something went wrong. Please try again later!"},
      {FakeResponse::json(200, R"({"available":"yes"})"), "Oops, something went wrong. Please try again later!"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    server.on("GET", kAvailability, c.answer);
    typeAndCheck(QString("handle%1").arg(n++));
    EXPECT_EQ(page->availability(), false);
    EXPECT_EQ(page->errorText(), c.message);
    EXPECT_EQ(label("jx-onboarding-handle-error"), c.message);
    EXPECT_FALSE(continueEnabled());
  }
}

TEST_F(HandlePickerPageTest, AnAnswerForAnOlderTextIsDropped) {
  server.on("GET", kAvailability, [](const platform::testing::RecordedRequest& r) {
    FakeResponse answer = FakeResponse::json(200, R"({"available":true})");
    if (r.rawQuery.find("handle=first") != std::string::npos) answer.holdUntil = "first";
    return answer;
  });
  type("first");
  timers.advance(400ms);
  ASSERT_TRUE(server.waitUntilHeld("first"));
  type("second");
  server.release("first");
  ASSERT_TRUE(server.waitForRequests(1));
  platform::testing::pumpEvents(100);
  // Still waiting for the newer text's own check.
  EXPECT_TRUE(page->checking());
  EXPECT_EQ(page->availability(), std::nullopt);
  timers.advance(400ms);
  ASSERT_TRUE(waitUntil([&] { return page->availability() == true; }));
  EXPECT_EQ(lastCheckedHandle(), "_v=1.0.0&handle=second");
}

TEST_F(HandlePickerPageTest, SavingGoesHomeAndAFailedSaveKeepsTheForm) {
  typeAndCheck("ann");
  server.on("PATCH", "/api/v1/users/me/", FakeResponse::json(500, R"({"detail":"down"})"));
  page->continueButton()->config().action();
  EXPECT_TRUE(page->submitting());
  EXPECT_FALSE(page->field()->isEnabled());
  EXPECT_EQ(page->continueButton()->config().label, "...");
  EXPECT_FALSE(continueEnabled());
  ASSERT_TRUE(waitUntil([&] { return !page->submitting(); }));
  EXPECT_EQ(page->field()->text(), "ann");
  EXPECT_TRUE(continueEnabled());
  auto* snackbar = ostrel_ui_kit::OsSnackbarHost::of(page);
  ASSERT_NE(snackbar, nullptr);
  ASSERT_NE(snackbar->current(), nullptr);
  bool found = false;
  for (auto* l : snackbar->current()->findChildren<QLabel*>()) {
    found |= l->text() == "Oops, something went wrong. Please try again later!";
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(currentAddress(), "/onboarding/username");

  server.on("PATCH", "/api/v1/users/me/",
            FakeResponse::json(200, userJson("11111111-2222-3333-4444-555555555555", R"(,"handle":"ann")")));
  page->continueButton()->config().action();
  ASSERT_TRUE(waitUntil([&] { return currentAddress() == "/"; }));
  const auto patch = server.requests().back();
  EXPECT_EQ(patch.method, "PATCH");
  EXPECT_EQ(patch.body, R"({"handle":"ann"})");
  EXPECT_EQ(users->handle(), "ann");
}

TEST_F(HandlePickerPageTest, ContinueDoesNothingUntilTheHandleIsFree) {
  type("ann");
  page->continueButton()->config().action();  // pressed while checking: ignored
  platform::testing::pumpEvents(30);
  EXPECT_FALSE(page->submitting());
  for (const auto& r : server.requests()) EXPECT_NE(r.method, "PATCH");
}

}  // namespace
}  // namespace varnook

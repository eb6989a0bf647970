#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "varnook/routing/page_frame/bug_report_dialog.h"
#include "varnook/routing/page_frame/toolbar_help_buttons.h"
#include "varnook/routing/testing/shell_page_fixture.h"

namespace varnook::routing {
namespace {

using platform::testing::FakeResponse;
using platform::testing::waitUntil;
using varnook::testing::userJson;
using Phase = BugReportDialog::Phase;

constexpr const char* kUid = "11111111-2222-3333-4444-555555555555";

class ToolbarHelpTest : public varnook::testing::ShellPageFixture {
 protected:
  BugReportDialog* openDialog() {
    auto* route = BugReportDialog::show(frame, *registry);
    EXPECT_NE(route, nullptr);
    return route ? qobject_cast<BugReportDialog*>(route->content()) : nullptr;
  }
  std::vector<platform::testing::RecordedRequest> feedbackRequests() const {
    std::vector<platform::testing::RecordedRequest> out;
    for (const auto& r : server.requests()) {
      if (r.path == "/api/v1/feedback/") out.push_back(r);
    }
    return out;
  }
  static bool submitEnabled(BugReportDialog* d) { return !d->submitButton()->isDisabled(); }
  std::vector<std::string> commandIds(const ToolbarHelpButton& help) {
    std::vector<std::string> ids;
    for (const auto& item : help.items()) ids.push_back(item.isDivider() ? "|" : item.id.toStdString());
    return ids;
  }
  void run(const ToolbarHelpButton& help, const QString& id) {
    for (const auto& item : help.items()) {
      if (item.id == id) return item.action();
    }
    ADD_FAILURE() << "no command " << id.toStdString();
  }
};

TEST_F(ToolbarHelpTest, BugReportSendsOnlyTheTrimmedPromptAndShowsTheAnswer) {
  start();
  server.on("POST", "/api/v1/feedback/", FakeResponse::json(200, R"({"ai_response":"<b>Thanks</b>, we will look."})"));
  auto* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->phase(), Phase::input);
  EXPECT_EQ(dialog->findChild<QLabel*>("jx-routing-bug-report-title")->text(), "Report a bug");
  EXPECT_EQ(dialog->textField()->placeholderText(), "Describe the bug or suggest an improvement...");
  EXPECT_FALSE(submitEnabled(dialog));
  dialog->textField()->setPlainText("  \n\t ");
  EXPECT_FALSE(submitEnabled(dialog));
  dialog->submit();
  EXPECT_EQ(dialog->phase(), Phase::input);

  dialog->textField()->setPlainText("  The export\nbutton is gone \n");
  ASSERT_TRUE(submitEnabled(dialog));
  dialog->submitButton()->config().action();
  EXPECT_EQ(dialog->phase(), Phase::loading);
  EXPECT_FALSE(dialog->submitButton()->isVisibleTo(dialog));
  EXPECT_FALSE(dialog->doneButton()->isVisibleTo(dialog));
  ASSERT_TRUE(waitUntil([&] { return dialog->phase() == Phase::response; }));
  EXPECT_EQ(dialog->aiResponse(), "<b>Thanks</b>, we will look.");
  auto* shown = dialog->findChild<QLabel*>("jx-routing-bug-report-response");
  EXPECT_EQ(shown->textFormat(), Qt::PlainText);
  EXPECT_EQ(dialog->height(), BugReportDialog::kResponseHeight);

  const auto requests = feedbackRequests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests.front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  EXPECT_EQ(request.body, R"({"prompt":"The export\nbutton is gone"})");

  auto* route = ostrel_ui_kit::OsDialogRoute::of(dialog);
  ASSERT_TRUE(dialog->doneButton()->isVisibleTo(dialog));
  dialog->doneButton()->config().action();
  EXPECT_TRUE(route->isClosed());
}

TEST_F(ToolbarHelpTest, BugReportFailuresEndInTheErrorPhase) {
  start();
  const struct {
    FakeResponse answer;
    Phase phase;
    const char* text;
  } cases[] = {
      {FakeResponse::json(500, R"({"detail":"down"})"), Phase::error, "Failed to submit feedback. Please try again later."},
      {FakeResponse::json(403, "{}"), Phase::error, "Failed to submit feedback. Please try again later."},
      {FakeResponse::text(200, "<html>"), Phase::error, "Something went wrong. Please try again later."},
      {FakeResponse::json(200, "[1]"), Phase::error, "Something went wrong. Please try again later."},
      {FakeResponse::json(201, "{}"), Phase::response, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    server.on("POST", "/api/v1/feedback/", c.answer);
    auto* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->textField()->setPlainText("x");
    dialog->submit();
    ASSERT_TRUE(waitUntil([&] { return dialog->phase() != Phase::loading; }));
    EXPECT_EQ(dialog->phase(), c.phase);
    EXPECT_EQ(c.phase == Phase::error ? dialog->errorMessage() : dialog->aiResponse(), c.text);
    if (c.phase == Phase::error) {
      EXPECT_EQ(dialog->findChild<QLabel*>("jx-routing-bug-report-error")->text(), c.text);
    }
    ostrel_ui_kit::OsDialogRoute::of(dialog)->pop();
    platform::testing::pumpEvents(0);
  }
}

TEST_F(ToolbarHelpTest, ClosingTheBugReportWhileSendingIgnoresTheAnswer) {
  start();
  FakeResponse held = FakeResponse::json(200, R"({"ai_response":"late"})");
  held.holdUntil = "answer";
  server.on("POST", "/api/v1/feedback/", held);
  QPointer<BugReportDialog> dialog = openDialog();
  dialog->textField()->setPlainText("slow");
  dialog->submit();
  ASSERT_TRUE(waitUntil([&] { return feedbackRequests().size() == 1; }));
  auto* route = ostrel_ui_kit::OsDialogRoute::of(dialog);
  route->pop();
  EXPECT_EQ(dialog->phase(), Phase::loading);
  server.release("answer");
  platform::testing::pumpEvents(150);
  if (dialog) EXPECT_EQ(dialog->phase(), Phase::loading);
  EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
}

TEST_F(ToolbarHelpTest, TheHelpMenuFollowsTheSignedInUser) {
  start(userJson(kUid, R"(,"handle":"ann")"));
  ToolbarHelpButton help(registry, frame);
  help.show();
  EXPECT_EQ(help.trigger()->objectName(), "jx-toolbar-help-trigger");
  EXPECT_EQ(help.trigger()->accessibleDescription(), "Help & Support");
  EXPECT_EQ(commandIds(help),
            (std::vector<std::string>{"guide", "|", "shortcuts", "bug-report", "|", "status", "security"}));
  EXPECT_EQ(help.items()[0].label, "Ostrel docs");
  EXPECT_EQ(help.items()[3].label, "Report a bug");

  auto* oldController = help.controller();
  QPointer<QWidget> oldTrigger = help.trigger();
  ASSERT_TRUE(oldController->toggleFromTrigger());
  EXPECT_TRUE(oldController->menuIsShowing());
  auto* menu = help.menu()->menuWidget();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu->findChild<QWidget*>("jx-toolbar-help-item-security"), nullptr);
  EXPECT_EQ(menu->findChild<QWidget*>("jx-toolbar-help-item-help-center"), nullptr);

  // Another user with a coworker profile: the open menu goes, the new one has seven commands.
  User other = User::fromJson(ostrel_api::Json::parse(
      userJson("99999999-2222-3333-4444-555555555555", R"(,"handle":"bob","coworker_profile":{})")));
  users->onUserWasExternallyUpdated(other);
  platform::testing::pumpEvents(20);
  EXPECT_NE(help.controller(), oldController);
  EXPECT_TRUE(oldTrigger.isNull());
  EXPECT_EQ(help.menu()->menuWidget(), nullptr);
  EXPECT_EQ(help.trigger()->objectName(), "jx-toolbar-help-trigger");
  EXPECT_EQ(commandIds(help), (std::vector<std::string>{"help-center", "guide", "message", "|", "shortcuts",
                                                        "bug-report", "|", "status", "security"}));
  EXPECT_EQ(help.items()[0].label, "Help Center");
  EXPECT_EQ(help.items()[2].label, "Ostrel support");

  // Commands: web pages through the launcher, the help centre of the signed-in user.
  run(help, "guide");
  run(help, "status");
  run(help, "security");
  ASSERT_EQ(launcher->opened().size(), 3u);
  EXPECT_EQ(launcher->opened()[0], docsUrl());
  EXPECT_EQ(launcher->opened()[1], statusUrl());
  EXPECT_EQ(launcher->opened()[2], securityUrl());
  run(help, "help-center");
  platform::testing::pumpEvents(20);
  EXPECT_EQ(currentAddress(), "/@bob/help-center");
  run(help, "bug-report");
  EXPECT_NE(window->findChild<BugReportDialog*>(), nullptr);
}

TEST_F(ToolbarHelpTest, CoworkerButtonsOpenTheBugReportAndTheSupportChat) {
  start();
  int chats = 0;
  registry->provide<ToolbarHelpActions>(std::make_shared<ToolbarHelpActions>(
      ToolbarHelpActions{[&](QWidget*) { ++chats; }, nullptr}));
  ToolbarContactSupportButton support(registry, frame);
  ToolbarBugReportButton bug(registry, frame);
  EXPECT_EQ(support.button()->accessibleDescription(), "Contact support");
  EXPECT_EQ(bug.button()->accessibleDescription(), "Report a bug");
  EXPECT_EQ(support.button()->size(), QSize(51, 51));
  support.button()->config().action();
  EXPECT_EQ(chats, 1);
  bug.button()->config().action();
  EXPECT_NE(window->findChild<BugReportDialog*>(), nullptr);
}

}  // namespace
}  // namespace varnook::routing

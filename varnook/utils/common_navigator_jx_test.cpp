#include "varnook/utils/common_navigator_jx.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "platform/testing/debug_print_capture.h"
#include "varnook/routing/testing/routes_fixture.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook {
namespace {

class CommonNavigatorJxTest : public routing::RegistryRoutesFixture {
 protected:
  void SetUp() override {
    RegistryRoutesFixture::SetUp();
    registry->provide<CurrentUserBloc>(currentUser);
    signInNow();
    window.resize(400, 300);
    window.show();
  }
  void TearDown() override {
    currentUser->close();
    RegistryRoutesFixture::TearDown();
  }

  ostrel_ui_kit::OsDialogRoute* openDialog() {
    return ostrel_ui_kit::showOsDialog(page, [](ostrel_ui_kit::OsDialogRoute*) { return new QLabel("dialog"); });
  }
  int openDialogs() const {
    int open = 0;
    for (auto* dialog : window.findChildren<ostrel_ui_kit::OsDialogRoute*>()) open += dialog->isClosed() ? 0 : 1;
    return open;
  }
  void becomeRestrictedCoworker() {
    auto coworker = *users->cachedUser();
    coworker.type = ostrel_api::UserType::coworker;
    users->onUserWasExternallyUpdated(coworker);
    ostrel_api::CoworkerWorkPolicy::instance()->setWorkRoutingEnabled(true);
    settle();
  }

  std::shared_ptr<CurrentUserBloc> currentUser = std::make_shared<CurrentUserBloc>(users);
  CommonNavigatorJx navigator{registry};
  QWidget window;
  QWidget* page = new QWidget(&window);
  ostrel_common::LearningModule module{"m-1"};
};

TEST_F(CommonNavigatorJxTest, ClosingAllPopupsClosesEveryDialogAndLeavesThePage) {
  navigator.closeAllPopups(page);
  EXPECT_EQ(openDialogs(), 0);
  openDialog();
  openDialog();
  EXPECT_EQ(openDialogs(), 2);
  navigator.closeAllPopups(page);
  EXPECT_EQ(openDialogs(), 0);
  EXPECT_TRUE(page->isVisible());
  navigator.closeAllPopups(nullptr);
}

TEST_F(CommonNavigatorJxTest, SessionWorkReplacesTheAddressAfterClosingPopups) {
  openDialog();
  navigator.goToSessionWorkReplacingCurrentPage(page, "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
  settle();
  EXPECT_EQ(openDialogs(), 0);
  EXPECT_EQ(current(), "/sessions/aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");
  EXPECT_EQ(reported(), "/sessions/aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");

  // A uid that is no UUID goes nowhere and is reported.
  platform::testing::DebugPrintCapture printed;
  openDialog();
  navigator.goToSessionWorkReplacingCurrentPage(page, "not-a-uuid");
  settle();
  EXPECT_TRUE(printed.printed("session uid"));
  EXPECT_EQ(openDialogs(), 1);
  EXPECT_EQ(current(), "/sessions/aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");
}

TEST_F(CommonNavigatorJxTest, LearningOpensTheModulePageAboveTheCurrentOne) {
  go("/settings/profile");
  openDialog();
  navigator.goToLearning(page, module);
  settle();
  EXPECT_EQ(openDialogs(), 0);
  EXPECT_EQ(where(), "/ > /settings/profile > /learning/modules/m-1 @2");
}

TEST_F(CommonNavigatorJxTest, AnArticleOpensAboveTheCurrentPageAfterClosingPopups) {
  go("/settings/profile");
  openDialog();
  ostrel_common::CommonNavigator& shared = navigator;
  shared.goToArticle(page, "getting-started", true);
  settle();
  EXPECT_EQ(openDialogs(), 0);
  EXPECT_EQ(where(), "/ > /settings/profile > /article/getting-started @2");

  // No article id: nothing opens and the fault is reported.
  platform::testing::DebugPrintCapture printed;
  openDialog();
  shared.goToArticle(page, "");
  settle();
  EXPECT_TRUE(printed.printed("article id"));
  EXPECT_EQ(openDialogs(), 1);
  EXPECT_EQ(where(), "/ > /settings/profile > /article/getting-started @2");
}

TEST_F(CommonNavigatorJxTest, RestrictedCoworkersLearnInsideTheirSessions) {
  becomeRestrictedCoworker();
  const auto before = where();
  {
    platform::testing::DebugPrintCapture printed;
    navigator.goToLearning(page, module);
    settle();
    EXPECT_TRUE(printed.printed("learning dialog"));
    EXPECT_EQ(where(), before);
  }
  std::vector<std::string> shown;
  navigator.setSessionLearningDialog(
      [&](QWidget* context, const ostrel_common::LearningModule& m) { shown.push_back(context == page ? m.uid : "?"); });
  openDialog();
  navigator.goToLearning(page, module);
  settle();
  EXPECT_EQ(shown, (std::vector<std::string>{"m-1"}));
  // The dialog opens over whatever is open; nothing is navigated.
  EXPECT_EQ(openDialogs(), 1);
  EXPECT_EQ(where(), before);
}

}  // namespace
}  // namespace varnook

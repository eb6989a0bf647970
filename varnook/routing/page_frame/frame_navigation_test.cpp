#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/providers/registry.h"
#include "varnook/common/keyboard_shortcuts/keyboard_shortcuts_help_dialog.h"
#include "varnook/common/left_nav/app_left_nav.h"
#include "varnook/common/left_nav/left_nav_menu.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/routing/routes/profile_routes.h"
#include "varnook/routing/shell_pages.h"
#include "varnook/routing/testing/shell_page_fixture.h"

namespace varnook::routing {
namespace {

using platform::testing::pumpEvents;

class FrameNavigationTest : public varnook::testing::ShellPageFixture {
 protected:
  void show(const RoutePathPtr& path, int width) {
    // A page binds the frame while its route is the current one.
    go(path->fullUrl());
    mountRoute(path);
    frame->setRoutePath(path);
    window->resize(width, 700);
    frame->resize(width, 700);
    pumpEvents(20);
  }
  std::shared_ptr<LeftNavBloc> nav() { return registry->read<LeftNavBloc>(); }
  QAbstractButton* menuButton() { return frame->toolbar()->findChild<QAbstractButton*>("jx-toolbar-main-menu-button"); }
};

using FrameNavigationTestShortcuts = FrameNavigationTest;

TEST_F(FrameNavigationTest, CustomerProfileDocksOnWideWindowsAndOverlaysOnNarrowOnes) {
  start();
  show(std::make_shared<ProfilePath>("ann"), 1100);
  ASSERT_NE(frame->dockedNavigation(), nullptr);
  EXPECT_EQ(frame->dockedNavigation()->width(), 208);
  EXPECT_EQ(frame->overlayNavigation(), nullptr);
  // The docked panel sits beside the body.
  EXPECT_GE(frame->body()->x(), 208);

  frame->resize(1000, 700);
  pumpEvents(20);
  EXPECT_EQ(frame->dockedNavigation(), nullptr);
  EXPECT_EQ(frame->body()->x(), 0);
  ASSERT_NE(menuButton(), nullptr);
  menuButton()->click();
  pumpEvents(20);
  ASSERT_NE(frame->overlayNavigation(), nullptr);
  EXPECT_EQ(frame->overlayNavigation()->width(), 250 + 24);
  EXPECT_TRUE(nav()->state().isOpened);

  // Escape closes it.
  frame->overlayNavigation()->setFocus();
  QTest::keyClick(frame->overlayNavigation(), Qt::Key_Escape);
  pumpEvents(20);
  EXPECT_FALSE(nav()->state().isOpened);
  EXPECT_EQ(frame->overlayNavigation(), nullptr);
}

TEST_F(FrameNavigationTest, TheMenuButtonHidesAndShowsTheDockedPanel) {
  start();
  show(std::make_shared<ProfilePath>("ann"), 1100);
  ASSERT_NE(frame->dockedNavigation(), nullptr);
  ASSERT_NE(menuButton(), nullptr);
  menuButton()->click();
  pumpEvents(20);
  EXPECT_TRUE(nav()->state().isSidebarCollapsed);
  EXPECT_FALSE(nav()->state().isOpened);
  EXPECT_EQ(frame->dockedNavigation(), nullptr);
  EXPECT_EQ(frame->overlayNavigation(), nullptr);
  menuButton()->click();
  pumpEvents(20);
  EXPECT_NE(frame->dockedNavigation(), nullptr);
}

TEST_F(FrameNavigationTest, PagesOutsideTheListAndPagesWithoutNavigationNeverDock) {
  start();
  // A page outside the docking list: the overlay only.
  registerShellPages();
  show(std::make_shared<NonScrollablePageFrameDemoPath>(), 1400);
  EXPECT_EQ(frame->dockedNavigation(), nullptr);
  ASSERT_NE(frame->boundBloc(), nullptr);
  EXPECT_TRUE(frame->boundBloc()->state().config.navigationAvailable());
  nav()->send<LeftNavMenuOpeningRequested>();
  pumpEvents(20);
  EXPECT_TRUE(nav()->state().isOpened);
  EXPECT_NE(frame->overlayNavigation(), nullptr);
  // A page that keeps only its own chrome closes an open menu.
  RoutePageFrameBloc bare;
  RoutePageFrameConfig config;
  config.hideStandardChrome = true;
  bare.add(RoutePageFrameUpdateConfig{config});
  pumpEvents(0);
  frame->bind(bare);
  pumpEvents(20);
  EXPECT_EQ(frame->overlayNavigation(), nullptr);
  EXPECT_FALSE(nav()->state().isOpened);
  bare.close();
  pumpEvents(0);
}

TEST_F(FrameNavigationTest, EntriesLeadToTheirPlaces) {
  std::optional<LeftNavUser> ann = LeftNavUser{{"11111111-2222-3333-4444-555555555555", "ann", "ann", false},
                                               ostrel_api::UserType::customer};
  const struct {
    LeftNavMenuId id;
    const char* address;  // empty: no place
  } cases[] = {
      {LeftNavMenuId::home, "/"},
      {LeftNavMenuId::datasetsYourDatasets, "/@ann/datasets"},
      {LeftNavMenuId::projectsAddNew, "/@ann/projects/add"},
      {LeftNavMenuId::analyticsHeatmap, "/analytics/heatmap"},
      {LeftNavMenuId::coworkerLessons, ""},
      {LeftNavMenuId::datasetsHeader, ""},
  };
  for (const auto& c : cases) {
    auto path = leftNavDestination(c.id, ann);
    EXPECT_EQ(path ? path->fullUrl() : std::string(), c.address) << c.address;
  }
  // Own places need somebody to name.
  EXPECT_EQ(leftNavDestination(LeftNavMenuId::datasetsYourDatasets, std::nullopt), nullptr);
  EXPECT_NE(leftNavDestination(LeftNavMenuId::home, std::nullopt), nullptr);
}

}  // namespace
}  // namespace varnook::routing

namespace varnook::routing {
namespace {

TEST_F(FrameNavigationTestShortcuts, EachFrameHasItsShortcutRegistryAndHelpKey) {
  start();
  auto* registryOfBody = RoutePageFrame::keyboardShortcutsOf(frame->body());
  ASSERT_NE(registryOfBody, nullptr);
  EXPECT_EQ(registryOfBody, frame->keyboardShortcuts());
  registryOfBody->registerContext(Viewer3dKeyboardShortcuts::context());
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
  QApplication::sendEvent(frame->body(), &press);
  pumpEvents(20);
  auto* dialog = KeyboardShortcutsHelpDialog::shownFor(frame);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChildren<QWidget*>(QRegularExpression("^jx-keyboard-shortcuts-group-")).size(), 7);
  dialog->close();
  pumpEvents(20);
  QWidget outside;
  EXPECT_EQ(RoutePageFrame::keyboardShortcutsOf(&outside), nullptr);
}

}  // namespace
}  // namespace varnook::routing

#include "ostrel_ui_kit/components/platform_specific/web/layouts/ui_kit_web_scaffold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

class ScaffoldTest : public OsThemeTest<true> {
 protected:
  void SetUp() override {
    OsThemeTest<true>::SetUp();
    OsMotion::instance().setReduced(true);
  }
  void TearDown() override {
    OsMotion::instance().setReduced(false);
    OsThemeTest<true>::TearDown();
  }
};

struct Nav : QWidget {
  QSize sizeHint() const override { return {280, 600}; }
};

bool sendKey(QWidget* w, QEvent::Type type, bool repeat = false) {
  QKeyEvent e(type, Qt::Key_Escape, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(w, &e);
  return e.isAccepted();
}

TEST_F(ScaffoldTest, DockedPadsTheBody) {
  auto* body = new QWidget;
  UIKitWebScaffold s({.navigation = new Nav, .body = body, .dockedNavigationWidth = 250});
  s.resize(1200, 800);
  s.show();
  pumpEvents(0);
  EXPECT_TRUE(s.docked());
  EXPECT_EQ(body->x(), 250);
  EXPECT_EQ(s.drawer()->geometry(), QRect(0, 0, 250, 800));
  EXPECT_DOUBLE_EQ(s.expansion(), 0);
  EXPECT_FALSE(s.barrier()->isVisible());
  EXPECT_FALSE(sendKey(&s, QEvent::KeyPress));
}

TEST_F(ScaffoldTest, OverlayOpensAndAsksToClose) {
  int dismissed = 0;
  auto* body = new QLineEdit;
  UIKitWebScaffold s({.navigation = new Nav, .body = body});
  s.resize(800, 600);
  s.show();
  pumpEvents(0);
  EXPECT_FALSE(s.drawer()->isVisible());
  s.update(true, 0, [&] { ++dismissed; });
  EXPECT_DOUBLE_EQ(s.expansion(), 1);
  EXPECT_TRUE(s.barrier()->isVisible());
  EXPECT_EQ(s.drawer()->geometry(), QRect(0, 0, 280, 600));
  EXPECT_EQ(body->focusPolicy(), Qt::NoFocus);  // the body takes no focus while dimmed
  QTest::mouseClick(s.barrier(), Qt::LeftButton, {}, QPoint(600, 300));
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(s.overlayOpen());  // closes only when the owner says so
  // Escape: handled on key-down, and its repeats and release go nowhere else.
  EXPECT_TRUE(sendKey(&s, QEvent::KeyPress));
  EXPECT_EQ(dismissed, 2);
  EXPECT_TRUE(sendKey(&s, QEvent::KeyPress, true));
  EXPECT_TRUE(sendKey(&s, QEvent::KeyRelease));
  s.update(false, 0, [&] { ++dismissed; });
  EXPECT_DOUBLE_EQ(s.expansion(), 0);
  EXPECT_EQ(body->focusPolicy(), Qt::StrongFocus);
  EXPECT_FALSE(sendKey(&s, QEvent::KeyPress));
}

TEST_F(ScaffoldTest, OverlayWithoutCallbackHasNoBarrier) {
  UIKitWebScaffold s({.navigation = new Nav, .body = new QWidget, .isNavigationOpen = true});
  s.resize(800, 600);
  s.show();
  pumpEvents(0);
  EXPECT_TRUE(s.overlayOpen());
  EXPECT_FALSE(s.barrier()->isVisible());
  EXPECT_FALSE(sendKey(&s, QEvent::KeyPress));
}

TEST_F(ScaffoldTest, DockingJumpsWithoutAnimation) {
  OsMotion::instance().setReduced(false);
  UIKitWebScaffold s({.navigation = new Nav, .body = new QWidget, .isNavigationOpen = true,
                      .onNavigationDismissed = [] {}});
  s.resize(800, 600);
  s.show();
  EXPECT_DOUBLE_EQ(s.expansion(), 1);
  s.update(true, 250, [] {});
  EXPECT_DOUBLE_EQ(s.expansion(), 0);
  EXPECT_FALSE(s.barrier()->isVisible());
}

TEST(BorderBannerTest, CopiesAcrossTheWindow) {
  EXPECT_EQ(uiKitBorderBannerCopies("HELLO", 1000), 8);
  EXPECT_EQ(uiKitBorderBannerCopies(QString(100, 'x'), 1000), 1);
}

}  // namespace

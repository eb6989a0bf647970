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

// A window that counts the Escape events that reach it.
struct Host : QWidget {
  int escapes = 0;
  void keyPressEvent(QKeyEvent* e) override { escapes += e->key() == Qt::Key_Escape; }
  void keyReleaseEvent(QKeyEvent* e) override { escapes += e->key() == Qt::Key_Escape; }
};

TEST_F(ScaffoldTest, EscapeWithFocusAboveTheScaffoldClosesTheNavigation) {
  Host window;
  window.setFocusPolicy(Qt::StrongFocus);
  window.resize(800, 600);
  auto* holder = new QWidget(&window);
  holder->resize(800, 600);
  auto* sibling = new QLineEdit(&window);
  int dismissed = 0;
  auto* s = new UIKitWebScaffold({.navigation = new Nav, .body = new QWidget}, holder);
  s->resize(800, 600);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.setFocus();
  ASSERT_EQ(QApplication::focusWidget(), &window);

  sendKey(&window, QEvent::KeyPress);  // closed: the window sees the key
  EXPECT_EQ(window.escapes, 1);

  s->update(true, 0, [&] { ++dismissed; });
  sendKey(&window, QEvent::KeyPress);
  sendKey(&window, QEvent::KeyPress, true);
  sendKey(&window, QEvent::KeyRelease);
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(window.escapes, 1);  // the press, its repeat and its release stopped at the scaffold
  sendKey(holder, QEvent::KeyPress);  // a holder between window and scaffold counts as above it
  EXPECT_EQ(dismissed, 2);
  sendKey(holder, QEvent::KeyRelease);

  // Focus beside the scaffold, a dialog on top, or a disabled holder: not the scaffold's key.
  sibling->setFocus();
  sendKey(sibling, QEvent::KeyPress);  // the line edit lets it through to the window
  EXPECT_EQ(dismissed, 2);
  window.setFocus();
  {
    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    pumpEvents(0);
    sendKey(&window, QEvent::KeyPress);
    EXPECT_EQ(dismissed, 2);
  }
  holder->setEnabled(false);
  sendKey(&window, QEvent::KeyPress);
  EXPECT_EQ(dismissed, 2);
  EXPECT_EQ(window.escapes, 4);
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

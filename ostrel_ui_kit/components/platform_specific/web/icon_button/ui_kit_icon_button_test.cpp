#include "ostrel_ui_kit/components/platform_specific/web/icon_button/ui_kit_icon_button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using IconButtonTest = OsThemeTest<true>;

const UIKitIcon kCopy = UIKitIcon::fromCodePoint(0xF0C5, UIKitIconFamily::light);
const UIKitIcon kCopySolid = UIKitIcon::fromCodePoint(0xF0C5, UIKitIconFamily::solid);

TEST_F(IconButtonTest, PressedWinsOverHovered) {
  UIKitIconButton b({.icon = kCopy, .hoverIcon = kCopySolid, .color = 0xFF111111, .hoverColor = 0xFF222222,
                     .pressedColor = 0xFF333333});
  EXPECT_EQ(b.shownColor(), 0xFF111111u);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&b, &enter);
  EXPECT_EQ(b.shownColor(), 0xFF222222u);
  EXPECT_EQ(b.shownIcon(), kCopySolid);
  QTest::mousePress(&b, Qt::LeftButton);
  EXPECT_EQ(b.shownColor(), 0xFF333333u);
  // Dragging off cancels the press and runs nothing.
  QMouseEvent move(QEvent::MouseMove, QPointF(-50, -50), QPointF(-50, -50), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&b, &move);
  EXPECT_FALSE(b.isPressed());
  EXPECT_EQ(b.shownColor(), 0xFF222222u);
}

TEST_F(IconButtonTest, WithoutActionItCannotBeTabbedTo) {
  UIKitIconButton b({.icon = kCopy});
  EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
  int runs = 0;
  UIKitIconButton a({.icon = kCopy, .onPressed = [&] { ++runs; }});
  EXPECT_EQ(a.focusPolicy(), Qt::StrongFocus);
  QTest::mouseClick(&a, Qt::LeftButton);
  QTest::keyClick(&a, Qt::Key_Return);
  EXPECT_EQ(runs, 2);
}

TEST_F(IconButtonTest, ActionButtonDisabledWithoutAction) {
  UIKitActionButton off({.tooltip = "Isolate", .icon = kCopy, .hoverIcon = kCopySolid});
  EXPECT_FALSE(off.isEnabledButton());
  EXPECT_EQ(off.cursor().shape(), Qt::ForbiddenCursor);
  EXPECT_TRUE(off.iconButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(off.fillColor(), 0xFF1E1E1Eu);
  UIKitActionButton on({.onPressed = [] {}, .tooltip = "Isolate", .icon = kCopy, .hoverIcon = kCopySolid,
                        .backgroundColor = 0xFF123456});
  EXPECT_EQ(on.fillColor(), 0xFF123456u);
  EXPECT_EQ(on.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace

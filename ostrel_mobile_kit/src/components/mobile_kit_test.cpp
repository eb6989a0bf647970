#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_mobile_kit/src/components/mobile_buttons.h"
#include "ostrel_mobile_kit/src/components/mobile_cards.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_mobile_kit;
using namespace ostrel_ui_kit;

namespace {
using MobileKitTest = OsThemeTest<true>;
}  // namespace

TEST_F(MobileKitTest, RingFollowsTheHighlightModeWithoutAFocusChange) {
  int runs = 0;
  ButtonFocus focus("Retry", [&] { ++runs; }, 0xFFFFFFFF, new QWidget);
  focus.resize(100, 40);
  focus.show();
  FocusHighlight::instance().setMode(FocusHighlight::Mode::touch);
  focus.setFocus();
  QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(&focus, &in);
  EXPECT_FALSE(focus.ringShown());
  QTest::keyClick(&focus, Qt::Key_A);  // any key switches to keyboard mode
  EXPECT_TRUE(focus.ringShown());
  EXPECT_EQ(runs, 0);
}

TEST_F(MobileKitTest, ActivationKeysAndModifiers) {
  int runs = 0;
  ButtonFocus focus("Retry", [&] { ++runs; }, 0xFFFFFFFF, new QWidget);
  QKeyEvent shiftSpace(QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier);
  QCoreApplication::sendEvent(&focus, &shiftSpace);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(shiftSpace.isAccepted());
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(&focus, &space);
  EXPECT_EQ(runs, 1);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(&focus, &release);
  EXPECT_TRUE(release.isAccepted());
  EXPECT_EQ(runs, 1);
  QKeyEvent keypadEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
  QCoreApplication::sendEvent(&focus, &keypadEnter);
  EXPECT_EQ(runs, 2);

  ButtonFocus inert("Nothing", nullptr, 0xFFFFFFFF, new QWidget);
  EXPECT_EQ(inert.focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(inert.isEnabledButton());
  EXPECT_FALSE(inert.ringShown());
}

TEST_F(MobileKitTest, SecondaryButtonPressFillWithoutAnimationUnderReducedMotion) {
  OsMotion::instance().setReduced(true);
  int taps = 0;
  SecondaryButton button("Retry", [&] { ++taps; });
  button.resize(200, 52);
  button.show();
  EXPECT_EQ(button.focusColor(), OstrelTokenTheme::of(&button).textPrimary);
  EXPECT_EQ(Pressable::durationMs(), 0);
  QTest::mousePress(button.pressable(), Qt::LeftButton, {}, QPoint(100, 26));
  EXPECT_EQ(button.fillColor(), OstrelTokenTheme::of(&button).surface);
  QTest::mouseRelease(button.pressable(), Qt::LeftButton, {}, QPoint(100, 26));
  EXPECT_EQ(qAlpha(button.fillColor()), 0);
  EXPECT_EQ(taps, 1);
  OsMotion::instance().setReduced(false);
  EXPECT_EQ(Pressable::durationMs(), 120);
  EXPECT_EQ(MobileSkin::action(&button).fontSize, 17);
  EXPECT_EQ(MobileSkin::action(&button).letterSpacing, 0.0);
}

TEST_F(MobileKitTest, IconAndCards) {
  MobileIcon icon(mobileSolidIcon(0xF071), 16, 0xFFD93636);
  EXPECT_EQ(icon.size(), QSize(16, 16));
  EXPECT_EQ(icon.glyph().codePoint, 0xF071u);
  MobileCard card(new QLabel("x"));
  EXPECT_EQ(card.fillColor(), OstrelTokenTheme::of(&card).surfaceRaised);
  EXPECT_EQ(card.radius(), 32);
  int retries = 0;
  MobileRecoveryCard recovery("Video unavailable. You can keep going.", "Retry", [&] { ++retries; });
  recovery.resize(360, 200);
  recovery.show();
  EXPECT_EQ(recovery.messageLabel()->text(), "Video unavailable. You can keep going.");
  EXPECT_TRUE(recovery.messageLabel()->wordWrap());
  QTest::mouseClick(recovery.button()->pressable(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(retries, 1);
}

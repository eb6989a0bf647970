#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/os_button_content.h"
#include "ostrel_ui_kit/components/common/os_route.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { applyOstrelAppTheme(false); }
  void TearDown() override {
    OstrelTokenTheme::instance().resetForTesting();
    pumpEvents(0);
  }
};

TEST_F(ButtonTest, HugsItsContentWithSizeTablePadding) {
  UIKitButton b({.label = "Save", .size = UIKitButtonSize::md, .action = [] {}});
  const QFontMetricsF fm(UIKitTheme::osButton().withSize(14).toFont());
  const int expected = qCeil(qCeil(fm.horizontalAdvance("Save") + 40) + 2 * 4.0);
  EXPECT_EQ(b.sizeHint().width(), expected);
  EXPECT_EQ(b.sizeHint().height(), 40 + UIKitPushButton::kRise);
  EXPECT_EQ(b.horizontalPadding(), 4);
  UIKitButton lg({.label = "Save", .size = UIKitButtonSize::lg, .action = [] {}});
  EXPECT_EQ(lg.sizeHint().height(), 48 + UIKitPushButton::kRise);
  EXPECT_EQ(lg.buttonContent()->look().iconSize, 18);
  EXPECT_EQ(uiKitButtonSizeMetrics(UIKitButtonSize::xs).iconGap, 6);
}

TEST_F(ButtonTest, StyleColoursAndDisabledOutlines) {
  const auto tokens = OstrelTokenTheme::of(nullptr);
  UIKitButton primary({.label = "Go", .action = [] {}});
  EXPECT_EQ(primary.options().fillColor, tokens.brand);
  EXPECT_EQ(primary.outlineColor(), tokens.brand);
  EXPECT_EQ(primary.foregroundColor(), 0xFFFFFFFFu);
  UIKitButton danger({.label = "Delete", .style = UIKitButtonStyle::danger, .action = [] {}});
  EXPECT_EQ(danger.options().fillColor, 0xFFD93636u);
  UIKitButton custom({.label = "Delete", .style = UIKitButtonStyle::danger, .action = [] {},
                      .customColor = 0xFF123456});
  EXPECT_EQ(custom.options().fillColor, 0xFF123456u);
  UIKitButton ghost({.label = "More", .style = UIKitButtonStyle::ghost, .action = [] {}});
  EXPECT_EQ(ghost.foregroundColor(), tokens.brandText);
  EXPECT_EQ(ghost.buttonContent()->look().style.fontWeight, 700);
  EXPECT_FALSE(ghost.options().pressOffset);
  EXPECT_EQ(ghost.faceOffset(), 0);

  UIKitButton offSecondary({.label = "x", .style = UIKitButtonStyle::secondary});
  EXPECT_TRUE(offSecondary.isDisabled());
  EXPECT_EQ(offSecondary.outlineColor(), 0xFFE8E8E8u);  // web border, light
  EXPECT_EQ(offSecondary.foregroundColor(), 0xFF9E9E9Eu);
  UIKitButton offGhost({.label = "x", .style = UIKitButtonStyle::ghost, .action = [] {}, .enabled = false});
  EXPECT_EQ(qAlpha(offGhost.outlineColor()), 0);
  UIKitButton offPrimary({.label = "x", .action = [] {}, .enabled = false});
  EXPECT_EQ(offPrimary.options().fillColor, 0xFFD2D4D9u);
  EXPECT_EQ(offPrimary.outlineColor(), 0xFFD2D4D9u);
  EXPECT_EQ(offPrimary.focusPolicy(), Qt::NoFocus);
}

TEST_F(ButtonTest, PillPaddingIsAQuarterOfTheHeight) {
  UIKitPushButton b({.height = 48, .radius = 9999, .contentSizing = true});
  EXPECT_EQ(b.horizontalPadding(), 12);
  UIKitPushButton fixed({.width = 100, .height = 30});
  EXPECT_EQ(fixed.horizontalPadding(), 0);
  EXPECT_EQ(fixed.sizeHint(), QSize(100, 30 + UIKitPushButton::kRise));
}

TEST_F(ButtonTest, KeyboardRunsAtOnceAndATapWaitsForThePressAnimation) {
  int runs = 0;
  UIKitButton b({.label = "Run", .action = [&] { ++runs; }});
  b.resize(b.sizeHint());
  b.show();
  QTest::keyClick(&b, Qt::Key_Space);
  EXPECT_EQ(runs, 1);
  QTest::keyClick(&b, Qt::Key_Return);
  EXPECT_EQ(runs, 2);

  EXPECT_EQ(b.faceOffset(), -4);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_EQ(runs, 2);  // not before the face has gone down
  ASSERT_TRUE(waitUntil([&] { return runs == 3; }, 2000));
  ASSERT_TRUE(waitUntil([&] { return b.pressValue() == 0; }, 2000));
  EXPECT_EQ(b.faceOffset(), -4);
}

TEST_F(ButtonTest, ReleaseOutsideCancelsAndARemovedActionIsNotCalled) {
  int runs = 0;
  UIKitPushButton b({.width = 80, .height = 40});
  b.setAction([&] { ++runs; });
  b.resize(b.sizeHint());
  b.show();
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 10));
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(500, 500));
  EXPECT_EQ(b.pressValue(), 0);
  pumpEvents(200);
  EXPECT_EQ(runs, 0);

  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 10));
  b.setAction(nullptr);
  pumpEvents(250);
  EXPECT_EQ(runs, 0);
}

TEST_F(ButtonTest, ATapInARouteThatClosedMeanwhileDoesNothing) {
  int runs = 0;
  QWidget window;
  auto* route = new QWidget(&window);
  osMarkRoute(route);
  auto* b = new UIKitPushButton({.width = 80, .height = 40}, route);
  b->setAction([&] { ++runs; });
  b->resize(b->sizeHint());
  window.show();
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 10));
  osMarkRouteClosing(route);
  pumpEvents(250);
  EXPECT_EQ(runs, 0);
}

TEST_F(ButtonTest, FocusColourKeepsTheOutlineVisible) {
  const auto tokens = OstrelTokenTheme::of(nullptr);  // product palette, light
  UIKitPushButton onCanvas({.fillColor = 0});
  EXPECT_EQ(onCanvas.focusColor(), tokens.brand);  // orange on white reaches 3:1
  UIKitPushButton onBrand({.fillColor = tokens.brand});
  EXPECT_NE(onBrand.focusColor(), tokens.brand);
  UIKitPushButton onGrey({.fillColor = 0xFF777777});
  const QRgb c = onGrey.focusColor();
  EXPECT_TRUE(c == tokens.brandText || c == 0xFFFFFFFF || c == 0xFF000000);
  onGrey.setAction([] {});
  QFocusEvent mouseFocus(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(&onGrey, &mouseFocus);
  EXPECT_FALSE(onGrey.focusHighlight());  // a click focus shows no outline
  QFocusEvent tabFocus(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&onGrey, &tabFocus);
  EXPECT_TRUE(onGrey.focusHighlight());
  EXPECT_EQ(onGrey.outlineColor(), c);
}

TEST_F(ButtonTest, PresetsFollowTheirTables) {
  const auto tokens = OstrelTokenTheme::of(nullptr);
  std::unique_ptr<UIKitPushButton> one(makeUIKitButtonTypeOne({.action = [] {}, .label = "OK"}));
  EXPECT_EQ(one->options().fillColor, tokens.brand);
  auto* label = qobject_cast<OsButtonContent*>(one->content());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->look().color, 0xFFFFFFFFu);  // orange fill always takes white
  std::unique_ptr<UIKitPushButton> offOne(makeUIKitButtonTypeOne({.label = "OK"}));
  EXPECT_FALSE(offOne->hasAction());
  EXPECT_EQ(qobject_cast<OsButtonContent*>(offOne->content())->look().color, 0xFF9E9E9Eu);
  std::unique_ptr<UIKitPushButton> two(makeUIKitButtonTypeTwo([] {}, "Two", 120, std::nullopt));
  EXPECT_EQ(qobject_cast<OsButtonContent*>(two->content())->look().color, 0xFFB24E2Du);
  EXPECT_EQ(two->sizeHint(), QSize(120, 48 + UIKitPushButton::kRise));
  std::unique_ptr<UIKitPushButton> five(makeUIKitButtonTypeFive([] {}, "", 50, 30, std::nullopt));
  EXPECT_EQ(five->content(), nullptr);
  EXPECT_FALSE(five->options().pressOffset);
}

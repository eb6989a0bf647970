#include "ostrel_ui_kit/components/dialogs/confirm_dialog.h"

#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using ConfirmDialogTest = OsThemeTest<false>;

}  // namespace

TEST_F(ConfirmDialogTest, AutoSizeShrinksInStepsAndStopsAtTheMinimum) {
  const OsTextStyle style = UIKitTheme::osButton();
  EXPECT_EQ(osAutoSizeFontSize({"OK"}, style, 300, 2, 12), style.fontSize);
  const double narrow = osAutoSizeFontSize({"OK", "A RATHER LONG CANCEL LABEL"}, style, 120, 1, 8);
  EXPECT_LT(narrow, style.fontSize);
  EXPECT_EQ(narrow, std::floor(narrow));
  // The shared size is the one the longer label needs.
  EXPECT_EQ(narrow, osAutoSizeFontSize({"A RATHER LONG CANCEL LABEL"}, style, 120, 1, 8));
  EXPECT_EQ(osAutoSizeFontSize({"UNBREAKABLEWORDTHATNEVERFITS"}, style, 20, 2, 12), 12);
  EXPECT_EQ(osAutoSizeFontSize({"x"}, style, 0, 2, 12), 12);
}

TEST_F(ConfirmDialogTest, ButtonsRunTheirActionsAndCancelCanBeHidden) {
  QWidget window;
  window.resize(500, 700);
  int confirms = 0, cancels = 0;
  auto* dialog = new ConfirmDialog({.title = "End the session?",
                                    .confirmLabel = "End",
                                    .cancelLabel = "Keep working",
                                    .onConfirm = [&] { ++confirms; },
                                    .onCancel = [&] { ++cancels; },
                                    .confirmProgress = 0.5,
                                    .width = 360.0},
                                   &window);
  EXPECT_EQ(dialog->dialogWidth(), 360);
  ASSERT_NE(dialog->cancelButton(), nullptr);
  EXPECT_EQ(dialog->confirmButton()->options().progress, 0.5);
  EXPECT_EQ(dialog->confirmButton()->options().fillColor, OstrelTokenTheme::of(&window).brand);
  EXPECT_EQ(dialog->cancelButton()->options().fillColor, 0u);
  EXPECT_EQ(dialog->cancelButton()->options().borderColor, UIKitColor::getWebBorderColor(&window));
  const QRgb primary = OstrelTokenTheme::instance().currentTheme()->primary;
  EXPECT_EQ(dialog->frame()->backgroundColor(), UIKitColor::lighten(primary, 70));
  window.show();
  QTest::keyClick(dialog->confirmButton(), Qt::Key_Space);
  QTest::keyClick(dialog->cancelButton(), Qt::Key_Space);
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(cancels, 1);

  ConfirmDialog lone({.title = "Done", .onConfirm = [] {}, .hideCancel = true, .backgroundColor = 0xFF101010},
                     &window);
  EXPECT_EQ(lone.cancelButton(), nullptr);
  EXPECT_EQ(lone.dialogWidth(), 500);  // the window's width
  EXPECT_EQ(lone.frame()->backgroundColor(), 0xFF101010u);
}

#include "ostrel_ui_kit/components/dialogs/os_dialog.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    applyOstrelAppTheme(false);
    window.resize(1000, 800);
    window.show();
  }
  void TearDown() override {
    OstrelTokenTheme::instance().resetForTesting();
    pumpEvents(0);
  }
  struct Opened {
    QPointer<OsDialogRoute> route;
    OsConfirmDialog* dialog = nullptr;
  };
  Opened openConfirm(OsConfirmDialog::Config config, int* closedCount = nullptr) {
    Opened o;
    o.route = showOsDialog(&window, [&](OsDialogRoute* r) {
      o.dialog = new OsConfirmDialog(std::move(config), r);
      return o.dialog;
    }, OsDialogSize::md, std::nullopt, true, [closedCount](std::optional<QVariant> result) {
      EXPECT_FALSE(result.has_value());
      if (closedCount) ++*closedCount;
    });
    return o;
  }
  QWidget window;
};

TEST_F(DialogTest, SizeClassesSetTheBox) {
  EXPECT_EQ(osDialogWidth(OsDialogSize::sm), 360);
  EXPECT_EQ(osDialogWidth(OsDialogSize::lg), 600);
  EXPECT_FALSE(osDialogWidth(OsDialogSize::xl));
  auto* xl = showOsDialog(&window, [](OsDialogRoute*) { return new QWidget; }, OsDialogSize::xl);
  EXPECT_EQ(xl->boxGeometry().size(), QSize(800, 640));
  xl->pop();
  auto* md = showOsDialog(&window, [](OsDialogRoute*) {
    auto* w = new QWidget;
    w->setMinimumHeight(123);
    return w;
  });
  EXPECT_EQ(md->boxGeometry().width(), 480);
  EXPECT_EQ(md->boxGeometry().height(), 123);  // the content's own height
  md->pop();
  EXPECT_EQ(showOsDialog(nullptr, [](OsDialogRoute*) { return new QWidget; }), nullptr);
}

TEST_F(DialogTest, RequiredCommentGatesConfirmAndIsPassedTrimmed) {
  std::vector<std::optional<QString>> confirmed;
  int closed = 0;
  auto o = openConfirm({.title = "Reject", .message = "Why?", .confirmLabel = "Reject", .cancelLabel = "Cancel",
                        .onConfirm = [&](std::optional<QString> c) { confirmed.push_back(c); },
                        .allowComment = true, .commentRequired = true},
                       &closed);
  ASSERT_NE(o.dialog, nullptr);
  EXPECT_EQ(o.dialog->commentField()->objectName(), QString("os-confirm-dialog-comment"));
  EXPECT_EQ(o.dialog->commentField()->placeholderText(), QString("Leave a comment"));
  EXPECT_FALSE(o.dialog->canSubmit());
  EXPECT_FALSE(o.dialog->confirmButton()->hasAction());
  o.dialog->commentField()->setPlainText("   ");
  EXPECT_FALSE(o.dialog->canSubmit());
  o.dialog->confirm();
  EXPECT_TRUE(confirmed.empty());
  o.dialog->commentField()->setPlainText("  too blurry \n");
  EXPECT_TRUE(o.dialog->canSubmit());
  EXPECT_EQ(o.dialog->confirmButton()->options().fillColor, 0xFFFF5C00u);
  o.dialog->confirm();
  o.dialog->confirm();  // a double press acts once
  ASSERT_EQ(confirmed.size(), 1u);
  EXPECT_EQ(confirmed[0], QString("too blurry"));
  EXPECT_EQ(closed, 1);
  pumpEvents(0);
  EXPECT_TRUE(o.route.isNull());
}

TEST_F(DialogTest, CommentOptionalAndNoCommentCases) {
  std::optional<std::optional<QString>> got;
  auto a = openConfirm({.confirmLabel = "OK", .onConfirm = [&](std::optional<QString> c) { got = c; },
                        .allowComment = true, .destructive = true});
  EXPECT_TRUE(a.dialog->canSubmit());
  EXPECT_EQ(a.dialog->confirmButton()->options().fillColor, 0xFFD93636u);
  a.dialog->confirm();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, QString(""));
  got.reset();
  auto b = openConfirm({.confirmLabel = "OK", .onConfirm = [&](std::optional<QString> c) { got = c; }});
  EXPECT_EQ(b.dialog->commentField(), nullptr);
  b.dialog->confirm();
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->has_value());
}

TEST_F(DialogTest, CanActAndACoveringDialogBlockBothButtons) {
  int confirms = 0, closed = 0;
  bool allow = false;
  auto o = openConfirm({.confirmLabel = "OK", .cancelLabel = "Cancel", .onConfirm = [&](auto) { ++confirms; },
                        .canAct = [&] { return allow; }},
                       &closed);
  o.dialog->confirm();
  o.dialog->cancel();
  EXPECT_EQ(closed, 0);
  allow = true;
  auto* above = showOsDialog(&window, [](OsDialogRoute*) { return new QWidget; });
  o.dialog->confirm();
  EXPECT_EQ(confirms, 0);  // not the topmost layer
  above->pop();
  o.dialog->cancel();
  EXPECT_EQ(confirms, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(o.dialog->isClosing());
  EXPECT_EQ(o.dialog->cancelButton()->objectName(), QString("os-confirm-dialog-cancel"));
}

TEST_F(DialogTest, BarrierTapClosesWithNothingUnlessNotDismissible) {
  int closed = 0;
  auto* r = showOsDialog(&window, [](OsDialogRoute*) { return new QWidget; }, OsDialogSize::sm, 100.0, false,
                         [&](std::optional<QVariant>) { ++closed; });
  QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(closed, 0);
  r->pop(QVariant(7));
  EXPECT_EQ(closed, 1);
}

TEST_F(DialogTest, AlertDialogIcon) {
  OsAlertDialog plain("T", "M", {});
  EXPECT_FALSE(plain.shownIcon());
  OsAlertDialog custom("T", "M", {}, UIKitIconFromString::get(QString("lightBell")));
  EXPECT_TRUE(custom.shownIcon());
  EXPECT_EQ(custom.iconColor(), 0xFFD93636u);
  OsAlertDialog warn("T", "M", {}, std::nullopt, OsFeedbackVariant::warning);
  EXPECT_EQ(warn.shownIcon()->codePoint, 0xF071u);
  EXPECT_EQ(warn.iconColor(), 0xFFF7B100u);
}

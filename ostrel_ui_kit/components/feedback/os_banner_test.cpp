#include "ostrel_ui_kit/components/feedback/os_banner.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;

TEST(OsBanner, CloseButtonRemovesTheWholeStrip) {
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* plain = new OsBanner("New version", OsFeedbackVariant::info);
  auto* closable = new OsBanner("Limited view", OsFeedbackVariant::warning, true, std::nullopt,
                                UIKitIconFromString::get(QString("lightBell")));
  layout->addWidget(plain);
  layout->addWidget(closable);
  page.show();
  EXPECT_EQ(plain->closeButton(), nullptr);
  EXPECT_EQ(closable->backgroundColor(), 0xFFF7B100u);  // a custom icon keeps the colour
  EXPECT_EQ(closable->shownIcon().name, QString("Bell"));
  ASSERT_NE(closable->closeButton(), nullptr);
  QTest::keyClick(closable->closeButton(), Qt::Key_Space);
  EXPECT_TRUE(closable->isDismissed());
  EXPECT_FALSE(closable->isVisible());
}

TEST(OsBanner, ActionRuns) {
  int pressed = 0;
  OsBanner b("Update ready", OsFeedbackVariant::success, false, OsBannerAction{"Restart", [&] { ++pressed; }});
  ASSERT_NE(b.actionButton(), nullptr);
  QTest::keyClick(b.actionButton(), Qt::Key_Return);
  EXPECT_EQ(pressed, 1);
}

TEST(OsSnackbar, OneAtATimeAndActionsKeepItUp) {
  QWidget window;
  window.resize(800, 600);
  window.show();
  showOsSnackbar(&window, "nothing");  // no host: nothing, no crash
  auto* host = OsSnackbarHost::install(&window);
  EXPECT_EQ(OsSnackbarHost::install(&window), host);
  showOsSnackbar(&window, "first");
  QPointer<QWidget> first = host->current();
  showOsSnackbar(&window, "second", OsFeedbackVariant::error, std::nullopt, nullptr, 50);
  ASSERT_TRUE(host->current());
  EXPECT_EQ(host->current()->findChild<QLabel*>("os-snackbar-message")->text(), QString("second"));
  EXPECT_FALSE(first && first->isVisible());
  ASSERT_TRUE(waitUntil([&] { return host->current() == nullptr; }, 2000));

  showOsSnackbar(&window, "undo?", OsFeedbackVariant::info, QString("Undo"), nullptr, 10);
  pumpEvents(100);
  ASSERT_TRUE(host->current());  // an action ignores the duration
  auto* action = host->current()->findChild<UIKitPushButton*>("os-snackbar-action");
  ASSERT_NE(action, nullptr);
  QTest::keyClick(action, Qt::Key_Space);  // no onAction: only closes
  EXPECT_EQ(host->current(), nullptr);
  pumpEvents(0);
}

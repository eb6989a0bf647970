#include "varnook/notifications_popup/notifications_popup_view.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "ostrel_common/debug/debug_cubit.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/app_services/clipboard.h"
#include "platform/async/fake_time.h"
#include "platform/testing/qt_test_env.h"
#include "varnook/common/shell_icon_button.h"
#include "varnook/i18n/qstring_test_printer.h"

namespace varnook {
namespace {

using namespace std::chrono_literals;
using ostrel_common::OsNotification;
using ostrel_common::OsNotificationAdded;
using ostrel_common::OsNotificationType;
using platform::testing::pumpEvents;

class NotificationsPopupTest : public platform::testing::QtTest {
 protected:
  void SetUp() override {
    ostrel_ui_kit::applyOstrelAppTheme(false);
    host_.resize(1000, 700);
    host_.show();
  }
  void TearDown() override {
    ostrel_ui_kit::OstrelTokenTheme::instance().resetForTesting();
    QtTest::TearDown();
  }
  NotificationsPopupServices services() {
    NotificationsPopupServices s;
    s.bloc = bloc_;
    s.debug = debug_;
    s.clock = &clock_;
    s.timers = &timers_;
    s.clipboard = clipboard_;
    return s;
  }
  void add(const std::string& title, OsNotificationType type = OsNotificationType::info, bool withDelay = false) {
    bloc_->add(OsNotificationAdded{OsNotification("Message of " + title, title, type, clock_.nowEpochMs()), withDelay});
    pumpEvents();
  }

  platform::FakeClock clock_;
  platform::FakeTimerService timers_{clock_};
  std::shared_ptr<ostrel_common::OsNotificationBloc> bloc_ = std::make_shared<ostrel_common::OsNotificationBloc>(timers_);
  std::shared_ptr<ostrel_common::DebugCubit> debug_ = std::make_shared<ostrel_common::DebugCubit>();
  std::shared_ptr<platform::MemoryClipboard> clipboard_ = std::make_shared<platform::MemoryClipboard>();
  QWidget host_;
};

TEST_F(NotificationsPopupTest, DeckScalesAndRaisesOlderCards) {
  const std::vector<std::pair<double, double>> expected = {{0.90, 20}, {0.95, 10}, {1.00, 0}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(deckPlacement(k, 3).scale, expected[k].first, 1e-12);
    EXPECT_EQ(deckPlacement(k, 3).raise, expected[k].second);
  }
  EXPECT_EQ(deckPlacement(0, 1).scale, 1.0);
}

TEST_F(NotificationsPopupTest, ToastsFollowTheBlocAndLeaveAfterTheirTime) {
  NotificationsPopupView popup(services(), &host_);
  EXPECT_FALSE(popup.isVisible());
  add("Saved", OsNotificationType::success, /*withDelay=*/true);
  add("Upload failed", OsNotificationType::error);
  ASSERT_EQ(popup.cards().size(), 2u);
  EXPECT_TRUE(popup.isVisible());
  EXPECT_EQ(popup.geometry().right(), host_.rect().right());
  EXPECT_EQ(popup.geometry().bottom(), host_.rect().bottom());
  EXPECT_EQ(popup.cards()[1]->titleLabel()->text(), "Upload failed");

  timers_.advance(5s);
  pumpEvents();
  ASSERT_EQ(popup.cards().size(), 1u);  // the delayed one went, the other stays
  EXPECT_EQ(popup.cards()[0]->notification().title, "Upload failed");

  // Close through the card's own button.
  auto* card = popup.cards()[0];
  card->setHovered(true);
  card->findChild<ShellIconButton*>("jx-notification-card-copy")->click();
  EXPECT_EQ(clipboard_->text(), "Message of Upload failed");
  card->findChild<ShellIconButton*>("jx-notification-card-close")->click();
  pumpEvents();
  EXPECT_TRUE(popup.cards().empty());
  EXPECT_FALSE(popup.isVisible());
}

TEST_F(NotificationsPopupTest, AgesAreRedrawnEveryMinuteAndHoverSwapsAgeForActions) {
  NotificationsPopupView popup(services(), &host_);
  add("Export ready");
  auto* card = popup.cards().at(0);
  EXPECT_EQ(card->ageLabel()->text(), "A MOMENT AGO");
  const int redraws = card->redrawCount();
  timers_.advance(59s);
  EXPECT_EQ(card->redrawCount(), redraws);
  timers_.advance(1s);
  EXPECT_EQ(card->redrawCount(), redraws + 1);
  EXPECT_EQ(card->ageLabel()->text(), "A MINUTE AGO");
  timers_.advance(10min);
  EXPECT_EQ(card->ageLabel()->text(), "11 MINUTES AGO");

  const QRgb rest = card->borderColor();
  EXPECT_EQ(rest, ostrel_ui_kit::UIKitColor::getServiceReadyColor(card));
  EXPECT_TRUE(card->actions()->isHidden());
  card->setHovered(true);
  EXPECT_FALSE(card->actions()->isHidden());
  EXPECT_TRUE(card->ageLabel()->isHidden());
  EXPECT_EQ(card->borderColor(), ostrel_ui_kit::UIKitColor::darken(rest, 50));  // light theme
  EXPECT_EQ(card->findChild<ShellIconButton*>("jx-notification-card-chat"), nullptr);  // no chat service

  popup.setExpanded(true);
  EXPECT_TRUE(popup.isExpanded());
  popup.setExpanded(false);
  EXPECT_FALSE(card->isHovered());
}

TEST_F(NotificationsPopupTest, HiddenByTheDeveloperToggleWhileToastsAreKept) {
  NotificationsPopupView popup(services(), &host_);
  debug_->toggleShowNotifications();
  add("Quiet", OsNotificationType::warning, /*withDelay=*/true);
  EXPECT_FALSE(popup.isVisible());
  EXPECT_EQ(bloc_->state().notifications.size(), 1u);
  debug_->toggleShowNotifications();
  EXPECT_TRUE(popup.isVisible());
  timers_.advance(5s);
  pumpEvents();
  EXPECT_TRUE(bloc_->state().notifications.empty());
  EXPECT_FALSE(popup.isVisible());
}

}  // namespace
}  // namespace varnook

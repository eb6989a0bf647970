#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"
#include "varnook/common/shell_icon_button.h"
#include "varnook/common/texts_for.h"
#include "varnook/i18n/qstring_test_printer.h"
#include "varnook/maintenance/maintenance_overlay.h"
#include "varnook/maintenance/maintenance_warning_banner.h"

namespace varnook {
namespace {

using namespace std::chrono_literals;
using ostrel_common::MaintenanceCubit;
using ostrel_common::MaintenanceState;
using ostrel_common::MaintenanceStatus;
using Tier = ostrel_common::MaintenanceWarningTier;

MaintenanceState dueIn(std::chrono::microseconds left, std::optional<std::int64_t> estimate = std::nullopt,
                       std::optional<std::string> message = std::nullopt) {
  MaintenanceState s;
  s.isScheduled = true;
  s.scheduledAtUtcMicros = 1'000'000;
  s.timeUntilMaintenance = left;
  s.estimatedDurationMinutes = estimate;
  s.message = std::move(message);
  return s;
}

MaintenanceState active(std::optional<std::string> message, std::optional<std::int64_t> estimate, bool dryRun = false) {
  MaintenanceState s;
  s.isActive = true;
  s.dryRun = dryRun;
  s.message = std::move(message);
  s.estimatedDurationMinutes = estimate;
  return s;
}

class MaintenanceViewsTest : public platform::testing::QtTest {
 protected:
  void SetUp() override { ostrel_ui_kit::applyOstrelAppTheme(false); }
  void TearDown() override {
    ostrel_ui_kit::OstrelTokenTheme::instance().resetForTesting();
    QtTest::TearDown();
  }
  // The polling is never started: the tests set the states themselves.
  std::shared_ptr<MaintenanceCubit> cubit_ = std::make_shared<MaintenanceCubit>(
      []() -> QCoro::Task<MaintenanceStatus> { co_return MaintenanceStatus{}; });
};

TEST_F(MaintenanceViewsTest, BannerTextFollowsTheTier) {
  const auto& texts = textsFor(nullptr);
  const std::string countdown = dueIn(2h + 5min).countdownText();
  struct Case {
    MaintenanceState state;
    QString expected;
  } cases[] = {
      {dueIn(45min, 20, "Database upgrade"),
       "Scheduled maintenance in 45 minutes (est. 20 min downtime) — Database upgrade"},
      {dueIn(10min, 20), "Scheduled maintenance in 10 minutes (est. 20 min downtime)"},
      {dueIn(2h + 5min, 20), "Scheduled maintenance in 2 hours 5 minutes — Expected downtime: 20 min"},
      {dueIn(2h, std::nullopt, ""), "Scheduled maintenance in 2 hours"},
      {dueIn(0us, 20), "Scheduled maintenance (est. 20 min downtime)"},
  };
  EXPECT_EQ(countdown, "in 2 hours 5 minutes");
  for (const auto& c : cases) EXPECT_EQ(maintenanceBannerText(texts, c.state), c.expected);
}

TEST_F(MaintenanceViewsTest, StripShowsPerTierAndOnlyTheInfoTierCanBeDismissed) {
  QWidget page;
  auto* banner = new MaintenanceWarningBanner(cubit_, &page);
  EXPECT_TRUE(banner->isHidden());

  cubit_->emit(dueIn(30h));  // more than a day ahead
  EXPECT_TRUE(banner->isHidden());

  cubit_->emit(dueIn(3h, 20));
  ASSERT_FALSE(banner->isHidden());
  EXPECT_EQ(banner->tier(), Tier::info);
  ASSERT_NE(banner->closeButton(), nullptr);
  banner->closeButton()->click();
  EXPECT_TRUE(cubit_->state().isDismissed);
  EXPECT_TRUE(banner->isHidden());

  auto later = dueIn(2h);  // still info: stays dismissed
  later.isDismissed = true;
  cubit_->emit(later);
  EXPECT_TRUE(banner->isHidden());

  auto warning = dueIn(50min, 20, "M");
  warning.isDismissed = true;  // a dismissal no longer hides the warning tier
  cubit_->emit(warning);
  ASSERT_FALSE(banner->isHidden());
  EXPECT_EQ(banner->tier(), Tier::warning);
  EXPECT_EQ(banner->closeButton(), nullptr);
  EXPECT_EQ(banner->backgroundColor(), ostrel_ui_kit::OstrelTokenTheme::of(banner).warning);
  EXPECT_EQ(banner->inkColor(), 0xFF000000u);
  EXPECT_EQ(banner->text(), "Scheduled maintenance in 50 minutes (est. 20 min downtime) — M");

  cubit_->emit(dueIn(49min, 20, "M"));  // a countdown tick updates the text in place
  EXPECT_EQ(banner->text(), "Scheduled maintenance in 49 minutes (est. 20 min downtime) — M");

  cubit_->emit(dueIn(5min));
  EXPECT_EQ(banner->tier(), Tier::urgent);
  EXPECT_EQ(banner->inkColor(), 0xFFFFFFFFu);

  cubit_->emit(active("Now", 10));  // running maintenance is no longer scheduled
  EXPECT_TRUE(banner->isHidden());
}

TEST_F(MaintenanceViewsTest, OverlayBlocksTheAppWhileMaintenanceRunsAndKeepsItAlive) {
  QWidget host;
  host.resize(800, 600);
  auto* page = new QWidget(&host);
  page->setObjectName("page");
  auto* overlay = MaintenanceOverlay::install(&host, cubit_);
  host.show();
  EXPECT_FALSE(overlay->isBlocking());
  EXPECT_FALSE(overlay->isVisible());

  cubit_->emit(active("Database upgrade", 45));
  ASSERT_TRUE(overlay->isBlocking());
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->geometry(), host.rect());
  EXPECT_EQ(overlay->pageTexts(), (QStringList{"Ostrel is under maintenance", "Database upgrade",
                                               "Estimated duration: 45 minutes", "Please check back shortly."}));
  EXPECT_FALSE(page->isEnabled());  // neither pointer nor keyboard reaches the app

  const int builds = overlay->buildCount();
  auto ticking = active("Database upgrade", 45);
  ticking.lastCheckedUtcMs = 12345;  // changes nothing the page shows
  cubit_->emit(ticking);
  EXPECT_EQ(overlay->buildCount(), builds);
  cubit_->emit(active("", std::nullopt));
  EXPECT_EQ(overlay->buildCount(), builds + 1);
  EXPECT_EQ(overlay->pageTexts(), (QStringList{"Ostrel is under maintenance", "Please check back shortly."}));

  auto* late = new QWidget(&host);  // a page created during maintenance is blocked too
  late->show();
  platform::testing::pumpEvents();
  EXPECT_FALSE(late->isEnabled());

  cubit_->emit(active("Rehearsal", 5, /*dryRun=*/true));
  EXPECT_FALSE(overlay->isBlocking());
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(late->isEnabled());
  EXPECT_EQ(page->parentWidget(), &host);  // the app stayed where it was
}

}  // namespace
}  // namespace varnook

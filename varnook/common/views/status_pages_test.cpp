#include "varnook/common/views/status_pages.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "varnook/common/views/page_status_views.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/testing/shell_page_fixture.h"

namespace varnook {
namespace {

using platform::testing::FakeResponse;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;

const char* kWaiting =
    R"({"uid":"11111111-2222-3333-4444-555555555555","type":"customer","in_waitlist":true,"handle":"ann","date_joined":"2025-01-01T00:00:00Z"})";

class StatusPagesTest : public varnook::testing::ShellPageFixture {
 protected:
  void SetUp() override {
    ShellPageFixture::SetUp();
    registerStatusPages();
  }
};

TEST_F(StatusPagesTest, WaitlistCheckRunsOnceAndShowsItsOutcome) {
  server.on("GET", "/api/v1/users/me/", FakeResponse::json(200, kWaiting));
  start(kWaiting);
  go("/settings/profile");
  ASSERT_EQ(currentAddress(), "/waitlist");
  auto* page = mountRoute<WaitListPageState>(std::make_shared<routing::WaitListPath>());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->statusLabel()->isHidden());
  const auto before = server.requestCount();
  page->checkAccess();
  page->checkAccess();  // ignored while the first runs
  EXPECT_TRUE(page->isChecking());
  EXPECT_EQ(page->checkButton()->config().label, "Checking access…");
  ASSERT_TRUE(waitUntil([&] { return !page->isChecking(); }));
  EXPECT_EQ(server.requestCount() - before, 1u);
  EXPECT_EQ(page->lastResult(), routing::WaitlistRefreshResult::stillWaiting);
  EXPECT_EQ(page->statusLabel()->text(), "Your account is still on the waitlist.");
  EXPECT_EQ(page->checkButton()->config().label, "Check access");

  server.on("GET", "/api/v1/users/me/", FakeResponse::json(500, R"({"detail":"down"})"));
  page->checkAccess();
  ASSERT_TRUE(waitUntil([&] { return !page->isChecking(); }));
  EXPECT_EQ(page->lastResult(), routing::WaitlistRefreshResult::failed);
  EXPECT_EQ(page->statusLabel()->text(), "We couldn't check your access. Try again.");
}

TEST_F(StatusPagesTest, UnknownRoutesShowNotFoundWithAWayHome) {
  start();
  go("/this/names/nothing");
  auto path = routing::currentPathOf(routes->state());
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->className(), "UnknownPath");
  auto* page = mountRoute(path);
  auto* view = page->findChild<UniversalNotFoundView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->goHomeButton()->objectName(), "jx-universal-not-found-home-button");
  EXPECT_EQ(view->goHomeButton()->config().label, "Go Home");
  QTest::mouseClick(view->goHomeButton(), Qt::LeftButton);
  EXPECT_TRUE(waitUntil([&] { return currentAddress() == "/"; })) << currentAddress();
}

TEST_F(StatusPagesTest, RetryViewDefaults) {
  int retries = 0;
  RetryableErrorView view("jx-retryable-error-retry-button", [&] { ++retries; });
  EXPECT_EQ(view.messageLabel()->text(), "Could not load datasets");
  EXPECT_EQ(view.retryButton()->config().label, "Retry");
  EXPECT_EQ(view.retryButton()->objectName(), "jx-retryable-error-retry-button");
  view.retryButton()->config().action();
  EXPECT_EQ(retries, 1);
}

}  // namespace
}  // namespace varnook

namespace varnook {
namespace {

class SmallStatusViewsTest : public platform::testing::QtTest {};

TEST_F(SmallStatusViewsTest, ProgressIndicatorTextAndBox) {
  JxProgressIndicator plain(nullptr, 32);
  EXPECT_FALSE(plain.isBoxed());
  EXPECT_EQ(plain.findChildren<QLabel*>().size(), 0);
  JxProgressIndicator labelled(nullptr, 32, "Loading items", true);
  EXPECT_TRUE(labelled.isBoxed());
  ASSERT_EQ(labelled.findChildren<QLabel*>().size(), 1);
  EXPECT_EQ(labelled.findChild<QLabel*>()->text(), "Loading items");
  std::unique_ptr<QWidget> error(makeNetworkImageError());
  EXPECT_EQ(error->size(), QSize(50, 50));
  std::unique_ptr<QWidget> running(makeJxDisabledActionIndicator("Loading: Approve"));
  EXPECT_EQ(running->accessibleName(), "Loading: Approve");
}

}  // namespace
}  // namespace varnook

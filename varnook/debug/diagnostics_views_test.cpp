#include <QLabel>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "platform/app_services/clipboard.h"
#include "varnook/build_info/build_stamp.h"
#include "varnook/common/banners/save_failure_banners.h"
#include "varnook/debug/debug_access.h"
#include "varnook/debug/jx_performance_overlay.h"
#include "varnook/routing/testing/shell_page_fixture.h"

namespace varnook {
namespace {

using testing::userJson;
using namespace std::chrono_literals;

constexpr const char* kUid = "11111111-2222-3333-4444-555555555555";

User userWith(const std::string& extra) { return User::fromJson(ostrel_api::Json::parse(userJson(kUid, extra))); }

TEST(DebugAccess, OnlyAvailableStaffUsers) {
  EXPECT_FALSE(userHasAccessToDebugMenu(CurrentUserStateInitial{}));
  EXPECT_FALSE(userHasAccessToDebugMenu(CurrentUserUnavailable{}));
  EXPECT_FALSE(userHasAccessToDebugMenu(CurrentUserAvailable{userWith("")}));
  EXPECT_FALSE(userHasAccessToDebugMenu(CurrentUserAvailable{userWith(R"(,"is_staff":false)")}));
  EXPECT_TRUE(userHasAccessToDebugMenu(CurrentUserAvailable{userWith(R"(,"is_staff":true)")}));
}

class DiagnosticsViewsTest : public testing::ShellPageFixture {};

TEST_F(DiagnosticsViewsTest, ThePerformanceOverlayIsForStaffAndLosingAccessResetsTheToggles) {
  start(userJson(kUid, R"(,"handle":"ann","is_staff":true)"));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return userHasAccessToDebugMenu(userBloc->state()); }));
  auto* content = new QLabel("content");
  JxPerformanceOverlay wrapper(registry, content, frame);
  wrapper.resize(600, 400);
  wrapper.show();
  EXPECT_EQ(wrapper.child(), content);
  EXPECT_EQ(wrapper.overlay(), nullptr);
  debug->toggleShowPerformanceOverlay();
  debug->toggleShowStaffBanner();
  platform::testing::pumpEvents(10);
  ASSERT_NE(wrapper.overlay(), nullptr);
  EXPECT_TRUE(wrapper.overlay()->isVisible());
  wrapper.overlay()->recordFrame(16);
  EXPECT_GE(wrapper.overlay()->recordedFrames(), 1);

  // Signed out: access goes, every toggle returns to its default, the overlay goes.
  users->invalidateCachedUserDueToLogout();
  platform::testing::pumpEvents(20);
  EXPECT_EQ(debug->state(), ostrel_common::DebugCubitState::initial());
  EXPECT_EQ(wrapper.overlay(), nullptr);
  EXPECT_EQ(wrapper.child(), content);

  // A non-staff user switching the overlay on sees nothing.
  users->onUserWasExternallyUpdated(userWith(R"(,"handle":"ann")"));
  platform::testing::pumpEvents(20);
  debug->toggleShowPerformanceOverlay();
  platform::testing::pumpEvents(10);
  EXPECT_EQ(wrapper.overlay(), nullptr);
}

TEST_F(DiagnosticsViewsTest, CopyVersionShowsCopiedForTwoSecondsAfterTheLastPress) {
  start();
  auto clipboard = std::make_shared<platform::MemoryClipboard>();
  registry->provide<platform::Clipboard>(clipboard);
  EXPECT_EQ(BuildStamp::current().summary(), "unknown");
  EXPECT_EQ((BuildStamp{{"1.4.0", "abc123"}, "abc123"}).summary(), "1.4.0 abc123");
  BuildStampView hidden(registry, frame);
  EXPECT_EQ(hidden.content(), nullptr);
  EXPECT_EQ(hidden.sizeHint().height(), 0);

  BuildStampContent stamp("1.4.0 abc123", "abc123", registry, frame);
  EXPECT_EQ(stamp.findChild<QLabel*>("jx-build-stamp-commit")->text(), "abc123");
  EXPECT_EQ(stamp.copyButton()->config().label, "Copy version");
  stamp.copyButton()->config().action();
  EXPECT_EQ(clipboard->text(), "1.4.0 abc123");
  EXPECT_EQ(stamp.copyButton()->config().label, "Copied");
  timers.advance(1500ms);
  stamp.copyButton()->config().action();
  timers.advance(1500ms);
  EXPECT_TRUE(stamp.copied());
  timers.advance(500ms);
  EXPECT_FALSE(stamp.copied());
  EXPECT_EQ(stamp.copyButton()->config().label, "Copy version");
}

TEST_F(DiagnosticsViewsTest, SaveFailureBanners) {
  start();
  const struct {
    SequenceOutcomeSaveFailure failure;
    const char* headline;
  } headlines[] = {
      {SequenceOutcomeSaveFailure::validation, "The server rejected the label. Fix the fields marked below."},
      {SequenceOutcomeSaveFailure::permission, "You don't have permission to label sequences in this dataset."},
      {SequenceOutcomeSaveFailure::other, "Couldn't save the label. Your changes are still here."},
  };
  for (const auto& c : headlines) {
    SequenceOutcomeFormBanner banner(c.failure, {}, frame);
    EXPECT_EQ(banner.headline(), c.headline);
    EXPECT_TRUE(banner.shownDetails().isEmpty());
    EXPECT_EQ(banner.objectName(), "jx-datasets-sequence-outcome-form-error");
  }
  QStringList ten;
  for (int i = 0; i < 10; ++i) ten << QString("detail %1").arg(i);
  SequenceOutcomeFormBanner many(SequenceOutcomeSaveFailure::validation, ten, frame);
  EXPECT_EQ(many.shownDetails(), ten.mid(0, 6));

  int retries = 0;
  std::unique_ptr<ReviewPanelBanner> failed(lineReviewSaveFailedBanner([&] { ++retries; }, frame));
  EXPECT_EQ(failed->objectName(), "jx-line-review-save-error");
  EXPECT_EQ(failed->text(), "Your choices could not be saved.");
  auto* retry = qobject_cast<ostrel_ui_kit::UIKitButton*>(failed->actionButton());
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->objectName(), "jx-line-review-save-retry");
  EXPECT_EQ(retry->config().label, "Retry");
  retry->config().action();
  EXPECT_EQ(retries, 1);
  std::unique_ptr<ReviewPanelBanner> reloaded(lineReviewReloadedBanner(frame));
  EXPECT_EQ(reloaded->objectName(), "jx-line-review-reloaded");
  EXPECT_EQ(reloaded->text(), "The pieces changed, so the list was reloaded. Check your choices before submitting.");
  EXPECT_EQ(reloaded->actionButton(), nullptr);
  EXPECT_EQ(reloaded->findChildren<ostrel_ui_kit::UIKitButton*>().size(), 0);
}

}  // namespace
}  // namespace varnook

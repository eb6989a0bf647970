#include "varnook/notifications/toolbar_notifications_button.h"

#include <gtest/gtest.h>

#include <QTest>

#include "ostrel_api/client/testing/client_test_env.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/shell_icon_button.h"
#include "varnook/i18n/qstring_test_printer.h"
#include "varnook/notifications/notifications_cubit.h"

namespace varnook {
namespace {

using platform::testing::FakeResponse;
using platform::testing::waitUntil;

constexpr const char* kList = R"({"results": [
  {"uid": "n1", "verb": "followed", "actor": {"display_name": "Ann"}},
  {"uid": "n2", "verb": "liked_dataset", "actor": {}},
  {"verb": "notice", "actor": {"display_name": "Ops"}}]})";

class ToolbarNotificationsButtonTest : public ostrel_api::testing::ClientTest {
 protected:
  void SetUp() override {
    previousSink_ = ostrel_telemetry::setDebugPrintSink([](std::string_view) {});
    ostrel_ui_kit::applyOstrelAppTheme(false);
    server.on("GET", "/api/v1/notifications/", FakeResponse::json(200, kList));
    server.on("GET", "/api/v1/notifications/unread-count/", FakeResponse::json(200, R"({"unread_count": 1})"));
    server.on("POST", "/api/v1/notifications/n1/read/",
              FakeResponse::json(200, R"({"uid": "n1", "verb": "followed", "read_at": "2024-02-02T00:00:00Z"})"));
  }
  void TearDown() override {
    ostrel_ui_kit::OstrelTokenTheme::instance().resetForTesting();
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    ClientTest::TearDown();
  }
  std::size_t count(const std::string& method, const std::string& path) const {
    std::size_t n = 0;
    for (const auto& r : server.requests()) n += (r.method == method && r.path == "/api/v1" + path);
    return n;
  }
  static std::vector<std::pair<QString, bool>> rows(NotificationsMenu* menu) {
    std::vector<std::pair<QString, bool>> out;
    for (auto* item : menu->items()) out.emplace_back(item->text(), item->isEnabled());
    return out;
  }

  std::shared_ptr<NotificationsCubit> cubit_ =
      std::make_shared<NotificationsCubit>(std::make_shared<NotificationsRepository>(makeClient()));
  ostrel_telemetry::DebugPrintSink previousSink_;
};

TEST_F(ToolbarNotificationsButtonTest, BadgeShowsTheUnreadCountUpTo99) {
  ToolbarNotificationsButton button(cubit_);
  EXPECT_TRUE(button.badge()->isHidden());
  EXPECT_TRUE(button.badge()->testAttribute(Qt::WA_TransparentForMouseEvents));
  for (const auto& [count, text] : std::vector<std::pair<int, QString>>{{1, "1"}, {99, "99"}, {100, "99+"}, {150, "99+"}}) {
    auto state = cubit_->state();
    state.unreadCount = count;
    cubit_->emit(state);
    EXPECT_FALSE(button.badge()->isHidden());
    EXPECT_EQ(button.badge()->text(), text);
  }
  EXPECT_EQ(button.badge()->accessibleName(), "150 unread notifications");
  auto state = cubit_->state();
  state.unreadCount = 0;
  cubit_->emit(state);
  EXPECT_TRUE(button.badge()->isHidden());
  EXPECT_EQ(button.bell()->accessibleName(), "Notifications");
}

TEST_F(ToolbarNotificationsButtonTest, OpeningLoadsAndTheMenuFollowsTheState) {
  QWidget window;
  window.resize(900, 700);
  auto* button = new ToolbarNotificationsButton(cubit_, &window);
  button->move(800, 10);
  window.show();
  platform::testing::pumpEvents();
  QTest::mouseClick(button->bell(), Qt::LeftButton, {}, QPoint(10, 10));
  NotificationsMenu* menu = button->menu();
  ASSERT_NE(menu, nullptr);
  // The empty state shows until the first load answers.
  EXPECT_EQ(rows(menu), (std::vector<std::pair<QString, bool>>{
                            {"No notifications yet", false},
                            {"Follows, likes and dataset updates will appear here", false}}));
  ASSERT_TRUE(waitUntil([&] { return cubit_->state().status == NotificationsStatus::loaded; }));
  EXPECT_EQ(rows(menu), (std::vector<std::pair<QString, bool>>{{"Ann followed you", true},
                                                                {"Someone liked your dataset", true},
                                                                {"Ops", false},  // no uid: inactive
                                                                {"Mark all as read", true}}));
  EXPECT_EQ(menu->items()[0]->iconName(), "UserPlus");
  EXPECT_EQ(menu->items()[1]->iconName(), "Heart");
  EXPECT_EQ(menu->items()[2]->iconName(), "Bell");
  EXPECT_LE(menu->height(), 420);
  EXPECT_EQ(menu->width(), 320);

  menu->items()[0]->click();
  menu->items()[0]->click();  // a second click while the first is in flight sends nothing
  ASSERT_TRUE(waitUntil([&] { return cubit_->state().notifications[0].read_at.has_value(); }));
  EXPECT_EQ(count("POST", "/notifications/n1/read/"), 1u);
  EXPECT_EQ(cubit_->state().unreadCount, 0);
  ASSERT_TRUE(waitUntil([&] { return !button->menu()->items().back()->isEnabled(); }));
  EXPECT_EQ(button->menu()->items().back()->text(), "Mark all as read");

  server.on("GET", "/api/v1/notifications/", FakeResponse::json(500, "{}"));
  platform::testing::run(cubit_->load());
  EXPECT_EQ(rows(button->menu()), (std::vector<std::pair<QString, bool>>{{"Couldn't load notifications", false},
                                                                         {"Retry", true}}));
  server.on("GET", "/api/v1/notifications/", FakeResponse::json(200, kList));
  button->menu()->items()[1]->click();
  ASSERT_TRUE(waitUntil([&] { return cubit_->state().status == NotificationsStatus::loaded; }));
  EXPECT_EQ(button->menu()->items().size(), 4u);
  platform::testing::pumpEvents();
}

}  // namespace
}  // namespace varnook

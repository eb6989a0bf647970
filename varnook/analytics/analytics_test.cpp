#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/preferences/preference_store.h"
#include "ostrel_api/client/testing/client_test_env.h"
#include "platform/async/fake_time.h"
#include "varnook/analytics/event_queue/analytics_event_queue.h"
#include "varnook/analytics/common_analytics_jx.h"
#include "varnook/analytics/interaction_tracker.h"
#include "varnook/analytics/machine_telemetry.h"
#include "varnook/palette/server_palette.h"

namespace varnook::analytics {
namespace {

using json = nlohmann::ordered_json;
using ostrel_common::SegmentationTelemetry;
using ostrel_common::SegmentationTelemetryEvent;

class AnalyticsTest : public ostrel_api::testing::ClientTest {
 protected:
  std::shared_ptr<AnalyticsEventQueue> makeQueue(bool staff = false) {
    AnalyticsEventQueue::Options options;
    options.clock = &clock_;
    options.timers = &timers_;
    auto queue = std::make_shared<AnalyticsEventQueue>(makeClient(), nullptr, nullptr, options);
    if (staff) queue->updateStaffExclusion("someone@ostrel.ai");
    return queue;
  }
  static std::vector<std::string> types(const AnalyticsEventQueue& queue) {
    std::vector<std::string> out;
    for (const auto& e : queue.pending()) out.push_back(e.eventType);
    return out;
  }
  platform::FakeClock clock_;
  platform::FakeTimerService timers_{clock_};
};

TEST_F(AnalyticsTest, CommonAnalyticsJxSharedEventsLeaveStaffOutPlatformEventsMayIncludeThem) {
  auto queue = makeQueue(true);
  CommonAnalyticsJx analytics(queue);
  analytics.trackEvent({"shared", json{{"a", 1}}});
  analytics.trackPlatformSpecificEvent({"platform", json::object()});
  analytics.trackPlatformSpecificEvent({"platform_staff", json{{"b", 2}}}, /*includeStaff=*/true);
  ASSERT_EQ(types(*queue), (std::vector<std::string>{"platform_staff"}));
  EXPECT_EQ(queue->pending()[0].data, (json{{"b", 2}}));
}

TEST_F(AnalyticsTest, MenuSelectionNamesTheLeftNavigationAndTheItem) {
  auto queue = makeQueue();
  InteractionTracker(queue).trackMenuSelection("datasets");
  ASSERT_EQ(types(*queue), (std::vector<std::string>{"jx_menu_selection"}));
  EXPECT_EQ(queue->pending()[0].data, (json{{"menu_id", "left_nav"}, {"selected_item", "datasets"}}));
}

TEST_F(AnalyticsTest, ModelEventsBecomeModelLoadsWithTheMachineIdStaffIncluded) {
  auto queue = makeQueue(true);
  MachineTelemetry telemetry(queue, [] { return std::string("machine-1"); });
  telemetry.attach();
  SegmentationTelemetry::emit({"ai_model_download", json{{"model", "sam"}, {"ms", nullptr}}});
  ASSERT_EQ(types(*queue), (std::vector<std::string>{"ai_model_load"}));
  EXPECT_EQ(queue->pending()[0].data, (json{{"model", "sam"}, {"ms", nullptr}, {"machine_id", "machine-1"}}));

  // A newer instance takes the slot; the older one's detach leaves it alone.
  auto other = makeQueue();
  MachineTelemetry newer(other, [] { return std::string("machine-2"); });
  newer.attach();
  telemetry.detach();
  SegmentationTelemetry::emit({"x", json::object()});
  EXPECT_EQ(other->pending().size(), 1u);
  EXPECT_EQ(queue->pending().size(), 1u);

  newer.detach();
  SegmentationTelemetry::emit({"x", json::object()});
  EXPECT_EQ(other->pending().size(), 1u);
}

class NoPalettes : public palette::ServerPaletteSource {
 public:
  QCoro::Task<Bundle> getColorPalettesBundle(std::string, std::string) override { co_return Bundle{}; }
  QCoro::Task<ostrel_api::ProjectColorPalette> getColorPalette(std::string) override {
    co_return ostrel_api::ProjectColorPalette{};
  }
};

TEST_F(AnalyticsTest, ServerPaletteMissesReachTheQueueOnce) {
  auto queue = makeQueue();
  const auto enqueue = paletteMissEnqueue(queue);
  palette::ServerPaletteCubit palettes(std::make_shared<NoPalettes>());
  palettes.reportServerPaletteMiss("5d1e9c0a-77b2-4c1d-9e0f-1a2b3c4d5e6f", "Traffic_Light", &enqueue);
  palettes.reportServerPaletteMiss("5d1e9c0a-77b2-4c1d-9e0f-1a2b3c4d5e6f", "traffic light", &enqueue);
  ASSERT_EQ(types(*queue), (std::vector<std::string>{"server_palette_missing_value"}));
  const auto& properties = queue->pending()[0].data;
  EXPECT_EQ(properties.at("value"), "Traffic_Light");
  EXPECT_TRUE(properties.at("dataset").is_null());  // no dataset loaded yet
}

}  // namespace
}  // namespace varnook::analytics

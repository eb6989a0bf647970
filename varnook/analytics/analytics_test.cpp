#include <gtest/gtest.h>

#include <stdexcept>

#include "ostrel_api/client/testing/client_test_env.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/fake_time.h"
#include "varnook/analytics/common_analytics_jx.h"
#include "varnook/analytics/event_queue/analytics_event_queue.h"
#include "varnook/analytics/identity/analytics_identity.h"
#include "varnook/analytics/interaction/interaction_tracker.h"
#include "varnook/analytics/machine_profile/machine_telemetry.h"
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

TEST_F(AnalyticsTest, InteractionsNameTheirEventAndLeaveStaffOut) {
  const std::string token = AnalyticsIdentity::appInstanceToken();
  struct Case {
    std::function<void(InteractionTracker&)> track;
    std::string type;
    json data;
  };
  const std::vector<Case> cases = {
      {[](InteractionTracker& t) { t.trackMenuSelection("datasets"); }, "jx_menu_selection",
       json{{"screen_name", ""}, {"app_instance_token", token}, {"menu_id", "left_nav"}, {"selected_item", "datasets"}}},
      {[](InteractionTracker& t) { t.trackFilterApplied(R"({"tag":"a"})"); }, "jx_filter_applied",
       json{{"screen_name", ""}, {"app_instance_token", token}, {"filter_name", "dataset_filter"},
            {"filter_value", R"({"tag":"a"})"}}},
      {[](InteractionTracker& t) { t.trackExport("coco"); }, "jx_export_initiated",
       json{{"screen_name", ""}, {"app_instance_token", token}, {"export_type", "coco"}}},
      {[](InteractionTracker& t) { t.trackFeatureUsed("dataset_opened", json{{"dataset_uid", "d-1"}}); },
       "jx_feature_used",
       json{{"screen_name", ""}, {"app_instance_token", token}, {"feature_name", "dataset_opened"},
            {"dataset_uid", "d-1"}}},
      // The caller's properties win over the base ones.
      {[](InteractionTracker& t) {
         t.trackFeatureUsed("slice_opened", json{{"screen_name", "mine"}, {"slice_uid", "s"}}, "Datasets");
       },
       "jx_feature_used",
       json{{"screen_name", "mine"}, {"app_instance_token", token}, {"feature_name", "slice_opened"},
            {"slice_uid", "s"}}},
  };
  for (const Case& c : cases) {
    auto queue = makeQueue();
    InteractionTracker tracker(queue);
    c.track(tracker);
    ASSERT_EQ(types(*queue), std::vector<std::string>{c.type});
    EXPECT_EQ(queue->pending()[0].data, c.data);

    auto staffQueue = makeQueue(/*staff=*/true);
    InteractionTracker staffTracker(staffQueue);
    c.track(staffTracker);
    EXPECT_TRUE(staffQueue->pending().empty()) << c.type;
  }
}

TEST_F(AnalyticsTest, MachineProfileGoesOutOncePerUserAndRunStaffIncluded) {
  auto queue = makeQueue(/*staff=*/true);
  MachineTelemetry telemetry("machine-1", queue);
  telemetry.reportMachineProfileOnce("user-1");
  telemetry.reportMachineProfileOnce("user-1");
  telemetry.reportMachineProfileOnce("user-2");
  ASSERT_EQ(types(*queue), (std::vector<std::string>{"machine_profile", "machine_profile"}));
  const json& sent = queue->pending()[0].data;
  EXPECT_EQ(sent.at("machine_id"), "machine-1");
  EXPECT_EQ(sent.size(), 28u);  // every key, unknown facts as null
  EXPECT_TRUE(sent.at("os_name").is_null());
  EXPECT_TRUE(sent.at("webgpu_adapter_description").is_null());

  // A failed collection is printed and not retried for that user.
  std::string printed;
  auto previous = ostrel_telemetry::setDebugPrintSink([&printed](std::string_view l) { printed += l; });
  int calls = 0;
  MachineTelemetry failing("machine-1", queue, [&calls](const std::string&) -> MachineProfile {
    ++calls;
    throw std::runtime_error("no gpu");
  });
  failing.reportMachineProfileOnce("user-1");
  failing.reportMachineProfileOnce("user-1");
  ostrel_telemetry::setDebugPrintSink(previous);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(printed, "[Ostrel] MachineTelemetry: machine profile collection failed: no gpu");
  EXPECT_EQ(queue->pending().size(), 2u);
}

TEST(MachineProfile, PropertiesKeepTheirOrderWithAdapterFactsAndExtrasLast) {
  MachineProfile profile = collectMachineProfile("m");
  profile.osName = "Linux";
  profile.cpuBitness = 64;
  profile.webgl2Supported = true;
  profile.webgpuAdapterInfo = json{{"device", "d"}, {"vendor", "v"}};
  profile.extra = json{{"os_name", "override"}, {"extra_key", 1}};
  const json properties = profile.toProperties();
  std::vector<std::string> keys;
  for (const auto& item : properties.items()) keys.push_back(item.key());
  EXPECT_EQ(keys.front(), "machine_id");
  EXPECT_EQ(keys[15], "webgpu_adapter_vendor");
  EXPECT_EQ(keys[27], "user_agent");
  EXPECT_EQ(keys.back(), "extra_key");
  EXPECT_EQ(properties.at("os_name"), "override");
  EXPECT_EQ(properties.at("cpu_bitness"), 64);
  EXPECT_EQ(properties.at("webgl2_supported"), true);
  EXPECT_EQ(properties.at("webgpu_adapter_vendor"), "v");
  EXPECT_EQ(properties.at("webgpu_adapter_device"), "d");
  EXPECT_TRUE(properties.at("webgpu_adapter_architecture").is_null());
}

TEST_F(AnalyticsTest, ModelEventsBecomeModelLoadsWithTheMachineIdStaffIncluded) {
  auto queue = makeQueue(true);
  MachineTelemetry telemetry("machine-1", queue);
  telemetry.attach();
  SegmentationTelemetry::emit({"ai_model_download", json{{"model", "sam"}, {"ms", nullptr}}});
  ASSERT_EQ(types(*queue), (std::vector<std::string>{"ai_model_load"}));
  EXPECT_EQ(queue->pending()[0].data, (json{{"model", "sam"}, {"ms", nullptr}, {"machine_id", "machine-1"}}));

  // A newer instance takes the slot; the older one's detach leaves it alone.
  auto other = makeQueue();
  MachineTelemetry newer("machine-2", other);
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

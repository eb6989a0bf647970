#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/preferences/preference_store.h"
#include "varnook/analytics/analytics_event_queue.h"
#include "varnook/analytics/common_analytics_jx.h"
#include "varnook/analytics/interaction_tracker.h"
#include "varnook/analytics/machine_telemetry.h"
#include "varnook/palette/server_palette.h"

namespace varnook::analytics {
namespace {

using json = nlohmann::ordered_json;
using ostrel_common::SegmentationTelemetry;
using ostrel_common::SegmentationTelemetryEvent;

std::vector<std::string> types(const AnalyticsEventQueue& queue) {
  std::vector<std::string> out;
  for (const auto& e : queue.pending()) out.push_back(e.type);
  return out;
}

TEST(AnalyticsEventQueue, DropsWhenDisabledAndStaffUnlessIncluded) {
  bool staff = false;
  AnalyticsEventQueue queue([&staff] { return staff; });
  queue.enqueue("a", json{{"k", 1}});
  queue.enqueue("not-an-object", json::array({1, 2}));
  staff = true;
  queue.enqueue("staff-dropped", json::object());
  queue.enqueue("staff-kept", json::object(), /*includeStaff=*/true);
  queue.setEnabled(false);
  queue.enqueue("disabled", json::object(), true);
  EXPECT_EQ(types(queue), (std::vector<std::string>{"a", "not-an-object", "staff-kept"}));
  EXPECT_EQ(queue.pending()[0].properties, (json{{"k", 1}}));
  EXPECT_EQ(queue.pending()[1].properties, json::object());

  // A staff check that throws loses the event but never reaches the caller.
  AnalyticsEventQueue throwing([]() -> bool { throw std::runtime_error("no user"); });
  EXPECT_NO_THROW(throwing.enqueue("x", json::object()));
  EXPECT_TRUE(throwing.pending().empty());
}

TEST(AnalyticsEventQueue, FlushSendsOneBatchAndKeepsItWhenSendingFails) {
  AnalyticsEventQueue queue;
  queue.enqueue("a", json::object());
  queue.enqueue("b", json::object());
  EXPECT_THROW(queue.flush([&queue](const std::vector<AnalyticsEvent>& batch) {
    EXPECT_EQ(batch.size(), 2u);
    queue.enqueue("c", json::object());  // queued while the batch is on its way
    throw std::runtime_error("offline");
  }),
               std::runtime_error);
  EXPECT_EQ(types(queue), (std::vector<std::string>{"a", "b", "c"}));

  std::vector<std::string> sent;
  queue.flush([&sent](const std::vector<AnalyticsEvent>& batch) {
    for (const auto& e : batch) sent.push_back(e.type);
  });
  EXPECT_EQ(sent, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(queue.pending().empty());
}

TEST(CommonAnalyticsJx, SharedEventsLeaveStaffOutPlatformEventsMayIncludeThem) {
  auto queue = std::make_shared<AnalyticsEventQueue>([] { return true; });
  CommonAnalyticsJx analytics(queue);
  analytics.trackEvent({"shared", json{{"a", 1}}});
  analytics.trackPlatformSpecificEvent({"platform", json::object()});
  analytics.trackPlatformSpecificEvent({"platform_staff", json{{"b", 2}}}, /*includeStaff=*/true);
  ASSERT_EQ(types(*queue), (std::vector<std::string>{"platform_staff"}));
  EXPECT_EQ(queue->pending()[0].properties, (json{{"b", 2}}));
}

TEST(InteractionTracker, MenuSelectionNamesTheLeftNavigationAndTheItem) {
  auto queue = std::make_shared<AnalyticsEventQueue>();
  InteractionTracker(queue).trackMenuSelection("datasets");
  ASSERT_EQ(types(*queue), (std::vector<std::string>{"jx_menu_selection"}));
  EXPECT_EQ(queue->pending()[0].properties, (json{{"menu_id", "left_nav"}, {"selected_item", "datasets"}}));
}

TEST(MachineTelemetry, ModelEventsBecomeModelLoadsWithTheMachineIdStaffIncluded) {
  auto queue = std::make_shared<AnalyticsEventQueue>([] { return true; });
  MachineTelemetry telemetry(queue, [] { return std::string("machine-1"); });
  telemetry.attach();
  SegmentationTelemetry::emit({"ai_model_download", json{{"model", "sam"}, {"ms", nullptr}}});
  ASSERT_EQ(types(*queue), (std::vector<std::string>{"ai_model_load"}));
  EXPECT_EQ(queue->pending()[0].properties, (json{{"model", "sam"}, {"ms", nullptr}, {"machine_id", "machine-1"}}));

  // A newer instance takes the slot; the older one's detach leaves it alone.
  auto other = std::make_shared<AnalyticsEventQueue>();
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

TEST(MachineTelemetry, MachineIdentityIsMadeOnceAndKept) {
  platform::MemoryPreferenceStore prefs;
  const std::string first = machineIdentity(prefs);
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(machineIdentity(prefs), first);
  EXPECT_EQ(prefs.getString("ostrel_machine_id"), first);

  platform::MemoryPreferenceStore wrongType;
  wrongType.setInt("ostrel_machine_id", 5);
  EXPECT_EQ(machineIdentity(wrongType).size(), 36u);
}

class NoPalettes : public palette::ServerPaletteSource {
 public:
  QCoro::Task<Bundle> getColorPalettesBundle(std::string, std::string) override { co_return Bundle{}; }
  QCoro::Task<ostrel_api::ProjectColorPalette> getColorPalette(std::string) override {
    co_return ostrel_api::ProjectColorPalette{};
  }
};

TEST(AnalyticsEventQueue, ServerPaletteMissesReachTheQueueOnce) {
  auto queue = std::make_shared<AnalyticsEventQueue>();
  const auto enqueue = paletteMissEnqueue(queue);
  palette::ServerPaletteCubit palettes(std::make_shared<NoPalettes>());
  palettes.reportServerPaletteMiss("5d1e9c0a-77b2-4c1d-9e0f-1a2b3c4d5e6f", "Traffic_Light", &enqueue);
  palettes.reportServerPaletteMiss("5d1e9c0a-77b2-4c1d-9e0f-1a2b3c4d5e6f", "traffic light", &enqueue);
  ASSERT_EQ(types(*queue), (std::vector<std::string>{"server_palette_missing_value"}));
  const auto& properties = queue->pending()[0].properties;
  EXPECT_EQ(properties.at("value"), "Traffic_Light");
  EXPECT_TRUE(properties.at("dataset").is_null());  // no dataset loaded yet
}

}  // namespace
}  // namespace varnook::analytics

#include "varnook/palette/server_palette.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ostrel_telemetry/telemetry.h"
#include "platform/async/shared_future.h"
#include "platform/testing/task_runner.h"

namespace varnook::palette {
namespace {

using json = nlohmann::ordered_json;
using platform::testing::run;

ostrel_api::ProjectColorPalette palette(json colors) {
  ostrel_api::ProjectColorPalette p;
  p.colors = ostrel_api::JsonValue(std::move(colors));
  return p;
}

const std::string kA = "11111111-1111-4111-8111-111111111111";
const std::string kB = "22222222-2222-4222-8222-222222222222";

// Answers come when the test completes them.
class FakeSource : public ServerPaletteSource {
 public:
  std::map<std::string, platform::SharedFuture<Bundle>> bundles;
  std::map<std::string, ostrel_api::ProjectColorPalette> projects;
  std::vector<std::string> projectCalls;

  QCoro::Task<Bundle> getColorPalettesBundle(std::string owner, std::string slug) override {
    auto& f = bundles[owner + "/" + slug];
    if (!f.isValid()) f = platform::SharedFuture<Bundle>::pending();
    auto wait = f.get();
    Bundle b = co_await std::move(wait);
    co_return b;
  }
  QCoro::Task<ostrel_api::ProjectColorPalette> getColorPalette(std::string uid) override {
    projectCalls.push_back(uid);
    auto it = projects.find(uid);
    if (it == projects.end()) throw std::runtime_error("no palette");
    ostrel_api::ProjectColorPalette copy = it->second;
    co_return copy;
  }
};

TEST(ServerPalette, LookupRules) {
  const auto p = palette(json{{"Car", {{"value", "#ff0000"}, {"source", "project"}}},
                              {"car", {{"value", "00ff00"}, {"source", "organization"}}},
                              {"five", {{"value", "#12345"}}},
                              {"seven", {{"value", "1234567"}}},
                              {"Traffic_Light", {{"value", "0000ff"}}},
                              {"bad", "nope"}});
  EXPECT_EQ(lookupServerColor(p, "CAR"), (ServerPaletteEntry{0xFFFF0000, ServerPaletteColorSource::project}));
  EXPECT_FALSE(lookupServerColor(p, "five"));
  EXPECT_FALSE(lookupServerColor(p, "seven"));
  EXPECT_FALSE(lookupServerColor(p, "bad"));
  EXPECT_FALSE(lookupServerColor(p, "__ "));
  EXPECT_EQ(lookupServerColor(p, "  traffic - light "), (ServerPaletteEntry{0xFF0000FF, ServerPaletteColorSource::industry}));
  EXPECT_EQ(normalizePaletteLabel(" Traffic__Light\t-x "), "traffic light x");
}

TEST(ServerPalette, LoadsForProjectsAndDropsStaleDatasetAnswers) {
  auto previous = ostrel_telemetry::setDebugPrintSink([](std::string_view) {});
  auto source = std::make_shared<FakeSource>();
  source->projects[kA] = palette(json{{"car", {{"value", "ff0000"}}}});
  ServerPaletteCubit cubit(source);
  std::vector<ServerPaletteState> seen;
  auto sub = cubit.listen([&](const ServerPaletteState& s) { seen.push_back(s); });

  run(cubit.loadForProjects({}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].palettes.hasData());

  run(cubit.loadForProjects({kB, kA, kA}));
  EXPECT_EQ(cubit.datasetKey(), "projects:" + kA + "," + kB);
  EXPECT_EQ(source->projectCalls, (std::vector<std::string>{kA, kB}));
  ASSERT_TRUE(cubit.state().palettes.data);
  EXPECT_EQ(cubit.state().palettes.data->size(), 1u) << "the failed project is left out";

  auto a = cubit.loadForDataset("ann", "a");
  auto b = cubit.loadForDataset("ann", "b");
  EXPECT_TRUE(cubit.state().palettes.inProgress);
  ServerPaletteSource::Bundle bundleA;
  bundleA.byProject[kA] = palette(json{{"a", {{"value", "ff0000"}}}});
  source->bundles["ann/a"].complete(bundleA);
  run(std::move(a));
  EXPECT_TRUE(cubit.state().palettes.inProgress) << "A's late answer is dropped";
  ServerPaletteSource::Bundle bundleB;
  bundleB.byProject["not-a-uid"] = palette(json::object());
  source->bundles["ann/b"].complete(bundleB);
  run(std::move(b));
  EXPECT_TRUE(cubit.state().palettes.hasError());
  cubit.clear();
  EXPECT_EQ(cubit.state(), ServerPaletteState{});
  ostrel_telemetry::setDebugPrintSink(previous);
}

TEST(ServerPalette, MissesAreReportedOncePerNormalisedLabel) {
  ServerPaletteCubit cubit(std::make_shared<FakeSource>());
  std::vector<std::map<std::string, std::optional<std::string>>> events;
  const AnalyticsEnqueue queue = [&](const std::string& name, const auto& props) {
    EXPECT_EQ(name, "server_palette_missing_value");
    events.push_back(props);
  };
  cubit.reportSequencePaletteMiss("Traffic Light", &queue, "sequence_chips");
  cubit.reportSequencePaletteMiss("Traffic Light", &queue, "sequence_chips");
  cubit.reportSequencePaletteMiss("traffic_light", &queue, "sequence_chips");
  cubit.reportSequencePaletteMiss("Traffic Light", &queue, "sequence_cuboid");
  cubit.reportSequencePaletteMiss("__ _", &queue, "sequence_cuboid");
  cubit.reportServerPaletteMiss(kA, "car", nullptr);
  cubit.reportServerPaletteMiss(kA, "car", &queue);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].at("surface"), "sequence_chips");
  EXPECT_EQ(events[2].at("project_uid"), kA);
}

TEST(ServerPalette, LookupsAndSwitches) {
  ServerPaletteState state;
  state.palettes = ostrel_common::AsyncResource<PaletteMap>::loaded(
      {{kB, palette(json{{"bus", {{"value", "0000ff"}}}})}, {kA, palette(json{{"car", {{"value", "ff0000"}}}})}});
  state.defaultPalette = palette(json{{"tree", {{"value", "00ff00"}}}});
  std::vector<std::string> misses;
  auto dataset = buildSequenceDatasetColorLookup([&](const std::string& l) { misses.push_back(l); }, state);
  ASSERT_TRUE(dataset);
  EXPECT_EQ((*dataset)("bus"), 0xFF0000FFu);
  EXPECT_EQ((*dataset)("tree"), 0xFF00FF00u);
  EXPECT_FALSE((*dataset)("sky"));
  EXPECT_EQ(misses, std::vector<std::string>{"sky"});
  auto camera = buildSequenceCameraColorLookup(nullptr, kA, state);
  ASSERT_TRUE(camera);
  EXPECT_FALSE((*camera)("bus"));
  EXPECT_EQ((*camera)("car"), 0xFFFF0000u);
  EXPECT_FALSE(buildSequenceCameraColorLookup(nullptr, std::nullopt, state));
  // The desktop's base address has no query: server palettes stay off.
  EXPECT_FALSE(ServerPaletteSwitches::isServerPaletteEnabled());
  EXPECT_FALSE(buildServerColorLookup(kA, state));

  std::optional<bool> o;
  EXPECT_TRUE(ServerPaletteSwitches::read(QUrl("https://x/?enableServerPalette=true"), "enableServerPalette", o));
  EXPECT_TRUE(ServerPaletteSwitches::read(QUrl("https://x/"), "enableServerPalette", o));
  EXPECT_FALSE(ServerPaletteSwitches::read(QUrl("https://x/?enableServerPalette=0"), "enableServerPalette", o));
  EXPECT_FALSE(ServerPaletteSwitches::read(QUrl("https://x/?enableServerPalette=yes"), "enableServerPalette", o));
}

}  // namespace
}  // namespace varnook::palette

#include "ostrel_common/views/trajectory_viewer.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <map>
#include <nlohmann/json.hpp>

#include "ostrel_common/models/input_media/input_media.h"
#include "ostrel_common/playback_sync/sync_playback_scope.h"
#include "platform/async/fake_time.h"
#include "platform/http/http_client.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"

namespace ostrel_common {
namespace {

using namespace std::chrono_literals;
using platform::testing::FakeResponse;
using platform::testing::FakeServer;

std::shared_ptr<const NetworkTrajectoryJsonInputMedia> mediaAt(const QUrl& url) {
  return std::make_shared<const NetworkTrajectoryJsonInputMedia>(url);
}

QString finalMessage(TrajectoryViewerController& c) {
  platform::testing::waitUntil([&] { return !std::holds_alternative<TrajectoryViewerLoading>(c.state()); });
  if (auto* e = std::get_if<TrajectoryViewerErrorLoading>(&c.state())) return e->message;
  return "(loaded)";
}

const char* kDocument = R"({"action": {
  "cartesian_position": [[0, 1, 2], [1, 2, 3], [2, 3, 4]],
  "cartesian_velocity": [[0.5, 1], [0.25, 1], [0, 1]],
  "joint_position": [[1, 2, 3, 4, 5, 6, 7, 8, 9], [1, 2, 3, 4, 5, 6, 7, 8, 9], [1, 2, 3, 4, 5, 6, 7, 8, 9]],
  "joint_velocity": [[0], [1], [2]],
  "gripper_position": [0, 0.5, 1],
  "gripper_velocity": [1, 0.5, 0],
  "extra": "ignored"}, "meta": {}})";

TEST(TrajectoryViewerTest, LoadingFailuresBecomeMessages) {
  FakeServer server;
  server.on("GET", "/404", FakeResponse::text(404, "nope"));
  server.on("GET", "/text", FakeResponse::text(200, "not json {"));
  server.on("GET", "/list", FakeResponse::json(200, "[1, 2]"));
  server.on("GET", "/latin1", FakeResponse::text(200, std::string("{\"a\": \"\xff\"}")));
  server.on("GET", "/ok", FakeResponse::json(200, kDocument));
  auto http = std::make_shared<platform::http::HttpClient>();
  struct Case {
    const char* path;
    QString expectedStart;
  };
  for (const Case& c : {Case{"/404", "HTTP Error: 404 Not Found"}, Case{"/text", "JSON Format Error: "},
                        Case{"/latin1", "JSON Format Error: "}, Case{"/list", "Decoding Error: "},
                        Case{"/ok", "(loaded)"}}) {
    TrajectoryViewerController controller(mediaAt(server.url(c.path)), http);
    EXPECT_TRUE(finalMessage(controller).startsWith(c.expectedStart)) << c.path << ": " << finalMessage(controller).toStdString();
  }
  const auto request = server.requests().at(0);
  EXPECT_EQ(request.method, "GET");
}

TEST(TrajectoryViewerTest, TimeoutAndNetworkFailures) {
  FakeServer server;
  FakeResponse held = FakeResponse::json(200, "{}");
  held.holdUntil = "never";
  server.on("GET", "/held", held);
  server.setGateTimeout(3s);
  auto http = std::make_shared<platform::http::HttpClient>();
  TrajectoryViewerController slow(mediaAt(server.url("/held")), http, 200ms);
  EXPECT_TRUE(finalMessage(slow).startsWith("Request Timed Out: ")) << finalMessage(slow).toStdString();

  QUrl closed;
  {
    FakeServer gone;
    closed = gone.url("/x");
  }
  TrajectoryViewerController refused(mediaAt(closed), http);
  EXPECT_TRUE(finalMessage(refused).startsWith("Network Error: ")) << finalMessage(refused).toStdString();
}

TEST(TrajectoryViewerTest, SeriesAreReadInTheirFormsOrRejected) {
  auto action = nlohmann::json::parse(kDocument)["action"];
  auto data = TrajectoryData::fromAction(action);
  EXPECT_EQ(data.cartesianPosition.size(), 3u);
  EXPECT_EQ(data.jointPosition.front().size(), 9u);
  EXPECT_EQ(data.gripperVelocityAs2D(), (TrajectorySeries{{1}, {0.5}, {0}}));
  for (const char* broken : {R"({"joint_position": 1})", R"({"joint_position": [[1, 2], [1]]})",
                             R"({"joint_position": [["a"]]})"}) {
    auto bad = action;
    bad.update(nlohmann::json::parse(broken));
    EXPECT_THROW(TrajectoryData::fromAction(bad), TrajectoryFormatError) << broken;
  }
  auto missing = action;
  missing.erase("gripper_velocity");
  EXPECT_THROW(TrajectoryData::fromAction(missing), TrajectoryFormatError);
  EXPECT_THROW(TrajectoryData::fromAction(nlohmann::json::array()), TrajectoryFormatError);
}

TEST(TrajectoryViewerTest, ChartSeekAndPlayheadGeometry) {
  std::vector<double> seeks;
  TrajectoryChart chart({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}, "T", [&](double p) { seeks.push_back(p); });
  chart.resize(448, 120);  // a track of 400 px from x = 40
  auto click = [&](QWidget& w, double x) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 60), QPointF(x, 60), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&w, &press);
  };
  for (double x : {40.0, 440.0, 0.0, 448.0, 240.0}) click(chart, x);
  EXPECT_EQ(seeks, (std::vector<double>{0, 1, 0, 1, 0.5}));
  chart.setPlaybackProgress(0.5);
  EXPECT_EQ(chart.playheadStep(), 2.0);

  TrajectoryChart single({{7}}, "T", {});
  single.setPlaybackProgress(0.8);
  EXPECT_EQ(single.playheadStep(), 0.0) << "one time step keeps the playhead at 0";

  std::vector<double> none;
  TrajectoryChart empty({}, "T", [&](double p) { none.push_back(p); });
  empty.resize(448, 120);
  click(empty, 200);
  EXPECT_FALSE(empty.playheadStep().has_value());
  EXPECT_TRUE(none.empty());

  EXPECT_EQ(chartColorForDimension(7, true), chartColorForDimension(0, true));
  EXPECT_EQ(chartColorForDimension(8, false), chartColorForDimension(1, false));
  EXPECT_NE(chartColorForDimension(2, false), chartColorForDimension(2, true));
}

// A video of the group: its position and duration are what the test sets.
class Clip : public SyncPlaybackParticipant {
 public:
  int addListener(std::function<void()> l) override {
    listeners_[++ids_] = std::move(l);
    return ids_;
  }
  void removeListener(int id) override { listeners_.erase(id); }
  void dispose() override {}
  void notify() {
    auto copy = listeners_;
    for (auto& [id, l] : copy) l();
  }
  std::optional<SyncMicros> currentPosition() const override { return position; }
  std::optional<SyncMicros> totalDuration() const override { return duration; }
  std::optional<int> totalFrames() const override { return 0; }
  bool isPlaying() const override { return playing; }
  bool isBuffering() const override { return false; }
  void playContent(PlaybackDirection) override {}
  void pause() override {}
  void seekTo(SyncMicros p) override { position = p; }
  void setLooping(bool) override {}
  void setPlaybackSpeed(double) override {}
  bool canLeadSync() const override { return true; }
  SyncMicros position{0};
  std::optional<SyncMicros> duration;
  bool playing = false;

 private:
  int ids_ = 0;
  std::map<int, std::function<void()>> listeners_;
};

TEST(TrajectoryViewerTest, PlayheadFollowsTheGroupAndSeeksIt) {
  FakeServer server;
  server.on("GET", "/t.json", FakeResponse::json(200, kDocument));
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  auto group = std::make_shared<SyncPlaybackCubit>(timers);
  Clip clip;
  group->registerVideoPlayerController(&clip);
  QWidget host;
  SyncPlaybackScope::install(&host, group);
  auto* viewer = new TrajectoryViewer(mediaAt(server.url("/t.json")),
                                      {.http = std::make_shared<platform::http::HttpClient>(), .timers = &timers, .clock = &clock},
                                      &host);
  host.resize(500, 700);
  viewer->resize(500, 700);
  host.show();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return viewer->charts().size() == 6; }));

  clip.position = SyncMicros(4'000'000);
  timers.advance(32ms);
  EXPECT_EQ(viewer->shownProgress(), 0) << "a group of zero duration leaves the playhead";

  clip.duration = SyncMicros(10'000'000);
  clip.playing = true;
  clip.notify();  // the group takes the duration once it is known
  ASSERT_GT(group->state().duration.count(), 0);
  clip.position = SyncMicros(2'500'000);
  timers.advance(32ms);
  EXPECT_DOUBLE_EQ(viewer->shownProgress(), 0.25);
  for (auto* chart : viewer->charts()) EXPECT_DOUBLE_EQ(chart->playbackProgress(), 0.25);

  auto* chart = viewer->charts().front();
  const double x = TrajectoryChart::kAxisWidth + 0.75 * (chart->width() - TrajectoryChart::kAxisWidth - TrajectoryChart::kRightPadding);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 40), QPointF(x, 40), Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(chart, &press);
  EXPECT_DOUBLE_EQ(viewer->shownProgress(), 0.75) << "a seek shows at once";
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(group->storedPosition()).count(), 7500);
  group->unregisterVideoPlayerController(&clip);
}

TEST(TrajectoryViewerTest, NewMediaLoadsAgainAndBadActionShowsTheErrorView) {
  FakeServer server;
  server.on("GET", "/a", FakeResponse::json(200, R"({"action": {"joint_position": []}})"));
  server.on("GET", "/b", FakeResponse::json(200, kDocument));
  TrajectoryViewer viewer(mediaAt(server.url("/a")), {.http = std::make_shared<platform::http::HttpClient>()});
  viewer.resize(400, 600);
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return std::holds_alternative<TrajectoryViewerLoaded>(viewer.controller()->state()); }));
  EXPECT_TRUE(viewer.charts().empty()) << "an incomplete document shows the error view";
  auto* first = viewer.controller();
  auto same = first->media();
  viewer.setMedia(same);
  EXPECT_EQ(viewer.controller(), first);
  viewer.setMedia(mediaAt(server.url("/b")));
  EXPECT_TRUE(std::holds_alternative<TrajectoryViewerLoading>(viewer.controller()->state()));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return viewer.charts().size() == 6; }));
}

}  // namespace
}  // namespace ostrel_common

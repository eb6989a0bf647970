// Renders the shared viewer views in both themes as PNGs: a multi-window layout of framed
// wireframe windows (one of them in the tray, a drag showing its drop zones), a timeline panel
// with layer rows, the playback control bar, the kanban board and swimlanes, the video player's
// loading and failure views, the image loader's image and retry views, and the trajectory charts
// of a robot episode.
//   shared_views_shots <output folder>
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QImage>
#include <cstdio>
#include <functional>
#include <memory>

#include <QPainter>
#include <cmath>

#include "ostrel_common/image/image_color_transform.h"
#include "ostrel_common/image/image_loader.h"
#include "ostrel_common/models/input_media/input_media.h"
#include "ostrel_common/multi_windows/multi_window_view.h"
#include "ostrel_common/multi_windows/window_with_content_frame.h"
#include "ostrel_common/playback_controls/playback_controls.h"
#include "ostrel_common/timeline/timeline_controls_bar.h"
#include "ostrel_common/timeline/timeline_view.h"
#include "ostrel_common/unified_timeline/feature_bar.h"
#include "ostrel_common/unified_timeline/frame_strip.h"
#include "ostrel_common/unified_timeline/unified_timeline_controls.h"
#include "ostrel_common/views/trajectory_viewer.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_video_player/testing/stub_video_engine.h"
#include "ostrel_video_player/video_player_widget.h"
#include "platform/async/fake_time.h"
#include "kanban_shots.h"
#include "platform/http/http_client.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"

namespace {

using namespace ostrel_common;
using namespace ostrel_video_player;
using O = MultiWindowElementOrientation;

MultiWindowTreeNodePtr framed(const QString& id, const QString& title, double rate) {
  auto* frame = new WindowWithContentFrame(
      {.titleConfig = {title}, .elementId = id, .child = new WireframeView, .onClose = [] {}});
  return MultiWindowTreeNode::content(id, nullptr, frame, rate);
}

MultiWindowTreeNodePtr layoutTree() {
  auto root = MultiWindowTreeNode::container(O::horizontal, nullptr, 1);
  auto left = MultiWindowTreeNode::container(O::vertical, root, 0.6);
  for (auto node : {framed("scene", "Lidar scene", 0.7), framed("objects", "Objects", 0.3)}) left->add(node);
  auto right = MultiWindowTreeNode::container(O::vertical, root, 0.4);
  for (auto node : {framed("cam-front", "Camera front", 0.5), framed("cam-rear", "Camera rear", 0.5),
                    framed("cam-left", "Camera left", 0.5)}) {
    right->add(node);
  }
  root->add(left);
  root->add(right);
  root->relinkParentsRecursively();
  return root;
}

// A layout with a window in the tray; `dragging` starts a drag and hovers a split zone.
struct LayoutShot {
  explicit LayoutShot(bool dragging) : controller(layoutTree()) {
    controller.moveToTrayByElementId("cam-left");
    view = std::make_unique<MultiWindowView>(MultiWindowViewLayoutParams{&controller});
    view->resize(1000, 600);
    if (dragging) {
      view->show();
      view->startWindowDrag("objects", "Objects");
      view->dragMoveTo({780, 120});
    }
  }
  ~LayoutShot() {
    view.reset();
    controller.state().elements->disposeRecursively();
    if (auto drag = controller.state().dragInfo) drag->draggedNode->disposeRecursively();
  }
  MultiWindowLayoutControllerCubit controller;
  std::unique_ptr<MultiWindowView> view;
};

struct Span {
  TimeNs start, end;
  QString label;
};

QWidget* timeline(platform::FakeClock& clock, platform::FakeTimerService& timers,
                  std::unique_ptr<TimelineController>& controller) {
  constexpr TimeNs s = 1'000'000'000;
  controller = std::make_unique<TimelineController>(timers, clock);
  controller->setRange(0, 60 * s);
  controller->setBufferedRange(0, 35 * s);
  controller->seek(21 * s);
  auto spans = [](std::vector<Span> items, QRgb color, const char* id, const char* label) {
    return std::make_shared<TimelineIntervalLayer<Span>>(TimelineIntervalLayer<Span>::Config{
        .id = id,
        .label = label,
        .color = color,
        .items = std::make_shared<const std::vector<Span>>(std::move(items)),
        .startOf = [](const Span& x) { return x.start; },
        .endOf = [](const Span& x) { return x.end; },
        .colorOf = [color](const Span&) { return color; },
        .labelOf = [](const Span& x) { return x.label; }});
  };
  auto subtasks = spans({{0, 12 * s, "Reach"}, {12 * s, 30 * s, "Grasp cup"}, {30 * s, 52 * s, "Place on shelf"}},
                        0xFF3F8CFF, "subtasks", "Subtasks");
  auto hands = spans({{3 * s, 9 * s, "left"}, {14 * s, 27 * s, "right"}, {33 * s, 50 * s, "both"}}, 0xFFE0A030, "hands",
                     "Hand actions");
  auto group = std::make_shared<TimelineGroupLayer>("episode", "Episode", 0xFF7C3AED, 24,
                                                    std::vector<TimelineLayer::Ptr>{subtasks, hands});
  auto* bar = new TimelineControlsBar(controller.get(), {});
  auto* view = new TimelineView(controller.get(), {.layers = {group}, .controls = bar, .gutterWidth = 180});
  view->resize(1000, 200);
  return view;
}

// The recording-window mode: a fixed window with the trimmed-off parts shaded and two handles.
QWidget* trimmedTimeline(platform::FakeClock& clock, platform::FakeTimerService& timers,
                         std::unique_ptr<TimelineController>& controller) {
  constexpr TimeNs s = 1'000'000'000;
  controller = std::make_unique<TimelineController>(timers, clock);
  controller->setRange(0, 60 * s);
  controller->seek(24 * s);
  auto* bar = new TimelineControlsBar(controller.get(), {});
  bar->setHostToolbar(new ostrel_ui_kit::UIKitButton(
      {.label = "Reset bounds", .style = ostrel_ui_kit::UIKitButtonStyle::ghost, .size = ostrel_ui_kit::UIKitButtonSize::sm}));
  auto* view = new TimelineView(controller.get(),
                                {.controls = bar, .gutterWidth = 0, .recordingRange = TimeRangeNs{0, 60 * s}});
  view->setRangeEdit(TimelineRangeEdit{.startNs = 12 * s,
                                       .endNs = 45 * s,
                                       .onChanged = std::make_shared<const TimelineRangeEdit::OnChanged>(
                                           [](TimeNs, TimeNs, bool) {}),
                                       .minSpanNs = 1'000'000,
                                       .label = "Playback bounds"});
  view->resize(1000, 110);
  return view;
}

QWidget* player(bool fails) {
  auto* view = new VideoPlayerWidget({.source = QUrl("https://cdn.example/clip.mp4")}, nullptr, [fails] {
    // Never reports content: the view stays loading, or fails to open.
    auto engine = std::make_unique<ostrel_video_player::testing::StubVideoEngine>();
    engine->failLoad = fails;
    return std::unique_ptr<VideoPlayerEngine>(std::move(engine));
  });
  view->resize(480, 270);
  return view;
}

QWidget* controls() {
  auto* bar = new PlaybackControls({.isPlaying = true,
                                    .progress = 0.35,
                                    .isLooping = true,
                                    .currentFrame = 6,
                                    .totalFrames = 120,
                                    .currentTimeText = "00:21.000",
                                    .totalTimeText = "01:00.000",
                                    .totalDuration = std::chrono::seconds(60)},
                                   {}, {.showLoopButton = true, .showFrameCounter = true});
  bar->resize(800, 100);
  return bar;
}

// The feature bar beside a frame strip with a cuboid track, a hovered frame and a load error.
QWidget* frameStrip() {
  auto* row = new QWidget;
  auto* bar = new TimelineFeatureBar({.hasHiddenFrames = true, .hasSelectedFrame = true, .height = 90}, row);
  auto* strip = new FrameStripWidget({.onRetryFrame = [](int) {}}, true, 90, row);
  std::vector<TimelineFrameData> frames;
  for (int i = 0; i < 60; ++i) {
    TimelineFrameData f{i, QString::number(i), i < 40 ? FrameVisibilityState::hidden : FrameVisibilityState::notLoaded};
    f.isSelected = i == 12;
    if (i == 12 || i == 13) f.visibilityState = FrameVisibilityState::visible;
    f.hasCuboid = i >= 8 && i <= 20;
    f.isKeyFrameMode = true;
    f.isAutoFilled = f.hasCuboid && i != 8 && i != 14 && i != 20;
    f.linksToPrevious = f.hasCuboid && i > 8;
    f.linksToNext = f.hasCuboid && i < 20;
    f.isActiveFrame = i == 14;
    f.isInActiveSpan = i >= 9 && i <= 19;
    f.hasUniqueSize = i == 20;
    frames.push_back(f);
  }
  frames[30].loadError = FrameLoadError{"labels", "Failed to load labels", "Retry", "Retrying…"};
  strip->setShowCuboidTrack(true);
  strip->setFrames(frames, 12);
  bar->move(0, 0);
  strip->setGeometry(100, 0, 900, 90);
  row->resize(1000, 90);
  strip->setHovered(30);
  return row;
}

// The unified timeline of a lidar sequence: feature bar, transport and the frame strip.
QWidget* unifiedTimeline(platform::TimerService& timers) {
  UnifiedTimelineState state;
  state.totalFrames = 80;
  state.currentFrameIndex = 6;
  state.hasSelectedFrame = true;
  state.has3dData = true;
  state.hasHiddenFrames = true;
  for (int i = 0; i < 80; ++i) {
    TimelineFrameData f{i, QString::number(i), i < 50 ? FrameVisibilityState::hidden : FrameVisibilityState::notLoaded};
    f.isSelected = i == 6;
    if (i == 6) f.visibilityState = FrameVisibilityState::visible;
    state.frames.push_back(f);
  }
  auto* view = new UnifiedTimelineControls({.showTimelineSlider = false}, state, {}, timers, 77.0,
                                           TimelineFrameJumpConfig{.onJumpToFrame = [](std::int64_t) {}});
  view->resize(1000, 77);
  return view;
}

// A camera-like gradient, drawn through the colour-transform program (gamma and shadows set).
class AdjustedImageView : public QWidget {
 public:
  AdjustedImageView(QImage image, QWidget* parent) : QWidget(parent) {
    painter_.image = std::make_shared<const QImage>(std::move(image));
    painter_.gamma = 1.4;
    painter_.shadows = 0.4;
    painter_.shader = std::make_shared<const ImageColorTransformShader>(builtInColorTransform);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    painter_.paint(p);
  }

 private:
  ImageWithColorTransformationPainter painter_;
};

QImage gradientPicture() {
  QImage image(320, 180, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.setPixel(x, y, qRgb(x * 255 / 320, y * 255 / 180, 96 + (x + y) % 64));
    }
  }
  return image;
}

// The image loader with its picture, or with its retry view after a failed load.
QWidget* imageLoader(bool fails) {
  auto source = std::make_shared<CallbackImageSource>(fails ? "shots-broken" : "shots-gradient",
                                                      [fails]() -> QCoro::Task<QImage> {
                                                        if (fails) throw std::runtime_error("404");
                                                        co_return gradientPicture();
                                                      });
  auto* view = new ImageLoader({.image = source, .builder = [](QWidget* parent, const ImageInfo& info) -> QWidget* {
                                  return new AdjustedImageView(info.image(), parent);
                                }});
  view->resize(320, 180);
  platform::testing::waitUntil([view] { return view->loadState() != ImageLoadState::loading; }, 2000);
  return view;
}

const char* kTrajectory = R"({"action": {
  "cartesian_position": [CART], "cartesian_velocity": [CARTV], "joint_position": [JOINT],
  "joint_velocity": [JOINTV], "gripper_position": [GRIP], "gripper_velocity": [GRIPV]}})";

std::string trajectoryDocument() {
  auto series = [](int dims, double phase, bool scalar) {
    std::string out;
    for (int i = 0; i < 120; ++i) {
      if (i) out += ",";
      if (!scalar) out += "[";
      for (int d = 0; d < dims; ++d) {
        if (d) out += ",";
        out += std::to_string(std::sin(i / 12.0 + d * 0.7 + phase) * (1 + d * 0.2));
      }
      if (!scalar) out += "]";
    }
    return out;
  };
  std::string doc = kTrajectory;
  auto put = [&](const std::string& key, const std::string& value) { doc.replace(doc.find(key), key.size(), value); };
  put("CARTV", series(6, 1.5, false));
  put("CART", series(6, 0, false));
  put("JOINTV", series(7, 2.5, false));
  put("JOINT", series(7, 1, false));
  put("GRIPV", series(1, 3, true));
  put("GRIP", series(1, 0.3, true));
  return doc;
}

// The trajectory charts with the playhead at 40 %, or the load failure of a missing document.
QWidget* trajectory(platform::testing::FakeServer& server, bool fails) {
  auto media = std::make_shared<const NetworkTrajectoryJsonInputMedia>(server.url(fails ? "/missing.json" : "/episode.json"));
  auto* viewer = new TrajectoryViewer(media, {.http = std::make_shared<platform::http::HttpClient>()});
  viewer->resize(700, 900);
  platform::testing::waitUntil(
      [viewer] { return !std::holds_alternative<TrajectoryViewerLoading>(viewer->controller()->state()); }, 5000);
  for (auto* chart : viewer->charts()) chart->setPlaybackProgress(0.4);
  return viewer;
}

bool save(QWidget* w, const QString& path) {
  w->show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  return w->grab().toImage().save(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(out)) return 1;
  ostrel_ui_kit::loadOstrelFonts();
  ostrel_ui_kit::OsMotion::instance().setReduced(true);
  int written = 0;
  platform::testing::FakeServer server;
  server.on("GET", "/episode.json", platform::testing::FakeResponse::json(200, trajectoryDocument()));
  for (bool dark : {true, false}) {
    ostrel_ui_kit::applyOstrelAppTheme(dark);
    const QString theme = dark ? "dark" : "light";
    {
      LayoutShot shot(false);
      written += save(shot.view.get(), out + "/multi_window_layout-" + theme + ".png");
    }
    {
      LayoutShot shot(true);
      written += save(shot.view.get(), out + "/multi_window_drag-" + theme + ".png");
    }
    {
      platform::FakeClock clock;
      platform::FakeTimerService timers(clock);
      std::unique_ptr<TimelineController> controller;
      std::unique_ptr<QWidget> view(timeline(clock, timers, controller));
      written += save(view.get(), out + "/timeline-" + theme + ".png");
    }
    {
      platform::FakeClock clock;
      platform::FakeTimerService timers(clock);
      std::unique_ptr<TimelineController> controller;
      std::unique_ptr<QWidget> view(trimmedTimeline(clock, timers, controller));
      written += save(view.get(), out + "/timeline_recording_window-" + theme + ".png");
    }
    {
      platform::FakeClock clock;
      platform::FakeTimerService timers(clock);
      std::unique_ptr<QWidget> view(unifiedTimeline(timers));
      written += save(view.get(), out + "/unified_timeline-" + theme + ".png");
    }
    {
      std::unique_ptr<QWidget> view(frameStrip());
      written += save(view.get(), out + "/frame_strip-" + theme + ".png");
    }
    {
      std::unique_ptr<QWidget> view(controls());
      written += save(view.get(), out + "/playback_controls-" + theme + ".png");
    }
    for (auto density : {KanbanDensity::comfortable, KanbanDensity::compact}) {
      std::unique_ptr<QWidget> view(kanban_shots::board(density));
      const QString name = density == KanbanDensity::compact ? "/kanban_board_compact-" : "/kanban_board-";
      written += save(view.get(), out + name + theme + ".png");
    }
    {
      std::unique_ptr<QWidget> view(kanban_shots::swimlanes());
      written += save(view.get(), out + "/kanban_swimlanes-" + theme + ".png");
    }
    for (bool fails : {false, true}) {
      std::unique_ptr<QWidget> view(imageLoader(fails));
      written += save(view.get(), out + (fails ? "/image_loader_retry-" : "/image_loader_adjusted-") + theme + ".png");
    }
    for (bool fails : {false, true}) {
      std::unique_ptr<QWidget> view(trajectory(server, fails));
      written += save(view.get(), out + (fails ? "/trajectory_failed-" : "/trajectory-") + theme + ".png");
    }
    for (bool fails : {false, true}) {
      std::unique_ptr<QWidget> view(player(fails));
      written += save(view.get(), out + (fails ? "/video_player_failed-" : "/video_player_loading-") + theme + ".png");
    }
  }
  // Let the players' short start-up pauses run out, so no work is left waiting at exit.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
  std::printf("wrote %d pictures to %s\n", written, qPrintable(out));
  return written > 0 ? 0 : 1;
}

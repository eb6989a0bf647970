#pragma once
// The recorded robot actions of an episode as six stacked line charts (cartesian, joint and
// gripper position and velocity) with a playhead that follows the synchronised video playback;
// clicking or dragging on a chart seeks the group.
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include "platform/async/alive_guard.h"
#include "platform/state/cubit.h"

namespace platform {
class Clock;
class TimerService;
namespace http {
class HttpClient;
}
}  // namespace platform

namespace ostrel_common {

class NetworkTrajectoryJsonInputMedia;
class ProductSpecificWidgetsBuilder;
class SyncPlaybackCubit;
class FrameTicker;

struct TrajectoryViewerLoading {
  bool operator==(const TrajectoryViewerLoading&) const = default;
};
struct TrajectoryViewerLoaded {
  // The document's root object.
  std::shared_ptr<const nlohmann::json> root;
  bool operator==(const TrajectoryViewerLoaded&) const = default;
};
struct TrajectoryViewerErrorLoading {
  QString message;
  bool operator==(const TrajectoryViewerErrorLoading&) const = default;
};
using TrajectoryViewerState = std::variant<TrajectoryViewerLoading, TrajectoryViewerLoaded, TrajectoryViewerErrorLoading>;

// Fetches the trajectory document of one media once, from its creation on.
class TrajectoryViewerController : public platform::Cubit<TrajectoryViewerState> {
 public:
  static constexpr std::chrono::milliseconds kTimeout{10000};
  TrajectoryViewerController(std::shared_ptr<const NetworkTrajectoryJsonInputMedia> media,
                             std::shared_ptr<platform::http::HttpClient> http = nullptr,
                             std::chrono::milliseconds timeout = kTimeout);
  ~TrajectoryViewerController() override;
  const std::shared_ptr<const NetworkTrajectoryJsonInputMedia>& media() const { return media_; }

 private:
  QCoro::Task<> loadData();
  std::shared_ptr<const NetworkTrajectoryJsonInputMedia> media_;
  std::shared_ptr<platform::http::HttpClient> http_;
  std::chrono::milliseconds timeout_;
  platform::AliveGuard alive_;
};

// A document whose "action" object lacks one of the six series or holds it in another form.
class TrajectoryFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using TrajectorySeries = std::vector<std::vector<double>>;

struct TrajectoryData {
  TrajectorySeries cartesianPosition, cartesianVelocity, jointPosition, jointVelocity;
  std::vector<double> gripperPosition, gripperVelocity;

  // Reads the six series of the "action" object; throws TrajectoryFormatError.
  static TrajectoryData fromAction(const nlohmann::json& action);
  TrajectorySeries gripperPositionAs2D() const;
  TrajectorySeries gripperVelocityAs2D() const;
};

// Colour of dimension `d` of a chart (seven colours, repeating).
QRgb chartColorForDimension(int d, bool dark);

class TrajectoryChart : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kAxisWidth = 40;
  static constexpr double kRightPadding = 8;

  TrajectoryChart(TrajectorySeries series, QString title, std::function<void(double)> onSeek, QWidget* parent = nullptr);
  void setPlaybackProgress(double progress);
  double playbackProgress() const { return progress_; }
  // The time-step index the playhead stands at; none for an empty series.
  std::optional<double> playheadStep() const;
  // The progress a pointer at `x` (chart coordinates) seeks to.
  double progressForX(double x) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

 private:
  void seekAt(double x);
  TrajectorySeries series_;
  QString title_;
  std::function<void(double)> onSeek_;
  double progress_ = 0;
  double minY_ = 0, maxY_ = 1;
};

class TrajectoryViewer : public QWidget {
  Q_OBJECT
 public:
  struct Services {
    std::shared_ptr<ProductSpecificWidgetsBuilder> widgets;
    std::shared_ptr<platform::http::HttpClient> http;
    platform::TimerService* timers = nullptr;
    const platform::Clock* clock = nullptr;
    std::chrono::milliseconds timeout = TrajectoryViewerController::kTimeout;
  };

  TrajectoryViewer(std::shared_ptr<const NetworkTrajectoryJsonInputMedia> media, Services services,
                   QWidget* parent = nullptr);
  ~TrajectoryViewer() override;

  // A new media object loads again; the same object keeps what is loaded.
  void setMedia(std::shared_ptr<const NetworkTrajectoryJsonInputMedia> media);
  TrajectoryViewerController* controller() const { return controller_.get(); }
  const std::vector<TrajectoryChart*>& charts() const { return charts_; }
  double shownProgress() const { return progress_; }
  QWidget* content() const { return content_; }
  // One display frame of the playhead sync.
  void syncPlayhead();

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void makeController();
  void resolveGroup();
  void rebuild();
  void layoutCharts();
  void onSeek(double progress);
  void showProgress(double progress);

  std::shared_ptr<const NetworkTrajectoryJsonInputMedia> media_;
  Services services_;
  std::unique_ptr<TrajectoryViewerController> controller_;
  platform::Subscription sub_;
  std::shared_ptr<SyncPlaybackCubit> group_;
  std::unique_ptr<FrameTicker> ticker_;
  double progress_ = 0;
  std::optional<TrajectoryData> data_;
  QWidget* content_ = nullptr;
  std::vector<TrajectoryChart*> charts_;
};

}  // namespace ostrel_common

#pragma once
// The timeline panel: header row with the gutter title and the ruler, one row per layer, the
// playhead over them and the horizontal scrollbar, all following a TimelineController.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel_common/timeline/timeline_layers.h"

namespace ostrel_common {

// The tick spacing for a visible span drawn over `width` px: at least 60 px, a 1-2-5 step.
TimeNs chooseTickInterval(TimeNs span, double width);

struct TimelineScrollbarThumb {
  double left = 0;
  double width = 0;
  bool shown = false;
};
TimelineScrollbarThumb timelineScrollbarThumb(const TimelineState& state, double trackWidth);

class TimelineRuler : public QWidget {
  Q_OBJECT
 public:
  TimelineRuler(TimelineController* controller, std::function<QString(TimeNs)> formatTime, QWidget* parent = nullptr);
  void setTrackGeometry(const TimelineGeometry& geometry, bool windowLocked);
  QSize sizeHint() const override { return {200, 28}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;

 private:
  TimelineController* controller_;
  std::function<QString(TimeNs)> formatTime_;
  TimelineGeometry geometry_;
  bool windowLocked_ = false;
  double lastX_ = 0;
};

class TimelineScrollbar : public QWidget {
  Q_OBJECT
 public:
  explicit TimelineScrollbar(TimelineController* controller, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {200, 12}; }
  double trackWidth() const { return std::max(0, width() - 12); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  TimelineController* controller_;
  platform::Subscription sub_;
  bool dragging_ = false;
  double dragStartX_ = 0;
  TimeNs dragStartViewStart_ = 0;
};

// A start/end pair the host lets the user edit with two handles over a recording window. The
// host answers every proposal with a new edit; equality compares the callback by identity.
struct TimelineRangeEdit {
  using OnChanged = std::function<void(TimeNs start, TimeNs end, bool movedStart)>;
  TimeNs startNs = 0;
  TimeNs endNs = 0;
  std::shared_ptr<const OnChanged> onChanged;
  bool enabled = true;
  TimeNs minSpanNs = 0;
  QString label;
  bool operator==(const TimelineRangeEdit&) const = default;
};

// Where a handle may go for a wanted time: the start within [window start, end − min span],
// the end within [start + min span, window end]; none when that interval is empty.
std::optional<TimeNs> rangeEditAllowedTarget(bool startHandle, TimeNs wanted, TimeRangeNs working, TimeNs minSpanNs,
                                             TimeRangeNs window);
// The target one step (a hundredth of the window) in `direction` (+1 or −1); none when the
// handle is pinned against the other handle or the window's edge.
std::optional<TimeNs> rangeEditStepTarget(bool startHandle, int direction, TimeRangeNs working, TimeNs minSpanNs,
                                          TimeRangeNs window);
// Touch areas (left, right) of the two handles at track x `hs` and `he`: 8 px either side, split
// at the midpoint when the handles are closer than 16 px; at least 1 px wide.
std::pair<std::pair<double, double>, std::pair<double, double>> rangeHandleAreas(double hs, double he);

class TimelineView : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::vector<TimelineLayer::Ptr> layers;
    QWidget* controls = nullptr;
    double gutterWidth = 180;
    std::function<QString(TimeNs)> formatTime = defaultTimeFormatter;
    // The fixed window of a recording: no zoom, pan or scrollbar, the rest of the window shaded.
    std::optional<TimeRangeNs> recordingRange;
  };
  TimelineView(TimelineController* controller, Config config, QWidget* parent = nullptr);
  const TimelineGeometry& trackGeometry() const { return geometry_; }
  // The range the host lets the user edit (recording-window mode only); none removes the handles.
  void setRangeEdit(std::optional<TimelineRangeEdit> edit);
  // The shaded spans before and after the edited (or playable) part of the window, in view x.
  std::vector<QRectF> excludedRects() const;
  QWidget* rangeHandle(bool start) const;
  bool scrollbarShown() const;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void wheelEvent(QWheelEvent*) override;

 private:
  class Playhead;
  class Shading;
  class RangeEditOverlay;
  class RangeHandle;
  void relayout();
  double pad() const { return config_.recordingRange ? 10 : 0; }
  TimelineController* controller_;
  Config config_;
  platform::Subscription sub_;
  TimelineGeometry geometry_;
  QWidget* header_ = nullptr;
  TimelineRuler* ruler_ = nullptr;
  std::vector<std::pair<QWidget*, TimelineLayerRow*>> rows_;
  Playhead* playhead_ = nullptr;
  Shading* shading_ = nullptr;
  RangeEditOverlay* rangeOverlay_ = nullptr;
  std::optional<TimelineRangeEdit> rangeEdit_;
  TimelineScrollbar* scrollbar_ = nullptr;
};

}  // namespace ostrel_common

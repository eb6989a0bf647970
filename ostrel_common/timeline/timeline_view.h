#pragma once
// The timeline panel: header row with the gutter title and the ruler, one row per layer, the
// playhead over them and the horizontal scrollbar, all following a TimelineController.
#include <QWidget>
#include <functional>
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

class TimelineView : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::vector<TimelineLayer::Ptr> layers;
    QWidget* controls = nullptr;
    double gutterWidth = 180;
    std::function<QString(TimeNs)> formatTime = defaultTimeFormatter;
  };
  TimelineView(TimelineController* controller, Config config, QWidget* parent = nullptr);
  const TimelineGeometry& trackGeometry() const { return geometry_; }

 protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void wheelEvent(QWheelEvent*) override;

 private:
  class Playhead;
  void relayout();
  TimelineController* controller_;
  Config config_;
  platform::Subscription sub_;
  TimelineGeometry geometry_;
  QWidget* header_ = nullptr;
  TimelineRuler* ruler_ = nullptr;
  std::vector<std::pair<QWidget*, TimelineLayerRow*>> rows_;
  Playhead* playhead_ = nullptr;
  TimelineScrollbar* scrollbar_ = nullptr;
};

}  // namespace ostrel_common

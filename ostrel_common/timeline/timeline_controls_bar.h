#pragma once
// The strip above the timeline track: play/pause, stop, loop, speed, zoom, the time text and a
// buffering mark; and the Space key that toggles playback anywhere unless the user types or
// something else is in front.
#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_common/timeline/timeline_controller.h"

class QScrollArea;

namespace ostrel_common {

QString timelineTimeText(const TimelineState& state, const std::optional<TimeRangeNs>& recordingRange,
                         const std::function<QString(TimeNs)>& formatTime);

class TimelineControlsBar : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::function<QString(TimeNs)> formatTime = defaultTimeFormatter;
    std::optional<TimeRangeNs> recordingRange;
    bool showZoomControls = true;
    bool allowCompact = true;
    std::vector<double> speeds{0.25, 0.5, 1.0, 2.0, 4.0};
  };
  TimelineControlsBar(TimelineController* controller, Config config, QWidget* parent = nullptr);
  bool isCompact() const { return compact_; }
  QSize sizeHint() const override { return {600, compact_ ? (hostToolbar_ ? 168 : 120) : 44}; }
  // The host's own toolbar, end-aligned beside the controls (below them when compact) in a
  // strip that scrolls sideways; null removes it. The bar takes ownership.
  void setHostToolbar(QWidget* toolbar);
  QWidget* hostToolbarStrip() const;

 protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void refresh();
  void relayout();
  TimelineController* controller_;
  Config config_;
  platform::Subscription sub_;
  bool compact_ = false;
  QWidget* playPause_ = nullptr;
  QWidget* stop_ = nullptr;
  QWidget* loop_ = nullptr;
  QComboBox* speed_ = nullptr;
  std::vector<QWidget*> zoom_;
  QLabel* speedLabel_ = nullptr;
  QLabel* time_ = nullptr;
  QWidget* spinner_ = nullptr;
  QWidget* hostToolbar_ = nullptr;
  QScrollArea* toolbarStrip_ = nullptr;
};

// Space toggles the controller's playback while no text input has the focus, no modifier other
// than Shift is held and no dialog or other window is in front of this one.
class TimelinePlaybackKeyboardListener : public QObject {
  Q_OBJECT
 public:
  TimelinePlaybackKeyboardListener(TimelineController* controller, QWidget* owner);
  ~TimelinePlaybackKeyboardListener() override;
  // Whether a Space press would be taken: the same rules the key handler applies.
  bool handleKey(const QKeyEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TimelineController* controller_;
  QWidget* owner_;
};

}  // namespace ostrel_common

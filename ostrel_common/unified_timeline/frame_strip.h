#pragma once
// The frame strip of the unified timeline: one narrow cell per frame coloured by its state, a
// hover popup with the frame's load error and actions, and the step buttons that keep stepping
// while held. The strip selects nothing itself: every action leaves with the frame's index.
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/async/timer_service.h"

namespace ostrel_common {

enum class FrameVisibilityState { visible, hidden, notLoaded };

struct FrameLoadError {
  QString source, message, retryLabel, retryingLabel;
  bool operator==(const FrameLoadError&) const = default;
};

struct TimelineCuboidGap {
  int startFrameIndex = 0;
  int endFrameIndex = 0;
  bool isAutoFilled = false;
  int autoFilledCount = 0;
  bool operator==(const TimelineCuboidGap&) const = default;
};

struct TimelineFrameData {
  int frameNumber = 0;
  QString label;
  std::optional<FrameVisibilityState> visibilityState;
  bool isSelected = false;
  std::optional<FrameLoadError> loadError;
  bool isRetrying = false;
  // The selected cuboid track at this frame.
  bool hasCuboid = false;
  bool isActiveFrame = false;
  bool hasUniqueSize = false;
  bool isAutoFilled = false;
  bool linksToPrevious = false;
  bool linksToNext = false;
  bool isInActiveSpan = false;
  std::vector<TimelineCuboidGap> cuboidGaps;
  bool isKeyFrameMode = false;
  bool operator==(const TimelineFrameData&) const = default;
};

namespace frame_strip_detail {
constexpr int kCellPitch = 16;
constexpr int kInset = 16;
// The cell colour and its opacity.
std::pair<QRgb, double> frameColor(const TimelineFrameData& frame, bool hovered, const QWidget* context);
bool showsLabel(const TimelineFrameData& frame, bool hovered);
// Where the strip scrolls to bring the selected cell to the middle.
int scrollTargetFor(int selectedIndex, int viewportWidth, int maxScroll);
}  // namespace frame_strip_detail

struct FrameStripActions {
  std::function<void(int)> onFrameTap;
  std::function<void(int)> onIsolateFrame;
  std::function<void(int)> onMoveCameraToFrame;
  std::function<void(int)> onRetryFrame;
};

class FrameStripWidget : public QScrollArea {
  Q_OBJECT
 public:
  FrameStripWidget(FrameStripActions actions, bool showMoveCameraAction, double height, QWidget* parent = nullptr);
  // A new selected index scrolls the strip to it.
  void setFrames(std::vector<TimelineFrameData> frames, int selectedIndex);
  const std::vector<TimelineFrameData>& frames() const { return frames_; }
  // The list index of a frame number; a later duplicate wins.
  std::optional<int> positionOfFrame(int frameNumber) const;
  std::optional<int> hoveredIndex() const { return hovered_; }
  void setHovered(std::optional<int> index);
  QWidget* popup() const { return popup_; }
  int scrollTarget() const { return scrollTarget_; }
  // Draws the cuboid track marker under every cell.
  void setShowCuboidTrack(bool show);

 private:
  class Cells;
  void rebuildPopup();
  FrameStripActions actions_;
  bool showMoveCamera_;
  std::vector<TimelineFrameData> frames_;
  int selectedIndex_ = -1;
  mutable std::optional<std::unordered_map<int, int>> frameNumberToIndex_;
  std::optional<int> hovered_;
  Cells* cells_ = nullptr;
  QWidget* popup_ = nullptr;
  int scrollTarget_ = 0;
  bool showCuboidTrack_ = false;
};

// Steps once when pressed, then after 200 ms every 50 ms until released.
class FrameNavigationButton : public QWidget {
  Q_OBJECT
 public:
  FrameNavigationButton(QString icon, QString tooltip, std::function<void()> onPressed, platform::TimerService& timers,
                        QWidget* parent = nullptr);
  void startRepeat();
  void stopRepeat() { timer_.cancel(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override { startRepeat(); }
  void mouseReleaseEvent(QMouseEvent*) override { stopRepeat(); }

 private:
  void scheduleRepeat();
  QString icon_;
  std::function<void()> onPressed_;
  platform::TimerService& timers_;
  platform::TimerHandle timer_;
};

}  // namespace ostrel_common

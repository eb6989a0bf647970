#pragma once
// The marker under each frame cell that shows the selected cuboid track at that frame, its
// texts, and the popup that offers to fill or empty the gaps between key frames.
#include <QWidget>
#include <functional>

#include "ostrel_common/unified_timeline/frame_strip.h"

class QPainter;

namespace ostrel_common {

struct CuboidTimelineLabels {
  static QString framesInGap(int start, int end);
  static QString fillThisGap(int count);
  static QString leaveThisGapEmpty(int count);
};

namespace cuboid_marker_detail {
QRgb markerColor(const TimelineFrameData& frame, const QWidget* context);
QString stateLine(const TimelineFrameData& frame);
std::vector<QString> gapLines(const TimelineFrameData& frame);
QString accessibilityLabel(const TimelineFrameData& frame);
// Paints the marker on a 16 × 10 canvas.
void paintCuboidMarker(QPainter& painter, const TimelineFrameData& frame, const QWidget* context);
}  // namespace cuboid_marker_detail

class CuboidMarker : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> onTap;
    std::function<void(const TimelineCuboidGap&)> onFillCuboidGap;
    std::function<void(const TimelineCuboidGap&)> onLeaveCuboidGapEmpty;
  };
  CuboidMarker(TimelineFrameData frame, Actions actions, QWidget* parent = nullptr);
  bool pinned() const { return pinned_; }
  void togglePinned();
  // The popup while shown.
  QWidget* popup() const { return popup_; }
  void showPopup();
  void dismiss();

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override { showPopup(); }
  void leaveEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  TimelineFrameData frame_;
  Actions actions_;
  bool pinned_ = false;
  bool longPress_ = false;
  QWidget* popup_ = nullptr;
  class QTimer* pressTimer_ = nullptr;
};

}  // namespace ostrel_common

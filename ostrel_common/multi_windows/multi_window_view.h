#pragma once
// Draws one window layout: every window in the place its rates give it, the full-screen window
// over everything, resize handles on the boundaries and, while a window is dragged by its title,
// the drop zones of the three drop patterns.
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>

#include "ostrel_common/multi_windows/multi_window_layout_controller_cubit.h"
#include "ostrel_common/multi_windows/multi_window_placement.h"

namespace ostrel_common {

class DebugCubit;

struct MultiWindowViewLayoutParams {
  MultiWindowLayoutControllerCubit* controller = nullptr;  // owned by the screen
  const DebugCubit* debug = nullptr;                       // developer outlines of the drop zones
};

// The title view a window frame shows.
struct MultiWindowContentFrameTitleConfig {
  QString title;
  QWidget* titleView = nullptr;  // used instead of `title` when set
};

class MultiWindowView : public QWidget {
  Q_OBJECT
 public:
  explicit MultiWindowView(MultiWindowViewLayoutParams layoutParams, QWidget* parent = nullptr);
  ~MultiWindowView() override;

  void setLayoutParams(MultiWindowViewLayoutParams layoutParams);
  MultiWindowLayoutControllerCubit* controller() const { return params_.controller; }
  // The view a widget inside a window sits in, or null.
  static MultiWindowView* of(const QWidget* widget);

  const MultiWindowPlacement& placement() const { return placement_; }
  // Indices into placement().zones of the zones drawn highlighted.
  std::vector<int> highlightedZones() const;

  // A window drag, started from a window's title; the view follows the pointer until the drop.
  void startWindowDrag(const QString& elementId, const QString& title);
  bool isDragging() const { return dragElementId_.has_value(); }
  void dragMoveTo(const QPointF& point);
  void dropAt(const QPointF& point);
  void cancelDrag();

 protected:
  void resizeEvent(QResizeEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  class ZoneOverlay;
  class ResizeHandleView;
  void subscribe();
  void rebuild();
  void placeContent(QWidget* content, const QRectF& rect, bool shown);
  void watchContent(const MultiWindowTreeNodePtr& node);
  void runSafely(const char* what, const std::function<void()>& action);

  MultiWindowViewLayoutParams params_;
  platform::Subscription stateSub_;
  std::map<const MultiWindowContentNotifier*, platform::Subscription> contentSubs_;
  MultiWindowPlacement placement_;
  FullLengthPatternZoneUnderCursorNotifier fullLengthNotifier_;
  int hoveredZone_ = -1;
  std::optional<QString> dragElementId_;
  QLabel* addWindowsLabel_ = nullptr;
  ZoneOverlay* overlay_ = nullptr;
  QLabel* dragFeedback_ = nullptr;
  std::vector<QPointer<QWidget>> handles_;
  std::vector<QPointer<QWidget>> placedContent_;
};

}  // namespace ostrel_common

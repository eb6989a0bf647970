#pragma once
// The switches at the left end of the unified timeline (camera lock, view mode, navigation
// strategy), the inline loop and speed controls, and the small position and frame indicators.
#include <QComboBox>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"
#include "ostrel_common/playback/playback_controller.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_common {

QString shortLabel(FrameNavigationStrategyType type);
QString description(FrameNavigationStrategyType type);

// A square icon toggle: accent while active, faded and inert without an action.
class ToggleIconButton : public QWidget {
  Q_OBJECT
 public:
  ToggleIconButton(ostrel_ui_kit::UIKitIcon activeIcon, ostrel_ui_kit::UIKitIcon inactiveIcon, std::function<void()> onPressed,
                   bool isActive, const QString& tooltip, QWidget* parent = nullptr);
  bool isActive() const { return active_; }
  bool isInert() const { return !onPressed_; }
  const ostrel_ui_kit::UIKitIcon& shownIcon() const { return active_ ? activeIcon_ : inactiveIcon_; }
  QRgb shownColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  ostrel_ui_kit::UIKitIcon activeIcon_, inactiveIcon_;
  std::function<void()> onPressed_;
  bool active_;
};

struct TimelineFeatureBarConfig {
  bool showCameraLockToggle = true;
  bool showViewModeToggle = true;
  bool showNavigationStrategySelector = true;
};

class TimelineFeatureBar : public QWidget {
  Q_OBJECT
 public:
  struct Params {
    TimelineFeatureBarConfig config;
    bool isCameraLockedToFrame = false;
    bool hasHiddenFrames = false;
    bool hasSelectedFrame = false;
    FrameNavigationStrategyType navigationStrategy = FrameNavigationStrategyType::reset;
    bool has3dData = true;
    std::function<void()> onToggleCameraLock;
    std::function<void()> onShowAllFrames;
    bool isMapMode = false;
    std::function<void(FrameNavigationStrategyType)> onNavigationStrategyChanged;
    double height = 60;
  };
  explicit TimelineFeatureBar(Params params, QWidget* parent = nullptr);
  ToggleIconButton* cameraToggle() const { return camera_; }
  ToggleIconButton* viewModeToggle() const { return viewMode_; }
  QComboBox* strategySelector() const { return strategy_; }

 private:
  ToggleIconButton* camera_ = nullptr;
  ToggleIconButton* viewMode_ = nullptr;
  QComboBox* strategy_ = nullptr;
};

class TimelineFeatureBarCompact : public QWidget {
  Q_OBJECT
 public:
  TimelineFeatureBarCompact(bool loopEnabled, std::function<void()> onToggleLoop, double playbackSpeed,
                            std::function<void(double)> onSpeedChanged, std::vector<double> speeds = {0.25, 0.5, 1, 2, 4},
                            QWidget* parent = nullptr);
  ToggleIconButton* loopToggle() const { return loop_; }
  QComboBox* speedSelector() const { return speed_; }

 private:
  ToggleIconButton* loop_ = nullptr;
  QComboBox* speed_ = nullptr;
};

// Tick marks with a line at the controller's current frame.
class TimelinePositionIndicatorView : public QWidget {
  Q_OBJECT
 public:
  explicit TimelinePositionIndicatorView(PlaybackController* controller, QWidget* parent = nullptr);
  ~TimelinePositionIndicatorView() override;
  // x of each tick, and whether it is a long one.
  static std::vector<std::pair<double, bool>> ticks(double width);
  std::optional<double> lineX() const;
  QSize minimumSizeHint() const override { return {100, 50}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PlaybackController* controller_;
  int listener_ = -1;
};

// One frame tile: selection and annotation colours, a white outline while hovered and a diamond
// under frames with annotations.
class FrameIndicatorView : public QWidget {
  Q_OBJECT
 public:
  FrameIndicatorView(bool isSelected, bool hasAnnotation, std::function<void()> onTap, double width, double height,
                     QWidget* parent = nullptr);
  QRgb tileColor() const;
  bool hovered() const { return hovered_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  bool selected_, annotated_;
  std::function<void()> onTap_;
  bool hovered_ = false;
};

}  // namespace ostrel_common

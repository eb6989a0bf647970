#pragma once
// Small behavioural views: a footer resized by dragging its top edge, timer-driven content, a
// press-and-hold repeater, width-responsive helpers and the lightweight "···" menu button.
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/async/timer_service.h"

namespace ostrel_common {

class ResizableFooter : public QWidget {
  Q_OBJECT
 public:
  ResizableFooter(QWidget* child, double initialHeight, double minHeight, std::optional<double> maxHeight = {},
                  double dividerThickness = 2, QWidget* parent = nullptr);
  double effectiveMaxHeight() const;
  double currentHeight() const { return height_; }
  // A vertical drag of the handle by `dy` (up is negative and makes the footer taller).
  void dragBy(double dy);
  bool handleHovered() const { return hovered_; }

 protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply();
  QWidget* child_;
  QWidget* handle_ = nullptr;
  double height_, initial_, min_;
  std::optional<double> max_;
  double divider_;
  bool hovered_ = false;
  double lastY_ = 0;
};

// Rebuilds its content with `builder` at every tick of `interval`.
class TimerWidget : public QWidget {
  Q_OBJECT
 public:
  TimerWidget(std::chrono::milliseconds interval, std::function<void(QWidget* self)> builder,
              platform::TimerService& timers, QWidget* parent = nullptr);
  void setInterval(std::chrono::milliseconds interval);

 private:
  std::chrono::milliseconds interval_;
  std::function<void(QWidget*)> builder_;
  platform::TimerService& timers_;
  platform::TimerHandle timer_;
};

// Shows `builder`'s content with a still-waiting flag that turns false once `delay` has passed.
class DelayedContentDisplayingWidget : public QWidget {
  Q_OBJECT
 public:
  DelayedContentDisplayingWidget(std::chrono::milliseconds delay, std::function<void(QWidget* self, bool waiting)> builder,
                                 platform::TimerService& timers, QWidget* parent = nullptr);
  bool waiting() const { return waiting_; }

 private:
  std::function<void(QWidget*, bool)> builder_;
  bool waiting_ = true;
  platform::TimerHandle timer_;
};

// Runs `onRepeat` at once when pressed and then every `repeatInterval` until released.
class PressAndHoldListener : public QWidget {
  Q_OBJECT
 public:
  PressAndHoldListener(std::chrono::milliseconds repeatInterval, std::function<void()> onRepeat,
                       platform::TimerService& timers, QWidget* parent = nullptr);
  bool repeating() const { return timer_.isActive(); }

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  std::chrono::milliseconds interval_;
  std::function<void()> onRepeat_;
  platform::TimerService& timers_;
  platform::TimerHandle timer_;
};

enum class FormFactor { compact, medium, expanded };
// Compact below 600, medium below 840, expanded otherwise (also for an unknown width).
FormFactor formFactorForWidth(std::optional<double> maxWidth);
// The width a responsive content column takes in `available`: all of it below 600, else at
// most 720, centred.
QRect responsiveContentRect(const QRect& available);

// A text that acts on a click, without focus, hover or pressed looks; with `items` it opens a
// menu over its own rectangle.
class PerformantButtonWithMenu : public QLabel {
  Q_OBJECT
 public:
  PerformantButtonWithMenu(QString label, std::function<void(QMenu*)> itemsBuilder, QWidget* parent = nullptr);
  QMenu* openMenu();

 protected:
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  std::function<void(QMenu*)> itemsBuilder_;
};

}  // namespace ostrel_common

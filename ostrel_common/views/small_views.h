#pragma once
// Small behavioural views: a footer resized by dragging its top edge, timer-driven content, a
// press-and-hold repeater, width-responsive helpers and the lightweight "···" menu button.
#include <QLabel>
#include <QMenu>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/async/timer_service.h"
#include "platform/state/cubit.h"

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

// The content of `builder` for the form factor of the view's width, rebuilt when the form
// factor changes. Unlike the kit's responsive helpers it never looks at the window's width.
class ResponsiveBuilder : public QWidget {
  Q_OBJECT
 public:
  using Builder = std::function<QWidget*(QWidget* parent, FormFactor formFactor, QSize constraints)>;
  explicit ResponsiveBuilder(Builder builder, QWidget* parent = nullptr);
  std::optional<FormFactor> formFactor() const { return formFactor_; }
  QWidget* content() const { return content_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  Builder builder_;
  std::optional<FormFactor> formFactor_;
  QWidget* content_ = nullptr;
};

// Below 600 px of width the child takes all of it; from 600 px on it is centred and at most
// 720 px wide.
class ResponsiveContentConstraint : public QWidget {
  Q_OBJECT
 public:
  explicit ResponsiveContentConstraint(QWidget* child, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  QWidget* child_;
};

// Where a tap went down, in the detector's and in the window's coordinates.
struct GesturePosition {
  QPointF localPosition;
  QPointF globalPosition;
  bool operator==(const GesturePosition&) const = default;
};

// Calls `onTap` with the position of the press that the tap completes.
class GestureDetectorWithTapPosition : public QWidget {
  Q_OBJECT
 public:
  GestureDetectorWithTapPosition(std::function<void(const GesturePosition&)> onTap, QWidget* child,
                                 QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  std::function<void(const GesturePosition&)> onTap_;
  QWidget* child_;
  std::optional<GesturePosition> tapDown_;
};

// Reports the rectangle its child takes in window coordinates after every frame it is drawn
// in, when it changed; GPU surfaces and overlays are placed over it. With `paintChild` false the
// child keeps its place but is not drawn.
class WidgetSizeChangesReporter : public QWidget {
  Q_OBJECT
 public:
  struct Callbacks {
    std::function<void(const QRectF&)> onRectChanged;
    std::function<void(QSizeF, const QRectF&)> onTransformChanged;
    std::function<void()> onComposition;
  };
  WidgetSizeChangesReporter(Callbacks callbacks, QWidget* child, bool paintChild = true, QWidget* parent = nullptr);
  void setPaintChild(bool paintChild);
  const std::optional<QRectF>& lastReportedRect() const { return last_; }
  // What runs once the frame is composed; public so hosts without a paint can ask.
  void checkIfRectChanged();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  Callbacks callbacks_;
  QWidget* child_;
  bool paintChild_;
  bool checkQueued_ = false;
  std::optional<QRectF> last_;
};

// Calls `onChange` at every notification of the listenable it is given (anything with
// addListener and removeListener by id), and follows a replaced listenable.
template <class Listenable>
class ListenableListenerView : public QWidget {
 public:
  ListenableListenerView(std::shared_ptr<Listenable> listenable, std::function<void(Listenable&)> onChange,
                         QWidget* parent = nullptr)
      : QWidget(parent), onChange_(std::move(onChange)) {
    subscribe(std::move(listenable));
  }
  ~ListenableListenerView() override { unsubscribe(); }
  void setListenable(std::shared_ptr<Listenable> listenable) {
    if (listenable == listenable_) return;
    unsubscribe();
    subscribe(std::move(listenable));
  }

 private:
  void subscribe(std::shared_ptr<Listenable> listenable) {
    listenable_ = std::move(listenable);
    if (!listenable_) return;
    std::weak_ptr<Listenable> weak = listenable_;
    id_ = listenable_->addListener([this, weak] {
      if (auto l = weak.lock(); l && l == listenable_ && onChange_) onChange_(*l);
    });
  }
  void unsubscribe() {
    if (listenable_) listenable_->removeListener(id_);
    listenable_.reset();
  }
  std::function<void(Listenable&)> onChange_;
  std::shared_ptr<Listenable> listenable_;
  decltype(std::declval<Listenable&>().addListener(std::function<void()>())) id_{};
};

// A state listener that also hears the state current at its creation, when `listenWhen`
// accepts it without a previous state; later states go through `listenWhen` as usual.
template <class State>
class BlocListenerWithCallbackOnFirstBuild : public QWidget {
 public:
  using Listener = std::function<void(QWidget* context, const State&)>;
  using ListenWhen = std::function<bool(const State* previous, const State& current)>;
  BlocListenerWithCallbackOnFirstBuild(platform::Cubit<State>& bloc, Listener listener, ListenWhen listenWhen,
                                       QWidget* parent = nullptr)
      : QWidget(parent), listener_(std::move(listener)), listenWhen_(std::move(listenWhen)), previous_(bloc.state()) {
    if (!listenWhen_ || listenWhen_(nullptr, previous_)) listener_(this, previous_);
    sub_ = bloc.listen([this](const State& state) {
      const bool accepted = !listenWhen_ || listenWhen_(&previous_, state);
      previous_ = state;
      if (accepted) listener_(this, state);
    });
  }

 private:
  Listener listener_;
  ListenWhen listenWhen_;
  State previous_;
  platform::Subscription sub_;
};

// A text that acts on a tap, with the clicking cursor and no focus, hover or pressed looks.
class PerformantButton : public QLabel {
  Q_OBJECT
 public:
  PerformantButton(QString label, std::function<void()> onTap, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  std::function<void()> onTap_;
};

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

#pragma once
// Developer diagnostics around the routed content: who has developer access, and the frame
// timing overlay that staff can lay over the app.
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "platform/state/subscription.h"

namespace platform {
class Registry;
}

namespace varnook {

// Frame timing of the window it sits in: the time between the window's last repaints as bars,
// with the longest and the average interval.
class FrameTimingOverlay : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFrames = 90;
  explicit FrameTimingOverlay(QWidget* parent = nullptr);
  ~FrameTimingOverlay() override;
  int recordedFrames() const { return count_; }
  // Adds one frame interval (the window's repaints call it; tests too).
  void recordFrame(double intervalMs);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent*) override;

 private:
  QPointer<QWidget> watched_;
  QElapsedTimer clock_;
  std::array<double, kFrames> intervals_{};
  int next_ = 0;
  int count_ = 0;
};

// Wraps the routed content. Keeps the developer toggles in step with developer access and,
// with access and the overlay switched on, shows the frame timing over the content.
class JxPerformanceOverlay : public QWidget {
  Q_OBJECT
 public:
  JxPerformanceOverlay(std::shared_ptr<platform::Registry> registry, QWidget* child, QWidget* parent = nullptr);
  ~JxPerformanceOverlay() override;
  QWidget* child() const { return child_; }
  // The overlay while it is shown, else null.
  FrameTimingOverlay* overlay() const { return overlay_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void sync();

  std::shared_ptr<platform::Registry> registry_;
  QPointer<QWidget> child_;
  QPointer<FrameTimingOverlay> overlay_;
  std::optional<bool> access_;
  platform::Subscription userSubscription_;
  platform::Subscription debugSubscription_;
};

// Wraps the content between the maintenance overlay and the performance overlay. Desktop
// graphics need no check here, so it shows its child as it is.
class GraphicsAccelerationWarningCheck : public QWidget {
  Q_OBJECT
 public:
  explicit GraphicsAccelerationWarningCheck(QWidget* child, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }
  bool warningShown() const { return warningShown_; }

 private:
  QPointer<QWidget> child_;
  bool warningShown_ = false;
};

}  // namespace varnook

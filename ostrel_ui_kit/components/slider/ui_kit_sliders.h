#pragma once
// The scrubbing bar of the video and timeline players, and a stepped slider between a minus and
// a plus button.
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QSlider;
class QVariantAnimation;

namespace ostrel_ui_kit {

class UIKitVideoTimelineSlider : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    double progress = 0;
    std::optional<std::chrono::milliseconds> totalDuration;
    std::function<void()> onChangeStart;
    std::function<void(double)> onChanged;
    std::function<void(double)> onChangeEnd;
  };
  explicit UIKitVideoTimelineSlider(Config config, QWidget* parent = nullptr);
  ~UIKitVideoTimelineSlider() override;
  void setProgress(double progress);
  double shownProgress() const;  // progress clamped to [0, 1]

  // The fraction of the track under a pointer x; 16 px at either end belong to the thumb.
  static double progressFromLocalX(double x, double width);
  // "m:ss" under an hour, else "h:mm:ss".
  static QString formatDuration(std::chrono::milliseconds duration);

  bool isHovering() const { return hovering_; }
  bool isDragging() const { return dragging_; }
  std::optional<double> hoverFraction() const { return hoverFraction_; }
  double trackHeight() const;
  double thumbRadius() const;
  QRgb overlayColor() const;
  // The floating time bubble while shown, else null.
  QWidget* timeBubble() const { return bubble_; }
  QString bubbleText() const;
  QSize sizeHint() const override { return QSize(200, 32); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  void handleHoverChange(bool hovering);
  void runAnimation();
  void updateBubble();
  Config config_;
  bool hovering_ = false, dragging_ = false;
  std::optional<double> hoverFraction_;
  double lastDragValue_ = 0;
  QVariantAnimation* animation_;
  double t_ = 0;  // 0 rest .. 1 enlarged
  QPointer<QWidget> bubble_;  // radius 14: the pill of a one-line bubble (Qt drops larger radii)
};

class ButtonedRangeSlider : public QWidget {
  Q_OBJECT
 public:
  ButtonedRangeSlider(double value, std::function<void(double)> onChanged, double minimum, double maximum, int step,
                      QWidget* parent = nullptr);
  // The owner passes a new value back after a change.
  void setValue(double value);
  double value() const { return value_; }
  int divisions() const { return divisions_; }
  QSlider* slider() const { return slider_; }
  void increase();
  void decrease();

 private:
  void report(double value);
  std::function<void(double)> onChanged_;
  double value_, min_, max_;
  int step_;
  int divisions_;
  QSlider* slider_;
};

}  // namespace ostrel_ui_kit

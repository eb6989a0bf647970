#pragma once
// The face every kit button is drawn with: a rounded fill with a 1 px outline that stands
// 4 px up and sinks while pressed, an optional progress fill and a keyboard focus outline.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace ostrel_ui_kit {

class UIKitPushButton : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QRgb fillColor = 0;
    QRgb baseColor = 0;
    std::optional<QRgb> borderColor;
    bool bordered = true;
    double width = 0;   // fixed width, or minimum width when content sizing
    double height = 48;
    int pressDurationMs = 160;
    bool pressOffset = true;
    double radius = 4;
    std::optional<double> progress;
    bool contentSizing = false;
    bool growVertically = false;
  };
  // Height the face rises above the button's box at rest; kept as a top margin because a
  // widget cannot paint outside itself.
  static constexpr int kRise = 4;

  explicit UIKitPushButton(const Options& options, QWidget* parent = nullptr);
  ~UIKitPushButton() override;

  void setOptions(const Options& options);
  const Options& options() const { return options_; }
  void setAction(std::function<void()> action);
  bool hasAction() const { return static_cast<bool>(action_); }
  // The view drawn on the face; the button takes ownership.
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

  double pressValue() const { return value_; }
  double faceOffset() const;  // -4 at rest, 0 fully pressed; 0 without press offset
  bool focusHighlight() const { return focusHighlight_; }
  QRgb outlineColor() const;
  QRgb focusColor() const;
  QRectF faceRect() const;
  // Horizontal / vertical padding of the content inside the face.
  double horizontalPadding() const;
  double verticalPadding() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void hideEvent(QHideEvent*) override;
  bool event(QEvent*) override;

 private:
  void rebuildAnimation();
  void animateTo(double target);
  void setValue(double v);
  void finishTap();
  void runAction(const std::function<void()>& action);
  void placeContent();
  void updateInteractivity();

  Options options_;
  std::function<void()> action_;
  QPointer<QWidget> content_;
  QVariantAnimation* animation_ = nullptr;
  double value_ = 0;
  bool pressing_ = false;       // a pointer press is down on the button
  bool tapPending_ = false;     // released while the press-down animation still runs
  std::function<void()> tapAction_;
  QPointer<QWidget> tapRoute_;
  bool tapHadRoute_ = false;
  bool focusHighlight_ = false;
};

}  // namespace ostrel_ui_kit

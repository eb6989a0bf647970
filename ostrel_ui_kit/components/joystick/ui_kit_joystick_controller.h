#pragma once
// A round on-screen joystick: the knob follows the pointer inside the disc and springs back on
// release; while held the normalised direction is reported at a fixed rate with a count of how
// long it has been held.
#include <QPointF>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;
class QTimer;

namespace ostrel_ui_kit {

// The knob offset for a pointer at `pointer` in a disc of `radius` centred at (radius, radius):
// on the pointer, or on the rim in its direction; the centre for the centre itself.
QPointF joystickKnobPosition(QPointF pointer, double radius);
inline QPointF joystickDirection(QPointF knob, double radius) {
  return (knob - QPointF(radius, radius)) / radius;
}

// The disc in the base colour and the knob, half its radius, in the knob colour.
struct JoystickPainter {
  QPointF knobPosition;
  double radius;
  QRgb baseColor, knobColor;
  void paint(QPainter& painter) const;
};

class UIKitJoystickController : public QWidget {
  Q_OBJECT
 public:
  using OnMove = std::function<void(QPointF direction, qint64 ticks)>;
  UIKitJoystickController(double size, OnMove onMove, QRgb baseColor, QRgb knobColor, int intervalMs,
                          QWidget* parent = nullptr);
  QPointF knobPosition() const { return knob_; }
  double radius() const { return radius_; }
  bool isHeld() const;
  QSize sizeHint() const override { return QSize(qCeil(size_), qCeil(size_)); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  void updatePosition(QPointF pointer);
  void stop();
  double size_, radius_;
  OnMove onMove_;
  QRgb baseColor_, knobColor_;
  QPointF knob_;
  QTimer* timer_ = nullptr;
  std::optional<QPointF> direction_;
  qint64 ticks_ = 0;
};

}  // namespace ostrel_ui_kit

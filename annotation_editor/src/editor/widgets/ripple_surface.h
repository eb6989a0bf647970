#pragma once
// A rounded surface filled with a colour that shades while hovered and pressed and runs its action
// on a click: the face of editor buttons with ripple feedback.
#include <QWidget>
#include <functional>

namespace annotation_editor {

class RippleSurface : public QWidget {
 public:
  RippleSurface(QRgb color, std::function<void()> action, double radius, QWidget* parent = nullptr);
  // The fill now: the colour, or its hover or press shade.
  QColor currentFill() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  QRgb color_;
  std::function<void()> action_;
  double radius_;
  bool pressed_ = false;
};

}  // namespace annotation_editor

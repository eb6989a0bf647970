#pragma once
// A slider with ordered thumbs between 0 and 1: each thumb stays between its neighbours, drags
// snap to the divisions, and every change reports all positions. Colours, sizes and labels come
// from the caller's builders, so the slider itself holds no colour of its own.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace annotation_editor {

class MultiThumbRangeSlider : public QWidget {
 public:
  struct Builders {
    std::function<QRgb(int thumb)> thumbColor;
    std::function<double(int thumb)> thumbSize;
    // The colour of the track between position `from` and the next thumb (or the end).
    std::function<QRgb(int segment)> segmentColor;
    std::function<std::string(double position)> valueLabel;
    std::function<QRgb()> labelColor;
  };

  MultiThumbRangeSlider(std::vector<double> positions, int divisions, Builders builders,
                        std::function<void(const std::vector<double>&)> onChanged, QWidget* parent = nullptr);

  const std::vector<double>& positions() const { return positions_; }
  void setPositions(std::vector<double> positions);
  // Moves one thumb as a drag would: snapped to the divisions and kept between its neighbours.
  // Reports the change when the position moved.
  void moveThumb(int thumb, double position);

  QSize sizeHint() const override { return {200, 40}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  double positionAt(double x) const;
  double xOf(double position) const;

  std::vector<double> positions_;
  int divisions_;
  Builders builders_;
  std::function<void(const std::vector<double>&)> onChanged_;
  std::optional<int> dragged_;
};

}  // namespace annotation_editor

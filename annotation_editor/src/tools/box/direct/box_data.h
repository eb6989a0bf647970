#pragma once
// An axis-aligned 2D box on an image, in board coordinates, with its JSON form and the two
// rectangles that hit-test its outline.
#include <QRectF>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <utility>

namespace annotation_editor {

class BoxData {
 public:
  BoxData() = default;
  BoxData(double left, double top, double width, double height)
      : left_(left), top_(top), width_(width), height_(height) {}
  // Not normalised: a rectangle with right < left gives a negative width.
  static BoxData fromRect(const QRectF& rect) { return {rect.left(), rect.top(), rect.width(), rect.height()}; }

  double left() const { return left_; }
  double top() const { return top_; }
  double width() const { return width_; }
  double height() const { return height_; }
  QRectF rect() const { return QRectF(left_, top_, width_, height_); }

  // (outer, inner) for a band of `bandWidth` board units centred on the outline: a point hits
  // the outline when it lies in the outer rectangle and not in the inner one. The last pair is
  // kept and reused while the band width stays within 0.0001.
  std::pair<QRectF, QRectF> getHitTestRects(double bandWidth) const;
  // Inside the outer rectangle and not inside the inner one; a rectangle of negative size holds
  // no point, so a band wider than the box hits its whole outer rectangle.
  bool hitsOutline(QPointF point, double bandWidth) const;

  // Equal by the four values; the hit-test cache is not part of the value.
  friend bool operator==(const BoxData& a, const BoxData& b) {
    return a.left_ == b.left_ && a.top_ == b.top_ && a.width_ == b.width_ && a.height_ == b.height_;
  }

 private:
  struct HitTestCache {
    double bandWidth;
    QRectF outer;
    QRectF inner;
  };
  double left_ = 0;
  double top_ = 0;
  double width_ = 0;
  double height_ = 0;
  mutable std::optional<HitTestCache> cache_;
};

struct BoxDataSerializer {
  // {"left", "top", "width", "height"} in that order, full doubles.
  static nlohmann::ordered_json toJson(const BoxData& box);
  // Each value may be a number or the text of one. A missing or null key fails with
  // ostrel_common::FormatException "Unable to parse to BoxData. Invalid JSON <the object>".
  static BoxData fromJson(const nlohmann::ordered_json& json);
};

}  // namespace annotation_editor

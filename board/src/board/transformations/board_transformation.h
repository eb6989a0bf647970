#pragma once
// What a 2D board shows and the conversions between its three coordinate spaces: board space
// (the content's own coordinates; one unit per pixel for images), local screen space (relative to
// the hosting view's top-left corner) and global space (the coordinates pointer events carry).
// The board matrix is only ever built from translations and uniform scalings, so it always maps
// screen = s · board + t. Everything here is a pure function of its arguments.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

namespace board {

// A point (w = 1, translations apply) or a difference (w = 0, only the scale applies).
struct Vector4 {
  double x = 0;
  double y = 0;
  double z = 0;
  double w = 0;
  bool operator==(const Vector4&) const = default;
};

// 4 × 4 double matrix, column-major like the toolkit's own matrices.
class Matrix4 {
 public:
  static Matrix4 identity();
  static Matrix4 translation(double x, double y, double z);
  static Matrix4 scaling(double s);

  double at(int row, int column) const { return m_[column * 4 + row]; }
  double& at(int row, int column) { return m_[column * 4 + row]; }
  Matrix4 operator*(const Matrix4& o) const;
  Vector4 operator*(const Vector4& v) const;
  // The inverse; a singular matrix gives the zero matrix.
  Matrix4 inverted() const;
  // The largest axis scale (length of the longest of the first three columns).
  double maxScaleOnAxis() const;
  double translationX() const { return at(0, 3); }
  double translationY() const { return at(1, 3); }

  bool operator==(const Matrix4&) const = default;

 private:
  std::array<double, 16> m_{};
};

struct WidgetAndWindowSize {
  QRectF widgetRect;  // where the hosting view sits, in global coordinates
  QSizeF windowSize;
  bool operator==(const WidgetAndWindowSize&) const = default;
};

// A board rectangle to show.
struct BoardViewport {
  QRectF rect;
  bool operator==(const BoardViewport&) const = default;
};

// Show the union of the components' rectangles, grown about its centre by the factor.
struct WrapInitialComponentsViewport {
  double scaleFactor = 1.0;
  bool operator==(const WrapInitialComponentsViewport&) const = default;
};

using InitialViewPort = std::variant<BoardViewport, WrapInitialComponentsViewport>;

class BoardTransformation {
 public:
  BoardTransformation(Matrix4 matrix, WidgetAndWindowSize widgetAndWindowSize)
      : matrix_(matrix), inverse_(matrix.inverted()), widgetAndWindowSize_(widgetAndWindowSize) {}

  const Matrix4& matrix() const { return matrix_; }
  const WidgetAndWindowSize& widgetAndWindowSize() const { return widgetAndWindowSize_; }

  Vector4 toBoardVector(const Vector4& screen) const { return inverse_ * screen; }
  Vector4 toScreenVector(const Vector4& board) const { return matrix_ * board; }
  QPointF globalOffsetToBoard(QPointF global) const;
  Vector4 globalOffsetToBoardReturnVector4(QPointF global) const;
  // A screen length in board units: the length divided by the scale.
  double screenNumVectorToBoard(double length) const;
  // The board point under an alignment (-1..1) of a rectangle of the hosting view's size.
  Vector4 screenAlignmentCoordsToBoardSpace(double alignX, double alignY) const;
  BoardViewport boardViewport() const { return getUpdatedBoardViewport(widgetAndWindowSize_.widgetRect.size()); }
  BoardViewport getUpdatedBoardViewport(QSizeF size) const;
  double canvasScale() const { return matrix_.maxScaleOnAxis(); }

  friend bool operator==(const BoardTransformation& a, const BoardTransformation& b) {
    return a.matrix_ == b.matrix_ && a.widgetAndWindowSize_ == b.widgetAndWindowSize_;
  }

 private:
  Matrix4 matrix_;
  Matrix4 inverse_;
  WidgetAndWindowSize widgetAndWindowSize_;
};

// Limits of the visible board area (board units); the default sets none.
struct ScaleConfig {
  QSizeF minSize{0, 0};
  QSizeF maxSize{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  // Exact comparison (the toolkit's size comparison is fuzzy and fails on infinities).
  bool operator==(const ScaleConfig& o) const {
    return minSize.width() == o.minSize.width() && minSize.height() == o.minSize.height() &&
           maxSize.width() == o.maxSize.width() && maxSize.height() == o.maxSize.height();
  }
};

// A length that looks the same on screen at any zoom.
struct ScreenSize {
  double value = 0;
  double resolve(const BoardTransformation& t) const { return t.screenNumVectorToBoard(value); }
  bool operator==(const ScreenSize&) const = default;
};

// One pan-and-zoom step.
class ZoomPanRotate {
 public:
  // A scale of 0 or less is reported and replaced by 1.
  explicit ZoomPanRotate(Vector4 focalPoint = {}, double scale = 1.0, Vector4 translation = {});
  double rotation() const { return 0; }
  double scale() const { return scale_; }
  const Vector4& focalPoint() const { return focalPoint_; }
  const Vector4& translation() const { return translation_; }
  bool operator==(const ZoomPanRotate&) const = default;

 private:
  Vector4 focalPoint_;
  double scale_;
  Vector4 translation_;
};

// Moves the picture by M × translation on screen, then scales it about M × focalPoint.
Matrix4 applyTransformation(const Matrix4& matrix, const ZoomPanRotate& step);

// The offset (board units) by which a viewport must move; zero means it may stay.
using ViewportCorrection = std::function<QPointF(const BoardViewport&)>;
QPointF noViewportCorrection(const BoardViewport&);
// Keeps at least the edge of `rect` in view.
ViewportCorrection keepRectInViewport(QRectF rect);

// Vector mappers.
inline Vector4 coordinatesToVector4(QPointF p) { return {p.x(), p.y(), 0, 1}; }
inline Vector4 vectorToVector4(QPointF d) { return {d.x(), d.y(), 0, 0}; }
inline QPointF toOffset(const Vector4& v) { return {v.x, v.y}; }
inline Vector4 vectorToVector4X(double x) { return {x, 0, 0, 0}; }

// Crop polygon masks of API answers: absent entries are dropped.
struct CropPolygonMaskSerializer {
  static std::optional<std::vector<std::vector<double>>> fromApiResponse(
      const std::optional<std::vector<std::vector<std::optional<double>>>>& response);
};

}  // namespace board

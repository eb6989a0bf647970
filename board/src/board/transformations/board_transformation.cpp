#include "board/src/board/transformations/board_transformation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ostrel_telemetry/telemetry.h"

namespace board {

Matrix4 Matrix4::identity() {
  Matrix4 m;
  for (int i = 0; i < 4; ++i) m.at(i, i) = 1;
  return m;
}

Matrix4 Matrix4::translation(double x, double y, double z) {
  Matrix4 m = identity();
  m.at(0, 3) = x;
  m.at(1, 3) = y;
  m.at(2, 3) = z;
  return m;
}

Matrix4 Matrix4::scaling(double s) {
  Matrix4 m = identity();
  m.at(0, 0) = s;
  m.at(1, 1) = s;
  m.at(2, 2) = s;
  return m;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
      r.at(row, col) = sum;
    }
  }
  return r;
}

Vector4 Matrix4::operator*(const Vector4& v) const {
  const double in[4] = {v.x, v.y, v.z, v.w};
  double out[4];
  for (int row = 0; row < 4; ++row) {
    out[row] = at(row, 0) * in[0] + at(row, 1) * in[1] + at(row, 2) * in[2] + at(row, 3) * in[3];
  }
  return {out[0], out[1], out[2], out[3]};
}

Matrix4 Matrix4::inverted() const {
  // Gauss-Jordan with partial pivoting on a copy.
  double a[4][8];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = at(r, c);
      a[r][c + 4] = r == c ? 1 : 0;
    }
  }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r) {
      if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
    }
    if (a[pivot][c] == 0) return Matrix4{};
    if (pivot != c) std::swap(a[pivot], a[c]);
    const double p = a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == c || a[r][c] == 0) continue;
      const double f = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
    }
  }
  Matrix4 inv;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) inv.at(r, c) = a[r][c + 4];
  }
  return inv;
}

double Matrix4::maxScaleOnAxis() const {
  double best = 0;
  for (int c = 0; c < 3; ++c) {
    const double sq = at(0, c) * at(0, c) + at(1, c) * at(1, c) + at(2, c) * at(2, c);
    best = std::max(best, sq);
  }
  return std::sqrt(best);
}

QPointF BoardTransformation::globalOffsetToBoard(QPointF global) const {
  return toOffset(globalOffsetToBoardReturnVector4(global));
}

Vector4 BoardTransformation::globalOffsetToBoardReturnVector4(QPointF global) const {
  const QPointF local = global - widgetAndWindowSize_.widgetRect.topLeft();
  return inverse_ * coordinatesToVector4(local);
}

double BoardTransformation::screenNumVectorToBoard(double length) const {
  return (inverse_ * vectorToVector4X(length)).x;
}

Vector4 BoardTransformation::screenAlignmentCoordsToBoardSpace(double alignX, double alignY) const {
  const QSizeF size = widgetAndWindowSize_.widgetRect.size();
  const double x = size.width() / 2 + alignX * size.width() / 2;
  const double y = size.height() / 2 + alignY * size.height() / 2;
  return inverse_ * Vector4{x, y, 0, 1};
}

BoardViewport BoardTransformation::getUpdatedBoardViewport(QSizeF size) const {
  const Vector4 a = inverse_ * Vector4{0, 0, 0, 1};
  const Vector4 b = inverse_ * Vector4{size.width(), size.height(), 0, 1};
  return {QRectF(QPointF(std::min(a.x, b.x), std::min(a.y, b.y)), QPointF(std::max(a.x, b.x), std::max(a.y, b.y)))};
}

namespace {
double checkedScale(double scale) {
  if (scale > 0) return scale;
  std::ostringstream text;
  text << "Scale is 0 or less: " << scale << ". Setting it to 1.0";
  ostrel_telemetry::debugPrintException(std::runtime_error(text.str()));
  return 1.0;
}
}  // namespace

ZoomPanRotate::ZoomPanRotate(Vector4 focalPoint, double scale, Vector4 translation)
    : focalPoint_(focalPoint), scale_(checkedScale(scale)), translation_(translation) {}

Matrix4 applyTransformation(const Matrix4& matrix, const ZoomPanRotate& step) {
  const Vector4 t = matrix * step.translation();
  const Vector4 f = matrix * step.focalPoint();
  const Matrix4 s = step.scale() == 1.0 ? Matrix4::identity() : Matrix4::scaling(step.scale());
  return Matrix4::translation(f.x, f.y, f.z) * s * Matrix4::translation(-f.x, -f.y, -f.z) *
         Matrix4::translation(t.x, t.y, t.z) * matrix;
}

QPointF noViewportCorrection(const BoardViewport&) { return {0, 0}; }

ViewportCorrection keepRectInViewport(QRectF r) {
  return [r](const BoardViewport& viewport) {
    const QRectF& v = viewport.rect;
    double dx = 0;
    if (v.left() > r.right()) {
      dx = v.left() - r.right();
    } else if (v.right() < r.left()) {
      dx = v.right() - r.left();
    }
    double dy = 0;
    if (v.bottom() < r.top()) {
      dy = v.bottom() - r.top();
    } else if (v.top() > r.bottom()) {
      dy = v.top() - r.bottom();
    }
    return QPointF(dx, dy);
  };
}

std::optional<std::vector<std::vector<double>>> CropPolygonMaskSerializer::fromApiResponse(
    const std::optional<std::vector<std::vector<std::optional<double>>>>& response) {
  if (!response) return std::nullopt;
  std::vector<std::vector<double>> result;
  result.reserve(response->size());
  for (const auto& inner : *response) {
    std::vector<double> kept;
    for (const auto& value : inner) {
      if (value) kept.push_back(*value);
    }
    result.push_back(std::move(kept));
  }
  return result;
}

}  // namespace board

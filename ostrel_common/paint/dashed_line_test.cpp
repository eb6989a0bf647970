#include "ostrel_common/paint/dashed_line.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "ostrel_common/models/support/polyline_bezier.h"
#include "ostrel_common/paint/testing/recording_canvas.h"

namespace ostrel_common {
namespace {

using paint_testing::RecordingCanvas;

// "x0-x1" per straight dash of a path along the x axis.
std::string dashes(const QPainterPath& path) {
  std::string out;
  for (int i = 0; i + 1 < path.elementCount(); i += 2) {
    out += QString::number(path.elementAt(i).x).toStdString() + "-" + QString::number(path.elementAt(i + 1).x).toStdString() + " ";
  }
  return out;
}

std::string canvasDashes(Offset from, Offset to, double gap, double dash) {
  RecordingCanvas canvas;
  {
    QPainter painter(&canvas);
    drawDashedLineCommon(painter, from, to, QPen(Qt::red), gap, dash);
  }
  std::string out;
  for (const auto& c : canvas.commands()) {
    out += QString::number(c.lineValue.x1()).toStdString() + "-" + QString::number(c.lineValue.x2()).toStdString() + " ";
  }
  return out;
}

TEST(DashedLines, CanvasDrawsFullDashesAndThePathAddsTheRest) {
  EXPECT_EQ(canvasDashes({0, 0}, {12, 0}, 2, 3), "0-3 5-8 ");
  QPainterPath twelve;
  dashedLine(twelve, 2, 3, 0, 0, 12, 0);
  EXPECT_EQ(dashes(twelve), "0-3 5-8 10-12 ");
  QPainterPath ten;
  dashedLine(ten, 2, 3, 0, 0, 10, 0);
  // The last dash has length zero; the path keeps only its starting point.
  EXPECT_EQ(dashes(ten), "0-3 5-8 ");
  EXPECT_EQ(ten.currentPosition(), QPointF(10, 0));
  QPainterPath none;
  dashedLine(none, 0, 0, 0, 0, 10, 0);
  dashedLine(none, 2, 3, 4, 4, 4, 4);
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(canvasDashes({0, 0}, {10, 0}, 0, 0), "");
  EXPECT_EQ(canvasDashes({1, 1}, {1, 1}, 2, 3), "");
}

TEST(DashedLines, RectangleSidesRunClockwiseFromTheTopLeft) {
  RecordingCanvas canvas;
  {
    QPainter painter(&canvas);
    drawDashedRect(painter, QPen(Qt::blue), Rect::fromLTRB(0, 0, 10, 5), 1, 4);
  }
  const auto& c = canvas.commands();
  ASSERT_EQ(c.size(), 2u + 1u + 2u + 1u);
  EXPECT_EQ(c[0].lineValue, QLineF(0, 0, 4, 0));
  EXPECT_EQ(c[2].lineValue, QLineF(10, 0, 10, 4));
  EXPECT_EQ(c[3].lineValue, QLineF(10, 5, 6, 5));
  EXPECT_EQ(c[5].lineValue, QLineF(0, 5, 0, 1));
}

TEST(BezierOperations, TangentMidpointAndClosestParameter) {
  const Offset p0{0, 0}, p1{1, 2}, p2{3, 2}, p3{4, 0};
  EXPECT_EQ(PolylineBezier::tangent(p0, p1, p2, p3, 0), (Offset{3, 6}));
  EXPECT_EQ(PolylineBezier::tangent(p0, p1, p2, p3, 1), (Offset{3, -6}));
  EXPECT_EQ(PolylineBezier::midpoint(p0, {p1, p2}, p3), (Offset{2, 1.5}));
  EXPECT_EQ(PolylineBezier::closestT(p0, p1, p2, p3, p0), 0);
  // A straight curve with control points at one and two thirds: no extrema; beyond its end: 1.
  EXPECT_TRUE(PolylineBezier::extremaInside({0, 0}, {1, 1}, {2, 2}, {3, 3}).empty());
  EXPECT_EQ(PolylineBezier::closestT({0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 5}), 1);
}

}  // namespace
}  // namespace ostrel_common

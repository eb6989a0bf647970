#include "ostrel_common/paint/annotation_painter.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "ostrel_common/paint/testing/recording_canvas.h"

namespace ostrel_common {
namespace {

using paint_testing::Command;
using paint_testing::RecordingCanvas;

Paint strokePaint(double width = 2) {
  Paint p;
  p.color = QColor(10, 200, 30);
  p.strokeWidth = width;
  p.style = PaintingStyle::stroke;
  return p;
}

Polyline2dVertex vertex(double x, double y) { return Polyline2dVertex::create({x, y}); }

Polyline2dEdge edge(const Polyline2dVertex& a, const Polyline2dVertex& b, Polyline2dClassifications results = {},
                    std::optional<Polyline2dEdgeCurve> curve = std::nullopt) {
  return {a, b, std::move(results), curve};
}

Polyline2dClassifications result(const std::string& name, const std::string& label) {
  return {Polyline2dEdgeClassificationResult::create({name, {label}}, label)};
}

int moves(const QPainterPath& path) {
  int n = 0;
  for (int i = 0; i < path.elementCount(); ++i) n += path.elementAt(i).isMoveTo();
  return n;
}

// Draws a complex polyline and returns the recorded commands.
std::vector<Command> draw(const Polyline2d& polyline, const PolygonPaintConfig& config, const Paint& stroke = strokePaint(),
                          QTransform transform = {}) {
  RecordingCanvas canvas;
  {
    QPainter painter(&canvas);
    painter.setWorldTransform(transform);
    AnnotationPainter::drawComplexPolyline(painter, nullptr, config, polyline, stroke);
  }
  return canvas.commands();
}

TEST(AnnotationPainterTest, OutlinePathsCloseUnlessACurveClosesThem) {
  const std::vector<Offset> points{{0, 0}, {10, 0}, {10, 10}};
  const QPainterPath closed = AnnotationPainter::getPolygonPath(points);
  EXPECT_EQ(closed.elementAt(closed.elementCount() - 1).type, QPainterPath::LineToElement);
  EXPECT_EQ(QPointF(closed.elementAt(closed.elementCount() - 1)), QPointF(0, 0));
  const QPainterPath curved = AnnotationPainter::getPolygonPath(points, true, {std::nullopt, std::nullopt, Polyline2dEdgeCurve{{5, 12}, {1, 5}}});
  EXPECT_EQ(curved.elementAt(curved.elementCount() - 1).type, QPainterPath::CurveToDataElement);
  EXPECT_EQ(QPointF(curved.elementAt(curved.elementCount() - 1)), QPointF(0, 0));
  EXPECT_TRUE(AnnotationPainter::getPolygonPath({}).isEmpty());

  RecordingCanvas canvas;
  {
    QPainter painter(&canvas);
    AnnotationPainter::drawSingleLinePolygonFromParams(painter, true, nullptr, strokePaint(), {{3, 3}, {3, 3}, {3, 3}}, {});
  }
  ASSERT_EQ(canvas.commands().size(), 1u);
  EXPECT_EQ(canvas.commands()[0].pathValue.boundingRect(), QRectF(2.5, 2.5, 1, 1));
}

TEST(AnnotationPainterTest, OnlyTheExactOccludedValueDashesAnEdge) {
  const auto a = vertex(0, 0), b = vertex(100, 0), c = vertex(0, 100);
  const auto polyline = Polyline2d::create({edge(a, b, result("visibility", "occluded")), edge(a, c, result("visibility", "Occluded"))},
                                           Polyline2dType::complex, {a, b, c});
  const auto commands = draw(*polyline, {});
  // Main path: the solid edge is one move, the dashed edge many (gap 8, dash 0.125 at w = 2).
  const QPainterPath& main = commands.at(0).pathValue;
  EXPECT_EQ(moves(main), 1 + 12 + 1);
}

TEST(AnnotationPainterTest, MissingClassificationsGetAnInvertedOverlaySizedByZoom) {
  const auto a = vertex(0, 0), b = vertex(100, 0), c = vertex(0, 100);
  Polyline2d::Options options;
  options.classificationPipeline = std::vector<Polyline2dEdgeClassificationBy>{{"Lane", {"solid"}}};
  const auto polyline = Polyline2d::create({edge(a, b, result("lane", "solid")), edge(a, c)}, Polyline2dType::complex,
                                           {a, b, c}, options);
  PolygonPaintConfig editor;
  editor.largeVertices = true;
  // s · w = 0.75 · 2 = 1.5: overlay 4w wide, dashes 4w, gaps 16w (period 40 over length 100).
  const auto commands = draw(*polyline, editor, strokePaint(2), QTransform::fromScale(0.75, 0.75));
  const Command& overlay = commands.at(1);
  EXPECT_EQ(overlay.pen.widthF(), 8);
  EXPECT_EQ(overlay.pen.color(), QColor(245, 55, 225));
  EXPECT_EQ(moves(overlay.pathValue), 3);  // only a → c, dashes at 0, 40, 80
  EXPECT_EQ(overlay.pathValue.boundingRect().height(), 88);
}

TEST(AnnotationPainterTest, ArrowsOnlyOnPiecesLongerThanTwiceTheArrow) {
  const auto a = vertex(0, 0), b = vertex(8, 0), c = vertex(0, 8.01);
  const auto polyline = Polyline2d::create({edge(a, b), edge(a, c)}, Polyline2dType::complex, {a, b, c});
  PolygonPaintConfig config;
  config.showDirection = true;
  const auto commands = draw(*polyline, config, strokePaint(2));  // arrow size 4
  const Command& arrows = commands.at(2);
  EXPECT_EQ(moves(arrows.pathValue), 1);
  EXPECT_EQ(arrows.pen.widthF(), 1);  // half the stroke outside editor style
}

TEST(AnnotationPainterTest, PendingVertexHidesTheSplitEdgeAndDrawsRubberBands) {
  std::vector<Polyline2dVertex> v;
  for (int i = 0; i < 6; ++i) v.push_back(vertex(i * 10, i % 2 * 10));
  std::vector<Polyline2dEdge> edges;
  for (int i = 0; i < 5; ++i) edges.push_back(edge(v[i], v[i + 1]));
  edges.push_back(edge(v[2], v[5]));
  const auto polyline = Polyline2d::create(edges, Polyline2dType::complex, v);
  PolygonPaintConfig config;
  PendingVertexConfig pending;
  pending.firstConnectionVertexIndex = 2;
  pending.secondConnectionVertexIndex = 5;
  config.pendingVertexPaintConfig = PendingVertexPaintConfig{pending, [] { return Offset{33, 44}; }};
  const auto commands = draw(*polyline, config);
  EXPECT_EQ(moves(commands.at(0).pathValue), 5);
  const QPainterPath& bands = commands.at(2).pathValue;
  ASSERT_EQ(bands.elementCount(), 4);
  EXPECT_EQ(QPointF(bands.elementAt(0)), QPointF(20, 0));
  EXPECT_EQ(QPointF(bands.elementAt(1)), QPointF(33, 44));
  EXPECT_EQ(QPointF(bands.elementAt(3)), QPointF(50, 10));
}

TEST(AnnotationPainterTest, CropsByDistanceAndPolygon) {
  const auto a = vertex(0, 0), b = vertex(100, 0), c = vertex(0, 100), d = vertex(100, 100), lone = vertex(50, 0);
  Polyline2d::Options options;
  options.zValues = std::vector<double>{5, 15, 20, 25, 1};
  const auto polyline = Polyline2d::create({edge(a, b), edge(c, d)}, Polyline2dType::complex, {a, b, c, d, lone}, options);
  PolygonPaintConfig config;
  config.cropFromCameraDistance = 10;
  const auto commands = draw(*polyline, config);
  // The lone vertex (z 1) as a circle; a → b ends where z = 10 (x = 50); c → d is beyond.
  const QPainterPath& main = commands.at(1).pathValue;
  EXPECT_EQ(moves(main), 1);
  EXPECT_EQ(main.boundingRect(), QRectF(0, 0, 50, 0));

  // A crop triangle through the lone vertex: the vertex on its boundary is still drawn; the side
  // is cut into the part inside.
  PolygonPaintConfig cropped;
  cropped.cropPolygonMask = std::vector<Offset>{{0, -10}, {50, 0}, {0, 10}};
  const auto cut = draw(*polyline, cropped);
  EXPECT_EQ(cut.at(0).kind, Command::path);
  EXPECT_EQ(cut.at(0).pathValue.boundingRect().center(), QPointF(50, 0));  // the lone vertex
  EXPECT_EQ(cut.at(1).pathValue.boundingRect(), QRectF(0, 0, 50, 0));
  // Two points do not make a crop polygon.
  PolygonPaintConfig twoPoints;
  twoPoints.cropPolygonMask = std::vector<Offset>{{0, 0}, {1, 1}};
  EXPECT_EQ(moves(draw(*polyline, twoPoints).at(1).pathValue), 2);
}

TEST(AnnotationPainterTest, DistanceClipOfOneSegment) {
  using DP = AnnotationPainter::DepthPoint;
  EXPECT_EQ(AnnotationPainter::clipSegmentXyz({0, 0}, {10, 0}, 5, 15, 10), (std::pair{DP{{0, 0}, 5}, DP{{5, 0}, 10}}));
  EXPECT_EQ(AnnotationPainter::clipSegmentXyz({0, 0}, {10, 0}, -5, 5, 10), (std::pair{DP{{5, 0}, 0}, DP{{10, 0}, 5}}));
  EXPECT_EQ(AnnotationPainter::clipSegmentXyz({0, 0}, {10, 0}, 11, 15, 10), std::nullopt);
  EXPECT_EQ(AnnotationPainter::clipSegmentXyz({-1, 0}, {10, 0}, 1, 2, 10), std::nullopt);
}

TEST(AnnotationPainterTest, DashedCurveFollowsTheCurve) {
  QPainterPath path;
  AnnotationPainter::addDashedCubicTo(path, {0, 0}, {10, 0}, {20, 0}, {30, 0}, 5, 5);
  EXPECT_EQ(moves(path), 3);
  EXPECT_NEAR(path.elementAt(path.elementCount() - 1).x, 25, 1e-6);
  QPainterPath none;
  AnnotationPainter::addDashedCubicTo(none, {0, 0}, {10, 0}, {20, 0}, {30, 0}, 0, 0);
  EXPECT_TRUE(none.isEmpty());
}

}  // namespace
}  // namespace ostrel_common

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "annotation_editor/src/editor/utils/coordinates_processors.h"
#include "annotation_editor/src/editor/widgets/board_components/figure_board_components.h"
#include "annotation_editor/src/editor/widgets/board_components/handle_board_components.h"
#include "annotation_editor/src/editor/widgets/board_components/segmentation_board_components.h"

namespace annotation_editor {
namespace {

using board::BoardTransformation;
using board::Matrix4;
using board::WidgetAndWindowSize;

BoardTransformation scaled(double s, QSizeF view = QSizeF(200, 100)) {
  return BoardTransformation(Matrix4::scaling(s), WidgetAndWindowSize{QRectF(QPointF(), view), view});
}

const AnnotationEditorTheme kTheme = buildCommonAnnotationEditorTheme(QColor(Qt::blue).rgba());

board::BoardComponentPtr handleComponent(const Value<Handle>& handle) {
  return HandleBoardComponentsFactory::get(handle, makeValue<NoOpCoordinatesProcessor>(), kTheme);
}

const board::PainterBasedBoardComponent& painterBased(const board::BoardComponentPtr& c) {
  return dynamic_cast<const board::PainterBasedBoardComponent&>(*c);
}

TEST(HandleBoardComponents, SizesKeepScreenPixelsUntilTheirCap) {
  struct Case {
    Value<Handle> handle;
    double scale;
    double side;
  };
  const Case cases[] = {
      {makeValue<DefaultHandle>("a", false, QPointF(10, 10)), 2, 8},
      {makeValue<DefaultHandle>("a", false, QPointF(10, 10)), 0.25, 40},
      {makeValue<BoxCornerHandle>("b", false, BoxCornerHandleFields{BoxCorner::topLeft, {0, 0}, false}), 0.2, 44},
      {makeValue<BoxCornerHandle>("b", false, BoxCornerHandleFields{BoxCorner::topLeft, {0, 0}, false}), 1, 12},
      {makeValue<SplitSideHandle>(SplitSideHandleFields{{0, 0}, 0, {10, 0}, 1, std::nullopt}), 0.1, 40},
      {makeValue<Polyline2dVertexSelectionHandle>("v", false, Polyline2dVertexSelectionHandleFields{{0, 0}, true}), 1, 24},
      {makeValue<SegmentationPointHandle>("p", false, SegmentationPointHandleFields{{0, 0}}), 0.1, 50},
      {makeValue<SegmentationRectCornerHandle>("r", false, SegmentationRectCornerHandleFields{BoxCorner::topRight, {}}), 1, 12},
  };
  for (const auto& c : cases) {
    const QRectF r = painterBased(handleComponent(c.handle)).computeObjectRect(scaled(c.scale));
    EXPECT_DOUBLE_EQ(r.width(), c.side) << c.handle->describe() << " at " << c.scale;
  }
}

TEST(HandleBoardComponents, BoxEdgeBandLeavesTheCornersToCornerHandles) {
  auto edge = [](double width) {
    return handleComponent(makeValue<BoxEdgeHandle>("e", false, BoxEdgeHandleFields{BoxEdge::top, QRectF(0, 0, width, 50), false}));
  };
  EXPECT_DOUBLE_EQ(painterBased(edge(30)).computeObjectRect(scaled(1)).width(), 6);
  EXPECT_DOUBLE_EQ(painterBased(edge(30)).computeObjectRect(scaled(1)).height(), 20);
  EXPECT_FALSE(edge(20)->hits(QPointF(10, 0), scaled(1)));
  EXPECT_TRUE(edge(30)->hits(QPointF(14, 9.9), scaled(1)));
  EXPECT_FALSE(edge(30)->hits(QPointF(14, 10), scaled(1)));
}

TEST(HandleBoardComponents, EdgeBands) {
  // A straight edge shorter than the band: the side corners meet above and below the midpoint.
  const auto shortEdge = std::make_shared<Polyline2dEdgeSelectionHandleBoardComponent>(
      makeValue<Polyline2dEdgeSelectionHandle>("s", false, Polyline2dEdgeSelectionHandleFields{{0, 0}, {10, 0}}),
      QColor::fromRgba(kTheme.primaryColor()));
  const auto diamond = Polyline2dEdgeSelectionHandleBoardComponent::bandPoints(
      Polyline2dEdgeSelectionHandleFields{{0, 0}, {10, 0}}, 24);
  ASSERT_EQ(diamond.size(), 6u);
  EXPECT_EQ(diamond[1], QPointF(5, 12));
  EXPECT_EQ(diamond[2], QPointF(5, 12));
  EXPECT_EQ(diamond[4], QPointF(5, -12));
  EXPECT_EQ(diamond[5], QPointF(5, -12));
  EXPECT_TRUE(shortEdge->hits(QPointF(5, 5), scaled(1)));
  EXPECT_FALSE(shortEdge->hits(QPointF(1, 11), scaled(1)));

  // A curved edge: 17 samples on each side; a degenerate curve puts both sides on the curve.
  const auto degenerate = Polyline2dEdgeSelectionHandleBoardComponent::bandPoints(
      Polyline2dEdgeSelectionHandleFields{{3, 4}, {3, 4}, ostrel_common::Polyline2dEdgeCurve{{3, 4}, {3, 4}}}, 24);
  ASSERT_EQ(degenerate.size(), 34u);
  for (const QPointF& p : degenerate) EXPECT_EQ(p, QPointF(3, 4));
  const auto curved = Polyline2dEdgeSelectionHandleBoardComponent::bandPoints(
      Polyline2dEdgeSelectionHandleFields{{0, 0}, {30, 0}, ostrel_common::Polyline2dEdgeCurve{{10, 0}, {20, 0}}}, 24);
  ASSERT_EQ(curved.size(), 34u);
  EXPECT_EQ(curved.front(), QPointF(0, 12));
  EXPECT_EQ(curved.back(), QPointF(0, -12));
}

TEST(HandleBoardComponents, InputTheyTake) {
  const auto plain = handleComponent(makeValue<DefaultHandle>("a", false, QPointF()));
  EXPECT_FALSE(plain->takesTap());
  EXPECT_TRUE(plain->takesPan(board::kPrimaryButton));
  EXPECT_TRUE(plain->takesPan(board::kSecondaryButton));
  EXPECT_FALSE(plain->takesPan(4));
  const auto withActions = handleComponent(
      makeValue<DefaultHandle>("a", false, QPointF(), std::vector<Value<HandleAction>>{makeValue<DeleteHandleAction>()}));
  EXPECT_TRUE(withActions->takesTap());
  const auto split = handleComponent(makeValue<SplitSideHandle>(SplitSideHandleFields{{0, 0}, 0, {10, 0}, 1}));
  EXPECT_TRUE(split->takesTap());
  EXPECT_FALSE(split->takesPan(board::kPrimaryButton));
  EXPECT_EQ(split->cursor(), Qt::PointingHandCursor);
  EXPECT_EQ(handleComponent(makeValue<AimingScreenSpaceHandle>("x", false, Alignment{}))->layer(), 51);
  class OtherHandle : public Handle {
   public:
    OtherHandle() : Handle("h", false) {}
    Value<Handle> copyWith(bool) const override { return makeValue<OtherHandle>(); }
  };
  try {
    handleComponent(makeValue<OtherHandle>());
    FAIL() << "expected a failure";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Handle not supported: ", 0), 0u);
  }
}

TEST(HandleBoardComponents, SplitSideHandlePositionIsTheSideMidpoint) {
  EXPECT_EQ(SplitSideHandle(SplitSideHandleFields{{0, 0}, 0, {10, 4}, 1}).position(), QPointF(5, 2));
  const SplitSideHandle curved(SplitSideHandleFields{{0, 0}, 0, {8, 0}, 1, ostrel_common::Polyline2dEdgeCurve{{0, 8}, {8, 8}}});
  EXPECT_EQ(curved.position(), QPointF(4, 6));
  EXPECT_FALSE(curved.selected());
}

TEST(SegmentationBoardComponents, LockHatchBucket) {
  EXPECT_EQ(lockHatchScaleBucket(1), 0);
  EXPECT_EQ(lockHatchScaleBucket(2), 4);
  EXPECT_EQ(lockHatchScaleBucket(0.5), -4);
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_EQ(lockHatchScaleBucket(bad), 0);
  }
}

Value<Figure> maskFigure(bool locked) {
  auto mask = std::make_shared<ostrel_common::SegmentationMask2D>(ostrel_common::SegmentationMask2D::empty(20, 10));
  mask->setPixel(11, 3, true);
  V2ImageSegmentationFigureAttributes attrs;
  attrs.maskColor = Qt::red;
  attrs.isLocked = locked;
  return makeValue<V2ImageSegmentationFigure>("m", V2ImageSegmentationFigureData{mask}, attrs);
}

TEST(SegmentationBoardComponents, MaskHitsThePixelUnderThePointAndRepaintsLockedMasksByBucket) {
  const V2ImageSegmentationFigureBoardComponent component({maskFigure(false), {}}, true);
  EXPECT_EQ(component.checkHitTest(QPointF(10.5, 3.2), scaled(1)), true);
  EXPECT_EQ(component.checkHitTest(QPointF(10.4, 3.2), scaled(1)), false);
  EXPECT_EQ(component.computeObjectRect(scaled(1)).topLeft(), QPointF(11, 3));

  const FigurePainterBasedBoardComponentPaintParams unlocked{maskFigure(false), {}};
  const FigurePainterBasedBoardComponentPaintParams locked{maskFigure(true), {}};
  EXPECT_FALSE(V2ImageSegmentationFigureBoardComponent::shouldRepaint(unlocked, unlocked, scaled(1), scaled(4)));
  EXPECT_TRUE(V2ImageSegmentationFigureBoardComponent::shouldRepaint(locked, locked, scaled(1), scaled(1.25)));
  EXPECT_FALSE(V2ImageSegmentationFigureBoardComponent::shouldRepaint(locked, locked, scaled(1), scaled(1.05)));
}

TEST(SegmentationBoardComponents, BrushPreviewCoversTheBrushPixels) {
  auto brush = [](int size) {
    return BrushPreviewFigureBoardComponent(
        {makeValue<BrushPreviewFigure>("b", BrushPreviewFigureData{{5.5, 2.2}, size, false}, NoFigureAttributes{}), {}});
  };
  EXPECT_EQ(brush(1).pixelPath().boundingRect(), QRectF(6, 2, 1, 1));
  EXPECT_EQ(brush(10).computeObjectRect(scaled(1)).size(), QSizeF(10, 10));
  EXPECT_EQ(brush(10).pixelPath().boundingRect(), QRectF(2, -2, 9, 9));
  EXPECT_FALSE(brush(10).hits(QPointF(5.5, 2.2), scaled(1)));
}

TEST(FigureBoardComponentsFactory, RejectsUnknownFigures) {
  class OtherFigure : public Figure {
   public:
    OtherFigure() : Figure(std::string("o")) {}
    bool isValid() const override { return true; }
  };
  // A subclass of a polygon is not a polygon to the factory; a box is a polygon-based box.
  class DerivedPolygon : public PolygonFigure {
   public:
    DerivedPolygon() : PolygonFigure(std::string("d"), PolygonFigureData{}, PolygonFigureAttributes{}) {}
  };
  for (const Value<Figure>& figure : {Value<Figure>(makeValue<OtherFigure>()), Value<Figure>(makeValue<DerivedPolygon>())}) {
    try {
      FigureBoardComponentsFactory::get(figure, makeValue<NoOpCoordinatesProcessor>(), {}, false);
      ADD_FAILURE() << "expected a failure for " << figure->describe();
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()).rfind("Figure not supported: ", 0), 0u);
    }
  }
  const auto box = FigureBoardComponentsFactory::get(
      makeValue<BoxFigure>(std::string("b"), PolygonBasedBoxFigureData{}, PolygonBasedBoxFigureAttributes{}),
      makeValue<NoOpCoordinatesProcessor>(), {}, false);
  EXPECT_TRUE(dynamic_cast<const PolygonBasedBoxFigureBoardComponent*>(box.get()));
}

// Paints a figure component at scale 1 in a 200 × 100 view and returns the picture.
QImage paintFigure(const Value<Figure>& figure, NonSelectedStateCorrections corrections = {}) {
  QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  const auto component = FigureBoardComponentsFactory::get(figure, makeValue<NoOpCoordinatesProcessor>(), corrections, true);
  const auto t = scaled(1);
  component->paint(painter, board::BoardPaintContext{nullptr, &t, QSizeF(200, 100), nullptr});
  return image;
}

Value<Figure> squareWithPendingSplit(QColor stroke, std::optional<QColor> fill) {
  auto polygon = ostrel_common::Polyline2d::fromVerticesPositionsList(true, {{10, 10}, {100, 10}, {100, 90}, {10, 90}});
  ostrel_common::PendingVertexConfig pending;
  pending.firstConnectionVertexIndex = 1;
  pending.secondConnectionVertexIndex = 2;
  pending.aimAlignment = {0.5, 0};  // (150, 50) in a 200 × 100 view at scale 1
  PolygonFigureAttributes attrs;
  attrs.stroke = StrokeAttributes{stroke, 2};
  if (fill) attrs.fill = FillAttributes{*fill};
  return makeValue<PolygonFigure>("p", PolygonFigureData{polygon, pending}, attrs);
}

TEST(FigureBoardComponents, PendingVertexSplittingASideDrawsThroughTheAimPoint) {
  const QImage lines = paintFigure(squareWithPendingSplit(Qt::red, std::nullopt));
  EXPECT_EQ(lines.pixelColor(100, 50).alpha(), 0);        // the split side is left out
  EXPECT_EQ(lines.pixelColor(125, 30), QColor(Qt::red));  // vertex 1 (100, 10) to the aim (150, 50)
  EXPECT_EQ(lines.pixelColor(125, 70), QColor(Qt::red));  // the aim to vertex 2 (100, 90)
  EXPECT_EQ(lines.pixelColor(10, 50), QColor(Qt::red));   // other sides are drawn
  // The fill previews the polygon with the aim point between vertices 1 and 2.
  const QImage filled = paintFigure(squareWithPendingSplit(Qt::red, Qt::green));
  EXPECT_EQ(filled.pixelColor(120, 50), QColor(Qt::green));
  EXPECT_EQ(filled.pixelColor(50, 50), QColor(Qt::green));
  EXPECT_EQ(filled.pixelColor(145, 20).alpha(), 0);
}

TEST(FigureBoardComponents, CorrectionsDimTheFigureButNotThePendingLines) {
  NonSelectedStateCorrections half;
  half.extraOpacityModifier = 0.5;
  const QImage picture = paintFigure(squareWithPendingSplit(Qt::red, std::nullopt), half);
  EXPECT_NEAR(picture.pixelColor(10, 50).alphaF(), 0.5, 0.01);
  EXPECT_EQ(picture.pixelColor(125, 30).alpha(), 255);
}

TEST(FigureBoardComponents, PreviewWithOnePointAndCursor) {
  PolygonPreviewFigureData data{{QPointF(20, 50)}, QPointF(120, 50), Qt::red, false};
  const auto figure = makeValue<PolygonPreviewFigure>("v", data, NoFigureAttributes{});
  const QImage picture = paintFigure(figure);
  EXPECT_EQ(picture.pixelColor(20, 50), QColor(Qt::red));  // the vertex
  // Dashes of 6 pixels with gaps of 4 from the point towards the cursor.
  EXPECT_GT(picture.pixelColor(25, 50).alpha(), 0);
  EXPECT_EQ(picture.pixelColor(28, 50).alpha(), 0);
  EXPECT_GT(picture.pixelColor(33, 50).alpha(), 0);
  const PolygonPreviewFigureBoardComponent component({figure, {}});
  EXPECT_EQ(component.computeObjectRect(scaled(1)), QRectF(4, 34, 132, 32));
  EXPECT_FALSE(component.hits(QPointF(20, 50), scaled(1)));
}

}  // namespace
}  // namespace annotation_editor

#include "board/src/board/bloc/board_bloc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board/src/board/components/image_components.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/qt_test_env.h"

namespace board {
namespace {

using platform::testing::pumpEvents;

const WidgetAndWindowSize kView{QRectF(0, 0, 1000, 500), QSizeF(1200, 800)};

std::shared_ptr<BoardComponent> image(int w, int h, QPointF offset = {}) {
  QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::gray);
  return std::make_shared<PreLoadedImageComponent>(picture, offset, -50);
}

const BoardReady& ready(const BoardBloc& bloc) { return std::get<BoardReady>(bloc.state()); }

QPointF screenOf(const BoardBloc& bloc, QPointF boardPoint) {
  return toOffset(ready(bloc).transformation.toScreenVector(coordinatesToVector4(boardPoint)));
}

class BoardBlocTest : public platform::testing::QtTest {};

TEST_F(BoardBlocTest, FirstFitCentresTheViewportWithOnePercentToSpare) {
  BoardBloc bloc({}, noViewportCorrection, true);
  bloc.add(BoardConfigurationObtained{kView, BoardViewport{QRectF(0, 0, 2000, 1000)}});
  pumpEvents();
  EXPECT_DOUBLE_EQ(ready(bloc).transformation.canvasScale(), 0.495);
  const QPointF centre = screenOf(bloc, {1000, 500});
  EXPECT_NEAR(centre.x(), 500, 1e-9);
  EXPECT_NEAR(centre.y(), 250, 1e-9);
}

TEST_F(BoardBlocTest, ZeroRectangleShowsOriginInTheMiddleAtScaleOne) {
  BoardBloc bloc({}, noViewportCorrection, true);
  bloc.add(BoardConfigurationObtained{kView, BoardViewport{QRectF()}});
  pumpEvents();
  EXPECT_DOUBLE_EQ(ready(bloc).transformation.canvasScale(), 1);
  EXPECT_EQ(screenOf(bloc, {0, 0}), QPointF(500, 250));
}

TEST_F(BoardBlocTest, WrappingViewportFitsParticipatingComponents) {
  for (double factor : {1.0, 1.25}) {
    BoardBloc bloc({}, noViewportCorrection, true, {image(400, 300)});
    bloc.add(BoardConfigurationObtained{kView, WrapInitialComponentsViewport{factor}});
    pumpEvents();
    EXPECT_DOUBLE_EQ(ready(bloc).transformation.canvasScale(), 0.99 * std::min(1000 / (400 * factor), 500 / (300 * factor)));
    const QPointF centre = screenOf(bloc, {200, 150});
    EXPECT_NEAR(centre.x(), 500, 1e-9);
    EXPECT_NEAR(centre.y(), 250, 1e-9);
  }
}

TEST_F(BoardBlocTest, WrappingViewportWithoutComponentsFailsAndKeepsWaiting) {
  platform::testing::DebugPrintCapture capture;
  BoardBloc bloc({}, noViewportCorrection, true);
  bloc.add(BoardConfigurationObtained{kView, WrapInitialComponentsViewport{1.0}});
  pumpEvents();
  EXPECT_TRUE(std::holds_alternative<BoardWaitingForSize>(bloc.state()));
  EXPECT_TRUE(capture.printed("Initial components must be set if WrapInitialComponentsViewport is used"));
}

TEST_F(BoardBlocTest, ViewportRequestedBeforeReadyWinsAndOnlyTheLastCounts) {
  BoardBloc bloc({}, noViewportCorrection, true);
  bloc.add(BoardViewportChangeRequested{BoardViewport{QRectF(0, 0, 10, 10)}});
  bloc.add(BoardViewportChangeRequested{BoardViewport{QRectF(0, 0, 2000, 1000)}});
  // A viewport given with components while waiting does not change the first view.
  bloc.add(BoardUpdated{{image(5, 5)}, BoardViewport{QRectF(0, 0, 1, 1)}});
  bloc.add(BoardConfigurationObtained{kView, BoardViewport{QRectF(0, 0, 100, 100)}});
  pumpEvents();
  EXPECT_DOUBLE_EQ(ready(bloc).transformation.canvasScale(), 0.495);
  EXPECT_EQ(ready(bloc).components.size(), 1u);
  EXPECT_FALSE(bloc.pendingViewport());
}

TEST_F(BoardBlocTest, ScaleLimitsApplyOnlyWhenBothSidesPassThem) {
  ScaleConfig limits;
  limits.minSize = QSizeF(100, 100);
  struct Case {
    QSizeF view;
    double zoom;
    QSizeF expected;
  };
  // Views of 500 × 800 and 500 × 1200 pixels at scale 1, zoomed by 10: 50 × 80 is pulled back
  // to 62.5 × 100; 50 × 120 is left alone.
  const Case cases[] = {{{500, 800}, 10, {62.5, 100}}, {{500, 1200}, 10, {50, 120}}};
  for (const auto& c : cases) {
    BoardBloc bloc(limits, noViewportCorrection, true);
    bloc.add(BoardConfigurationObtained{WidgetAndWindowSize{QRectF(QPointF(), c.view), c.view}, BoardViewport{}});
    pumpEvents();
    bloc.add(BoardTransform{ZoomPanRotate({0, 0, 0, 1}, c.zoom)});
    pumpEvents();
    const QRectF visible = ready(bloc).transformation.boardViewport().rect;
    EXPECT_NEAR(visible.width(), c.expected.width(), 1e-9);
    EXPECT_NEAR(visible.height(), c.expected.height(), 1e-9);
  }
}

TEST_F(BoardBlocTest, WheelZoomIsLimitedAndKeepsThePointUnderThePointer) {
  struct Case {
    double dy;
    double factor;
  };
  const Case cases[] = {{100, 1 / 1.3}, {-10, std::exp(0.1)}, {-1000, 1.3}};
  for (const auto& c : cases) {
    BoardBloc bloc({}, noViewportCorrection, true);
    bloc.add(BoardConfigurationObtained{WidgetAndWindowSize{QRectF(10, 20, 1000, 500), QSizeF(1200, 800)},
                                        BoardViewport{}});
    pumpEvents();
    const QPointF under = ready(bloc).transformation.globalOffsetToBoard(QPointF(300, 200));
    bloc.onPointerScroll(QPointF(300, 200), QPointF(0, c.dy));
    pumpEvents();
    EXPECT_NEAR(ready(bloc).transformation.canvasScale(), c.factor, 1e-12);
    const QPointF after = ready(bloc).transformation.globalOffsetToBoard(QPointF(300, 200));
    EXPECT_NEAR(after.x(), under.x(), 1e-9);
    EXPECT_NEAR(after.y(), under.y(), 1e-9);
  }
}

TEST_F(BoardBlocTest, WithoutZoomPinchOnlyPansAndWheelIsIgnored) {
  BoardBloc bloc({}, noViewportCorrection, false);
  bloc.add(BoardConfigurationObtained{kView, BoardViewport{}});
  pumpEvents();
  bloc.onScaleStart();
  bloc.onScaleUpdate(QPointF(10, 5), QPointF(100, 100), 2.0);
  bloc.onPointerScroll(QPointF(0, 0), QPointF(0, -100));
  pumpEvents();
  EXPECT_DOUBLE_EQ(ready(bloc).transformation.canvasScale(), 1);
  EXPECT_EQ(screenOf(bloc, {0, 0}), QPointF(510, 255));
}

TEST_F(BoardBlocTest, PinchKeepsContentUnderTheFingers) {
  BoardBloc bloc({}, noViewportCorrection, true);
  bloc.add(BoardConfigurationObtained{kView, BoardViewport{}});
  pumpEvents();
  const QPointF under = toOffset(ready(bloc).transformation.toBoardVector(coordinatesToVector4({200, 100})));
  bloc.onScaleStart();
  bloc.onScaleUpdate(QPointF(0, 0), QPointF(200, 100), 2.0);
  pumpEvents();
  bloc.onScaleUpdate(QPointF(0, 0), QPointF(200, 100), 3.0);
  pumpEvents();
  EXPECT_NEAR(ready(bloc).transformation.canvasScale(), 3, 1e-12);
  const QPointF after = toOffset(ready(bloc).transformation.toBoardVector(coordinatesToVector4({200, 100})));
  EXPECT_NEAR(after.x(), under.x(), 1e-9);
  EXPECT_NEAR(after.y(), under.y(), 1e-9);
}

TEST_F(BoardBlocTest, HostingRectChangeKeepsMatrixAndSameRectEmitsNothing) {
  BoardBloc bloc({}, noViewportCorrection, true);
  bloc.add(BoardConfigurationObtained{kView, BoardViewport{QRectF(0, 0, 100, 100)}});
  pumpEvents();
  int emitted = 0;
  auto sub = bloc.listen([&](const BoardState&) { ++emitted; });
  bloc.add(BoardHostingWidgetRectChanged{kView.widgetRect, kView.windowSize});
  pumpEvents();
  EXPECT_EQ(emitted, 0);
  const Matrix4 before = ready(bloc).transformation.matrix();
  bloc.add(BoardHostingWidgetRectChanged{QRectF(40, 0, 1200, 600), kView.windowSize});
  pumpEvents();
  EXPECT_EQ(emitted, 1);
  EXPECT_EQ(ready(bloc).transformation.matrix(), before);
  EXPECT_EQ(ready(bloc).transformation.widgetAndWindowSize().widgetRect, QRectF(40, 0, 1200, 600));
}

TEST_F(BoardBlocTest, KeepRectInViewportStopsTheImageAtTheLeftEdge) {
  BoardBloc bloc({}, keepRectInViewport(QRectF(0, 0, 400, 300)), true);
  bloc.add(BoardConfigurationObtained{kView, BoardViewport{QRectF(0, 0, 400, 300)}});
  pumpEvents();
  bloc.onScaleStart();
  bloc.onScaleUpdate(QPointF(-5000, 0), QPointF(500, 250), 1.0);
  pumpEvents();
  EXPECT_NEAR(screenOf(bloc, {400, 0}).x(), 0, 1e-9);
}

TEST_F(BoardBlocTest, ReInitReplacesConfigurationAndUpdatesAfterQueuedEvents) {
  BoardBloc bloc({}, noViewportCorrection, true);
  bloc.add(BoardConfigurationObtained{kView, BoardViewport{QRectF(0, 0, 100, 100)}});
  pumpEvents();
  auto picture = image(10, 10);
  ScaleConfig limits;
  limits.minSize = QSizeF(1, 1);
  bloc.add(BoardReInit{{picture}, limits, std::nullopt, BoardViewport{QRectF(0, 0, 2000, 1000)}});
  pumpEvents();
  EXPECT_EQ(bloc.scaleConfig(), limits);
  ASSERT_EQ(ready(bloc).components.size(), 1u);
  EXPECT_EQ(ready(bloc).components[0], picture);
  EXPECT_DOUBLE_EQ(ready(bloc).transformation.canvasScale(), 0.495);
}

TEST_F(BoardBlocTest, GestureInputWhileWaitingIsDropped) {
  BoardBloc bloc({}, noViewportCorrection, true);
  bloc.onScaleUpdate(QPointF(10, 10), QPointF(), 2);
  bloc.onPointerScroll(QPointF(), QPointF(0, 100));
  bloc.add(BoardTransform{ZoomPanRotate({}, 2)});
  pumpEvents();
  EXPECT_TRUE(std::holds_alternative<BoardWaitingForSize>(bloc.state()));
}

TEST(PositionUtils, MostBottomPointOfParticipatingComponents) {
  EXPECT_EQ(PositionUtils::getMostBottomDyPoint({}), QPointF(0, 0));
  EXPECT_EQ(PositionUtils::getMostBottomDyPoint({image(10, 10, {0, -50})}), QPointF(0, 0));
  EXPECT_EQ(PositionUtils::getMostBottomDyPoint({image(10, 10, {0, 5}), image(10, 30, {3, 2})}), QPointF(0, 32));
}

}  // namespace
}  // namespace board

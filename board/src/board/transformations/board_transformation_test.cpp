#include "board/src/board/transformations/board_transformation.h"

#include <gtest/gtest.h>

#include "platform/testing/debug_print_capture.h"

namespace board {
namespace {

// screen = s · board + (tx, ty)
Matrix4 matrixOf(double s, double tx, double ty) { return Matrix4::translation(tx, ty, 0) * Matrix4::scaling(s); }

BoardTransformation transformationOf(double s, double tx, double ty, QRectF widget = QRectF(100, 50, 400, 300)) {
  return BoardTransformation(matrixOf(s, tx, ty), WidgetAndWindowSize{widget, QSizeF(1000, 800)});
}

TEST(BoardTransformation, ScreenLengthsIgnoreTranslation) {
  EXPECT_DOUBLE_EQ(transformationOf(2, 30, -7).screenNumVectorToBoard(10), 5);
  EXPECT_DOUBLE_EQ(transformationOf(0.5, -300, 11).screenNumVectorToBoard(10), 20);
  EXPECT_DOUBLE_EQ((ScreenSize{16}.resolve(transformationOf(2, 1, 1))), 8);
}

TEST(BoardTransformation, PointsAndDifferences) {
  const auto t = transformationOf(2, 40, 20);
  const Vector4 point = t.toBoardVector({50, 30, 0, 1});
  EXPECT_DOUBLE_EQ(point.x, 5);
  EXPECT_DOUBLE_EQ(point.y, 5);
  const Vector4 difference = t.toBoardVector({50, 30, 0, 0});
  EXPECT_DOUBLE_EQ(difference.x, 25);
  EXPECT_DOUBLE_EQ(difference.y, 15);
  // The hosting view's top-left corner shows board (-tx / s, -ty / s).
  const QPointF topLeft = t.globalOffsetToBoard(QPointF(100, 50));
  EXPECT_DOUBLE_EQ(topLeft.x(), -20);
  EXPECT_DOUBLE_EQ(topLeft.y(), -10);
  const Vector4 centre = t.screenAlignmentCoordsToBoardSpace(0, 0);
  EXPECT_DOUBLE_EQ(centre.x, (200 - 40) / 2.0);
  EXPECT_DOUBLE_EQ(centre.y, (150 - 20) / 2.0);
  EXPECT_EQ(t.boardViewport().rect, QRectF(-20, -10, 200, 150));
  EXPECT_DOUBLE_EQ(t.canvasScale(), 2);
}

TEST(BoardTransformation, KeepRectInViewport) {
  const auto correction = keepRectInViewport(QRectF(0, 0, 100, 100));
  struct Case {
    QRectF viewport;
    QPointF expected;
  };
  const Case cases[] = {
      {QRectF(50, 50, 100, 100), {0, 0}},     // overlaps
      {QRectF(100, 0, 50, 50), {0, 0}},       // touches: V.left = R.right
      {QRectF(130, 0, 50, 50), {30, 0}},      // 30 units right of R
      {QRectF(-80, 0, 50, 50), {-30, 0}},     // 30 units left of R
      {QRectF(0, -60, 50, 50), {0, -10}},     // 10 units above R
      {QRectF(0, 120, 50, 50), {0, 20}},      // 20 units below R
  };
  for (const auto& c : cases) {
    EXPECT_EQ(correction(BoardViewport{c.viewport}), c.expected) << c.viewport.x() << "," << c.viewport.y();
  }
  EXPECT_EQ(noViewportCorrection(BoardViewport{QRectF(1e6, 1e6, 1, 1)}), QPointF(0, 0));
}

TEST(ApplyTransformation, DefaultStepKeepsMatrixAndTranslationMovesByScreenPixels) {
  const Matrix4 m = matrixOf(2, 10, 20);
  EXPECT_EQ(applyTransformation(m, ZoomPanRotate()), m);
  const Matrix4 moved = applyTransformation(m, ZoomPanRotate({}, 1, {5, -3, 0, 0}));
  EXPECT_DOUBLE_EQ(moved.translationX(), 20);
  EXPECT_DOUBLE_EQ(moved.translationY(), 14);
  // Zooming about a board point keeps that point where it is on screen.
  const Matrix4 zoomed = applyTransformation(m, ZoomPanRotate({7, 9, 0, 1}, 3));
  const Vector4 before = m * Vector4{7, 9, 0, 1};
  const Vector4 after = zoomed * Vector4{7, 9, 0, 1};
  EXPECT_DOUBLE_EQ(after.x, before.x);
  EXPECT_DOUBLE_EQ(after.y, before.y);
  EXPECT_DOUBLE_EQ(zoomed.maxScaleOnAxis(), 6);
}

TEST(ApplyTransformation, ScaleOfZeroOrLessBecomesOneWithDiagnostic) {
  for (double bad : {-2.0, 0.0}) {
    platform::testing::DebugPrintCapture capture;
    const ZoomPanRotate step({}, bad);
    EXPECT_EQ(step.scale(), 1.0);
    EXPECT_TRUE(capture.printed("Scale is 0 or less: "));
    EXPECT_TRUE(capture.printed(". Setting it to 1.0"));
  }
}

TEST(CropPolygonMaskSerializer, DropsAbsentEntries) {
  const auto result = CropPolygonMaskSerializer::fromApiResponse(
      std::vector<std::vector<std::optional<double>>>{{1.0, std::nullopt, 2.5}, {}});
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, (std::vector<std::vector<double>>{{1.0, 2.5}, {}}));
  EXPECT_FALSE(CropPolygonMaskSerializer::fromApiResponse(std::nullopt));
}

}  // namespace
}  // namespace board

#include "board/src/board/components/grid_component.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace board {
namespace {

Matrix4 scaled(double s) { return Matrix4::scaling(s); }

TEST(GridComponent, CellSizeFollowsTheZoom) {
  struct Case {
    double scale;
    double cell;
  };
  const Case cases[] = {{1, 100}, {1.01, 20}, {0.09, 500}, {0.5, 100}, {0.6, 100}, {10, 4}, {100, 0.8}, {0.004, 2500}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GridComponent::cellSize(scaled(c.scale)), c.cell) << c.scale;
}

TEST(GridComponent, SolidGroupsSitOnMultiplesOfFiveCells) {
  // At scale 0.5 the 100-unit cells are 50 pixels: solid and light lines. The view shows board
  // x from -230 to 170.
  const BoardTransformation t(Matrix4::translation(115, 0, 0) * scaled(0.5),
                              WidgetAndWindowSize{QRectF(0, 0, 200, 100), QSizeF(200, 100)});
  const GridLines lines = GridComponent::lines(t, QSizeF(200, 100));
  std::vector<double> solidX;
  for (const auto& l : lines.solid) {
    if (l.x1() == l.x2()) solidX.push_back(l.x1());
  }
  EXPECT_EQ(solidX, (std::vector<double>{-500, 0}));
  // Vertical lines span start.y to end.y of the cell-aligned area.
  EXPECT_EQ(lines.solid.front().y1(), 0);
  EXPECT_EQ(lines.solid.front().y2(), 200);
  EXPECT_EQ(std::count_if(lines.light.begin(), lines.light.end(), [](const QLineF& l) { return l.x1() == l.x2(); }), 8);
}

TEST(GridComponent, LargeCellsAreAllSolid) {
  const BoardTransformation t(scaled(0.6), WidgetAndWindowSize{QRectF(0, 0, 120, 60), QSizeF(120, 60)});
  const GridLines lines = GridComponent::lines(t, QSizeF(120, 60));
  EXPECT_TRUE(lines.light.empty());
  EXPECT_EQ(lines.solid.size(), 2u + 1u);  // x = 0, 100; y = 0
}

TEST(GridComponent, ColoursDoNotTakePartInEquality) {
  const GridComponent a(10, 100, Qt::red, Qt::blue, 5);
  const GridComponent b(10, 100, Qt::green, Qt::black, 5);
  const GridComponent c(10, 50, Qt::red, Qt::blue, 5);
  EXPECT_TRUE(a.equals(b));
  EXPECT_FALSE(a.equals(c));
}

}  // namespace
}  // namespace board

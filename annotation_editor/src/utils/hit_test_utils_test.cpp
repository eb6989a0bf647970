#include "annotation_editor/src/utils/hit_test_utils.h"

#include <gtest/gtest.h>

namespace annotation_editor {
namespace {

using ostrel_common::Offset;
using ostrel_common::Polyline2d;

board::BoardTransformation scaled(double s) {
  return board::BoardTransformation(board::Matrix4::scaling(s),
                                    board::WidgetAndWindowSize{QRectF(0, 0, 100, 100), QSizeF(100, 100)});
}

Polyline2d::Ptr line(bool closed, std::vector<Offset> points) {
  return Polyline2d::fromVerticesPositionsList(closed, points);
}

Polyline2d::Ptr square(double x, double y, double side, bool closed = true) {
  return line(closed, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

TEST(HitTestUtils, HitWidthIs32ScreenPixels) {
  const auto t = scaled(2);
  EXPECT_DOUBLE_EQ(HitTestUtils::hitWidth(&t), 16);
  EXPECT_DOUBLE_EQ(HitTestUtils::hitWidth(nullptr), 32);
}

TEST(HitTestUtils, BoxAndRectBands) {
  const ostrel_common::BoxData box{.top = 0, .left = 0, .width = 100, .height = 100};
  struct Case {
    QPointF point;
    bool box;
    bool rect;
  };
  const Case cases[] = {
      {{50, 50}, false, false}, {{50, 10}, true, true},  {{-15, 50}, true, true},  {{-17, 50}, false, true},
      {{50, 31}, false, true},  {{50, 33}, false, false}, {{-31, 50}, false, true}, {{-32, 50}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HitTestUtils::hitTestBox(c.point, box, nullptr), c.box) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(HitTestUtils::hitTestRect(c.point, QRectF(0, 0, 100, 100), nullptr), c.rect)
        << c.point.x() << "," << c.point.y();
  }
}

TEST(HitTestUtils, PolygonAreaAndOutline) {
  const auto single = line(true, {{10, 10}});
  EXPECT_TRUE(HitTestUtils::hitTestPolygon({41.9, 10}, *single, nullptr));
  EXPECT_FALSE(HitTestUtils::hitTestPolygon({42, 10}, *single, nullptr));

  // A U of side 300: its middle is far from every side.
  const std::vector<Offset> u{{0, 0}, {0, 300}, {300, 300}, {300, 0}};
  EXPECT_FALSE(HitTestUtils::hitTestPolygon({150, 100}, *line(false, u), nullptr));
  EXPECT_TRUE(HitTestUtils::hitTestPolygon({150, 100}, *line(true, u), nullptr));
  EXPECT_TRUE(HitTestUtils::hitTestPolygon({150, 290}, *line(false, u), nullptr));
  // Zooming in narrows the band: 10 board units from the line hit at scale 1, not at scale 4.
  const auto zoomed = scaled(4);
  EXPECT_TRUE(HitTestUtils::hitTestPolygon({150, 310}, *line(false, u), nullptr));
  EXPECT_FALSE(HitTestUtils::hitTestPolygon({150, 310}, *line(false, u), &zoomed));
  EXPECT_FALSE(HitTestUtils::hitTestPolygon({1000, 1000}, *line(true, u), nullptr));
}

TEST(PolygonSimilarityCheck, Cases) {
  struct Case {
    const char* name;
    Polyline2d::Ptr a;
    Polyline2d::Ptr b;
    bool similar;
  };
  const Case cases[] = {
      {"squares 1 apart", square(0, 0, 100), square(1, 1, 100), true},
      {"squares 5 apart", square(0, 0, 100), square(5, 0, 100), false},
      {"small squares 1 apart", square(0, 0, 5), square(1, 0, 5), false},
      {"closed and open", square(0, 0, 100), square(0, 0, 100, false), false},
      {"one vertex near", line(true, {{0, 0}}), line(true, {{1.9, -1.9}}), true},
      {"one vertex 2 away", line(true, {{0, 0}}), line(true, {{2, 0}}), false},
      {"small inside large", square(0, 0, 100), square(40, 40, 2), false},
      {"empty and empty", line(true, {}), line(true, {}), true},
      {"empty and one", line(true, {}), line(true, {{0, 0}}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PolygonSimilarityCheck::isSimilar(*c.a, *c.b), c.similar) << c.name;
    EXPECT_EQ(PolygonSimilarityCheck::isSimilar(*c.b, *c.a), c.similar) << c.name << " (swapped)";
  }
}

}  // namespace
}  // namespace annotation_editor

#include "varnook/common/graph/line_component.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace varnook::common {
namespace {

std::vector<QPointF> points(const QPainterPath& path) {
  std::vector<QPointF> out;
  for (int i = 0; i < path.elementCount(); ++i) out.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
  return out;
}

TEST(LineComponent, SquaredPathsPullInBendAndEndInAChevron) {
  // Same row: one straight segment (the repeated bend point is no element of the path), chevron
  // 30 before the target's edge.
  const LineComponent straight({0, 10}, {200, 10}, {}, {}, std::nullopt, true, LinePathType::squared);
  EXPECT_EQ(points(straight.path()), (std::vector<QPointF>{{30, 10}, {100, 10}, {170, 10},
                                                           {155, 2.5}, {170, 10}, {155, 17.5}}));
  const LineComponent horizontal({0, 0}, {100, 60}, {}, {}, std::nullopt, true, LinePathType::squared);
  EXPECT_EQ(points(horizontal.path()), (std::vector<QPointF>{{30, 0}, {50, 0}, {50, 60}, {70, 60},
                                                             {55, 52.5}, {70, 60}, {55, 67.5}}));
  const LineComponent vertical({0, 0}, {80, 200}, {}, {}, std::nullopt, false, LinePathType::squared);
  EXPECT_EQ(points(vertical.path()), (std::vector<QPointF>{{0, 30}, {0, 100}, {80, 100}, {80, 170},
                                                           {65, 162.5}, {80, 170}, {65, 177.5}}));
}

TEST(LineComponent, CurveControlPointsAtTheFraction) {
  const LineComponent h({0, 0}, {100, 50}, {});
  EXPECT_EQ(points(h.path()), (std::vector<QPointF>{{0, 0}, {40, 0}, {60, 50}, {100, 50}}));
  const LineComponent v({0, 0}, {100, 50}, {}, {}, std::nullopt, false);
  EXPECT_EQ(points(v.path()), (std::vector<QPointF>{{0, 0}, {0, 20}, {100, 30}, {100, 50}}));
}

TEST(LineComponent, EqualityLabelRowAndRepaint) {
  const LineComponent plain({0, 0}, {10, 10}, {});
  EXPECT_EQ(plain.color(), 0xFFA422E1u);
  EXPECT_FALSE(plain.labelRowOrigin().has_value());

  const LineComponent labelled({0, 0}, {10, 20}, {"car", "bus"});
  EXPECT_EQ(labelled.labelRowOrigin(), QPointF(5, 10));
  EXPECT_EQ(labelled.labelText(), "car, bus");

  const LineComponent red({0, 0}, {10, 10}, {}, {std::nullopt, std::nullopt}, kWarningLineColor);
  EXPECT_TRUE(red.equals(plain)) << "colour does not take part in equality";
  EXPECT_TRUE(red.shouldRepaint(plain));
  const LineComponent relabelled({0, 0}, {10, 10}, {"x"});
  EXPECT_FALSE(relabelled.equals(plain));
  EXPECT_FALSE(relabelled.shouldRepaint(plain));
  const LineComponent squared({0, 0}, {10, 10}, {}, {}, std::nullopt, true, LinePathType::squared);
  EXPECT_FALSE(squared.shouldRepaint(plain));

  QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  red.paint(painter);
  painter.end();
  EXPECT_EQ(image.pixel(0, 0) & 0x00FFFFFF, kWarningLineColor & 0x00FFFFFF);
}

}  // namespace
}  // namespace varnook::common

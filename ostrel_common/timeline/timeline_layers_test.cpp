#include "ostrel_common/timeline/timeline_layers.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/async/fake_time.h"

namespace ostrel_common {
namespace {

struct Span {
  TimeNs start;
  std::optional<TimeNs> end;
};
using SpanLayer = TimelineIntervalLayer<Span>;

std::shared_ptr<SpanLayer> spans(std::vector<Span> items, bool open, double height = 22) {
  return std::make_shared<SpanLayer>(SpanLayer::Config{
      .id = "spans",
      .label = "Spans",
      .color = 0xFF3366FF,
      .height = height,
      .items = std::make_shared<const std::vector<Span>>(std::move(items)),
      .startOf = [](const Span& s) { return s.start; },
      .endOf = open ? std::function<TimeNs(const Span&)>() : [](const Span& s) { return *s.end; },
      .colorOf = [](const Span&) { return QRgb(0xFF00AA00); },
      .labelOf = [](const Span&) { return QString("x"); },
      .tooltipOf = [](const Span& s) { return QString::number(s.start); }});
}

std::vector<QRectF> rects(const std::vector<TimelineLayerHitRegion>& regions) {
  std::vector<QRectF> out;
  for (const auto& r : regions) out.push_back(r.rect);
  return out;
}

TEST(TimelineLayersTest, FlattenIsPreOrderWithDepths) {
  auto a = spans({}, true), b = spans({}, true), c = spans({}, true);
  auto group = std::make_shared<TimelineGroupLayer>("g", "G", 0xFF112233, 24, std::vector<TimelineLayer::Ptr>{a, b});
  const auto flat = flattenLayers({group, c});
  ASSERT_EQ(flat.size(), 4u);
  EXPECT_EQ(flat[0].layer, group);
  EXPECT_EQ(flat[1].depth, 1);
  EXPECT_EQ(flat[2].layer, b);
  EXPECT_EQ(flat[3].depth, 0);
}

TEST(TimelineLayersTest, OpenIntervalsEndWhereTheNextBeginsAndEdgesCut) {
  const TimelineGeometry g{0, 100, 0, 100, 0, 100};
  auto layer = spans({{10}, {30}, {20}}, true);
  EXPECT_EQ(rects(layer->hitRegions({100, 22}, g, nullptr)),
            (std::vector<QRectF>{{10, 3, 10, 16}, {20, 3, 10, 16}, {30, 3, 70, 16}}));
  EXPECT_TRUE(layer->hitRegions({100, 6}, g, nullptr).empty());

  // Visible 50..150: an interval ending before 50 is gone; one crossing the edge is cut.
  auto closed = spans({{0, 40}, {45, 60}, {140, 400}, {200, 300}}, false);
  const TimelineGeometry shifted{0, 400, 50, 150, 0, 100};
  EXPECT_EQ(rects(closed->hitRegions({100, 22}, shifted, nullptr)),
            (std::vector<QRectF>{{0, 3, 10, 16}, {90, 3, 10, 16}}));
}

TEST(TimelineLayersTest, NarrowBarsHaveNoRegionsAndTapsSeekToTheTrueStart) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  TimelineController controller(timers, clock);
  controller.setRange(0, 1000);
  const TimelineGeometry g{0, 1000, 100, 1100, 0, 1000};
  auto layer = spans({{0, 200}, {500, 500}, {600, 601}}, false);
  const auto regions = layer->hitRegions({1000, 22}, g, &controller);
  ASSERT_EQ(regions.size(), 1u) << "0.0 and 1.0 px wide bars offer nothing";
  regions[0].onTap();
  EXPECT_EQ(controller.state().currentTime, 0);
  EXPECT_EQ(regions[0].tooltip, "0");
}

TEST(TimelineLayersTest, RepaintsFollowListIdentityAndColours) {
  auto a = spans({{1}}, true);
  auto sameList = std::make_shared<SpanLayer>(a->config());
  auto equalContent = spans({{1}}, true);
  EXPECT_FALSE(sameList->shouldRepaint(*a));
  EXPECT_TRUE(equalContent->shouldRepaint(*a));
  TimelineGroupLayer g1("g", "G", 0xFF000001, 24, {}), g2("g", "G", 0xFF000002, 24, {}), g3("h", "H", 0xFF000001, 24, {});
  EXPECT_TRUE(g2.shouldRepaint(g1));
  EXPECT_FALSE(g3.shouldRepaint(g1));
  EXPECT_TRUE(g1.shouldRepaint(*a));
}

TEST(TimelineLayersTest, PaintingDrawsBarsOnlyWhereItemsAre) {
  QImage image(100, 22, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  spans({{10, 20}}, false)->paintBody(p, {100, 22}, {0, 100, 0, 100, 0, 100});
  p.end();
  EXPECT_NE(qAlpha(image.pixel(15, 11)), 0);
  EXPECT_EQ(qAlpha(image.pixel(50, 11)), 0);
}

}  // namespace
}  // namespace ostrel_common

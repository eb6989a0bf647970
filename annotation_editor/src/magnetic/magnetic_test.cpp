#include <gtest/gtest.h>

#include <cmath>

#include "annotation_editor/src/magnetic/edge_field.h"
#include "annotation_editor/src/magnetic/livewire_tracer.h"
#include "annotation_editor/src/magnetic/magnetic_lasso_session.h"
#include "ostrel_common/models/support/model_errors.h"

namespace annotation_editor {
namespace {

// An RGBA image whose pixels are white where `white` says so, else black.
template <typename F>
EdgeField fieldOf(int w, int h, F white) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (white(x, y)) std::fill_n(bytes.begin() + (static_cast<std::size_t>(y) * w + x) * 4, 3, std::uint8_t{255});
  return EdgeField::fromRgba(bytes, w, h);
}

LivewireConfig lassoConfig(int margin = 20) {
  LivewireConfig config;
  config.searchMargin = margin;
  config.maxSearchArea = 400000;
  config.simplifyTolerance = 1;
  config.borderProbeLength = 24;
  return config;
}

TEST(EdgeField, SobelMagnitudesAreNormalisedAndZeroOnTheBorder) {
  const auto field = fieldOf(10, 6, [](int x, int) { return x >= 5; });
  EXPECT_FLOAT_EQ(field.luminance()[field.index(7, 2)], 1.0f);
  EXPECT_FLOAT_EQ(field.magnitude()[field.index(4, 2)], 1.0f);
  EXPECT_FLOAT_EQ(field.magnitude()[field.index(5, 2)], 1.0f);
  EXPECT_FLOAT_EQ(field.magnitude()[field.index(2, 2)], 0.0f);
  EXPECT_FLOAT_EQ(field.magnitude()[field.index(4, 0)], 0.0f);
  EXPECT_FLOAT_EQ(field.directionX()[field.index(4, 2)], 1.0f);

  const auto thin = fieldOf(2, 9, [](int x, int) { return x == 1; });
  for (float m : thin.magnitude()) EXPECT_EQ(m, 0.0f);
  EXPECT_THROW(EdgeField::fromRgba(std::vector<std::uint8_t>(10), 2, 2), ostrel_common::ArgumentError);
  EXPECT_TRUE(EdgeField::fromRgba({}, 0, 5).magnitude().empty());
  EXPECT_THROW(EdgeField::fromImage(QImage()), ostrel_common::StateError);
}

TEST(EdgeField, TallImagesComputedInRowBandsMatchRowByRow) {
  // Tall enough to be split into bands: a diagonal edge crosses every band boundary.
  const auto field = fieldOf(700, 700, [](int x, int y) { return x > y; });
  for (int y = 1; y < 699; ++y) {
    ASSERT_FLOAT_EQ(field.magnitude()[field.index(y, y)], field.magnitude()[field.index(1, 1)]) << y;
    ASSERT_EQ(field.magnitude()[field.index((y + 350) % 700, y)], 0.0f) << y;  // far from the edge
  }
  for (int x = 0; x < 700; ++x) {
    EXPECT_EQ(field.magnitude()[field.index(x, 0)], 0.0f);
    EXPECT_EQ(field.magnitude()[field.index(x, 699)], 0.0f);
  }
}

TEST(LivewireConfig, ForImageClampsEachMember) {
  const auto config = LivewireConfig::forImage(4000, 3000, 1);
  EXPECT_EQ(config.searchMargin, 100);
  EXPECT_EQ(config.maxSearchArea, 2000000);
  EXPECT_DOUBLE_EQ(config.simplifyTolerance, 4);
  EXPECT_EQ(config.borderProbeLength, 60);
  EXPECT_DOUBLE_EQ(config.borderThreshold, 0.30);
  EXPECT_DOUBLE_EQ(config.edgeNoiseFloor, 0.15);
  EXPECT_EQ(LivewireConfig::edgeThresholds(0), std::make_pair(0.18, 0.0));
  EXPECT_EQ(LivewireConfig::edgeThresholds(2), std::make_pair(0.45, 0.25));
}

TEST(LivewireTracer, FallsBackToTheStraightSegment) {
  const auto field = fieldOf(50, 50, [](int x, int) { return x >= 25; });
  const LivewireTracer tracer(field, lassoConfig());
  const std::vector<QPointF> same{{10.2, 10.1}, {9.8, 9.9}};
  EXPECT_EQ(tracer.trace(same[0], MagneticMode::edge, same[1]), same);
  auto small = lassoConfig();
  small.maxSearchArea = 100;
  const std::vector<QPointF> far{{1, 1}, {45, 45}};
  EXPECT_EQ(LivewireTracer(field, small).trace(far[0], MagneticMode::edge, far[1]), far);
}

TEST(LivewireTracer, FollowsAStraightEdgeWithFewPoints) {
  // A vertical edge between columns 24 and 25; the ends lie three pixels off it.
  const auto field = fieldOf(60, 80, [](int x, int) { return x >= 25; });
  const LivewireTracer tracer(field, lassoConfig());
  const auto path = tracer.trace({21.3, 10}, MagneticMode::edge, {27.6, 70});
  EXPECT_EQ(path.front(), QPointF(21.3, 10));
  EXPECT_EQ(path.back(), QPointF(27.6, 70));
  EXPECT_LE(path.size(), 6u);
  // Away from the ends the path lies on the edge's two columns.
  for (const auto& p : path) {
    if (p.y() > 20 && p.y() < 60) {
      EXPECT_NEAR(p.x(), 24.5, 0.5) << p.y();
    }
  }
}

TEST(LivewireTracer, UniformImageKeepsNearTheStraightSegment) {
  const auto field = fieldOf(60, 60, [](int, int) { return false; });
  const auto path = LivewireTracer(field, lassoConfig()).trace({5, 5}, MagneticMode::edge, {50, 50});
  for (const auto& p : path) EXPECT_NEAR(p.x(), p.y(), 2.0);
}

TEST(LivewireTracer, EdgeModeKeepsTheStartsPolarity) {
  // A bright band from x 20 to 29: its left edge rises, its right edge falls. Starting on the
  // left edge, the path stays on it although the end is nearer the right edge.
  const auto field = fieldOf(60, 80, [](int x, int) { return x >= 20 && x < 30; });
  const auto path = LivewireTracer(field, lassoConfig(15)).trace({19.5, 5}, MagneticMode::edge, {27, 75});
  for (std::size_t i = 1; i + 2 < path.size(); ++i) EXPECT_LT(path[i].x(), 24.0) << i;
}

TEST(SimplifyPolyline, KeepsFarPointsAndMeasuresClosedRunsFromTheirPoint) {
  const std::vector<QPointF> two{{0, 0}, {5, 5}};
  EXPECT_EQ(simplifyPolyline(two, 1), two);
  EXPECT_EQ(simplifyPolyline({{0, 0}, {1, 0.5}, {2, 0}, {3, 3}, {4, 0}}, 1),
            (std::vector<QPointF>{{0, 0}, {2, 0}, {3, 3}, {4, 0}}));
  // First and last coincide: distances to that point decide.
  EXPECT_EQ(simplifyPolyline({{0, 0}, {0.5, 0}, {4, 0}, {0, 0}}, 1), (std::vector<QPointF>{{0, 0}, {4, 0}, {0, 0}}));
}

TEST(MagneticLassoSession, FreehandKeepsSpacedSamplesAndTheEnd) {
  MagneticLassoSession session({0, 0}, {nullptr, 10, 5, 2, 0.5, 6});
  session.addSample({1, 0});  // too close: ignored, also for the length
  session.addSample({3, 0});
  session.addSample({3, 3});
  EXPECT_EQ(session.close({0.5, 3}), (std::vector<QPointF>{{0, 0}, {3, 0}, {3, 3}, {0.5, 3}}));
  MagneticLassoSession shortDrag({0, 0}, {nullptr, 10, 5, 2, 0.5, 6});
  shortDrag.addSample({1, 0});
  shortDrag.addSample({2.5, 0});
  EXPECT_EQ(shortDrag.close({3, 0}), (std::vector<QPointF>{{0, 0}}));
}

TEST(MagneticLassoSession, SnapsCommittedPointsToStrongEdgesOnly) {
  const auto field = fieldOf(60, 60, [](int x, int) { return x >= 30; });
  const LivewireTracer tracer(field, lassoConfig());
  MagneticLassoSession snapping({27, 10}, {&tracer, 5, 5, 1, 1, 4});
  snapping.addSample({27, 16});  // committed and snapped to the edge at x 29
  EXPECT_NEAR(snapping.points().back().x(), 29, 0.01);
  MagneticLassoSession noSnap({27, 10}, {&tracer, 5, 5, 1, 1, 0.4});
  noSnap.addSample({27, 16});
  EXPECT_EQ(noSnap.points().back(), QPointF(27, 16));
  MagneticLassoSession farFromEdges({5, 10}, {&tracer, 5, 5, 1, 1, 4});
  farFromEdges.addSample({5, 16});
  EXPECT_EQ(farFromEdges.points().back(), QPointF(5, 16));
  // A commit within a pixel of the anchor traces nothing.
  MagneticLassoSession tiny({5, 10}, {&tracer, 0.5, 0.1, 0.1, 1, 0.4});
  tiny.addSample({5.6, 10});
  EXPECT_EQ(tiny.points().size(), 1u);
  const auto closed = snapping.close({27, 30});
  EXPECT_EQ(closed.front(), QPointF(27, 10));
  EXPECT_GE(closed.size(), 3u);
}

}  // namespace
}  // namespace annotation_editor

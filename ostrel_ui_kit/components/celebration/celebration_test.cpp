#include <QImage>
#include <QPainter>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/celebration/new_year_celebration_painter.h"
#include "ostrel_ui_kit/components/celebration/ui_kit_confetti.h"
#include "ostrel_ui_kit/components/celebration/ui_kit_seasonal_background.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;

namespace {

// A scripted random source: the given draws, then `rest`.
OsRandom scripted(std::deque<double> draws, double rest = 0.5) {
  auto queue = std::make_shared<std::deque<double>>(std::move(draws));
  return [queue, rest] {
    if (queue->empty()) return rest;
    const double v = queue->front();
    queue->pop_front();
    return v;
  };
}

using CelebrationTest = OsThemeTest<true>;

}  // namespace

TEST(Seasons, DateRule) {
  const struct {
    int month, day;
    HolidayType type;
  } cases[] = {{12, 14, HolidayType::none},      {12, 15, HolidayType::christmas}, {12, 30, HolidayType::christmas},
               {12, 31, HolidayType::newYear},   {1, 1, HolidayType::newYear},     {1, 3, HolidayType::newYear},
               {1, 4, HolidayType::winter},      {1, 10, HolidayType::winter},     {1, 11, HolidayType::none},
               {7, 1, HolidayType::none}};
  for (const auto& c : cases) {
    EXPECT_EQ(getHolidayType(QDate(2025, c.month, c.day)), c.type) << c.month << "-" << c.day;
  }
  EXPECT_FALSE(isHolidaySeason(QDate(2025, 1, 11)));
  EXPECT_TRUE(isHolidaySeason(QDate(2025, 1, 10)));
}

TEST(Seasons, FlakeRecycledAboveTheTopKeepsItsPhase) {
  SnowfallSimulation sim({1, 5, 18, 0.3, 1.2}, QSizeF(100, 100), scripted({0.5, 0.99, 0, 1.0 - 1e-9, 0.25}));
  auto& f = sim.flakes()[0];
  EXPECT_DOUBLE_EQ(f.x, 50);
  EXPECT_DOUBLE_EQ(f.y, 99);
  EXPECT_DOUBLE_EQ(f.size, 5);
  const double phase = f.phase;
  sim.step(QSizeF(100, 100));  // falls past the bottom
  EXPECT_DOUBLE_EQ(f.y, -18);  // just above the top edge
  EXPECT_DOUBLE_EQ(f.phase, phase + 0.01);
}

TEST(Seasons, FireworksLaunchEvery45StepsAndConfettiIsCapped) {
  NewYearSimulation sim(QSizeF(400, 300), scripted({}, 0.5));
  ASSERT_EQ(sim.sparkles().size(), 25u);
  for (int i = 0; i < 44; ++i) sim.step(QSizeF(400, 300));
  EXPECT_TRUE(sim.fireworks().empty());
  sim.step(QSizeF(400, 300));
  ASSERT_EQ(sim.fireworks().size(), 1u);
  EXPECT_DOUBLE_EQ(sim.fireworks()[0].y, 300 - 5.5);  // launched from the bottom, moved once
  for (const auto& s : sim.sparkles()) {
    EXPECT_GE(s.life, 20);
    EXPECT_LE(s.life, 100);
  }
  // Below the cap an explosion adds 8 pieces; at or above it, none.
  Firework f{.x = 10, .y = 10};
  for (int i = 0; i < 13; ++i) sim.explode(f);
  EXPECT_EQ(sim.confetti().size(), 104u);
  sim.explode(f);
  EXPECT_EQ(sim.confetti().size(), 104u);
  EXPECT_EQ(f.particles.size(), 14u * 45);  // 30 + trunc(0.5 * 30) per explosion
}

TEST(Seasons, PainterAlphaAndExplodedFireworks) {
  FireworkParticle p{.color = 0xFF123456, .life = 200, .maxLife = 100};
  EXPECT_EQ(NewYearCelebrationPainter::particleColor(p), 0xFF123456u);
  p.life = 0;
  EXPECT_EQ(qAlpha(NewYearCelebrationPainter::particleColor(p)), 0);
  p.life = 50;
  EXPECT_EQ(qAlpha(NewYearCelebrationPainter::particleColor(p)), 127);
  std::vector<Firework> fireworks{{.x = 5, .y = 5}, {.x = 5, .y = 5, .exploded = true, .particles = {p, p}}};
  std::vector<Confetti> confetti(3);
  std::vector<FireworkParticle> sparkles(2);
  NewYearCelebrationPainter painter(fireworks, confetti, sparkles);
  EXPECT_EQ(painter.shapeCount(), 2u + 3u + 6u + 2u);  // the exploded one: no head, no trail
  QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
  image.fill(0);
  QPainter qp(&image);
  painter.paint(qp);
  qp.end();
  EXPECT_NE(image.pixel(5, 5), 0u);  // the rising head
}

TEST_F(CelebrationTest, HolidayLayerBySeasonRunsOnlyWhileShown) {
  EXPECT_TRUE(UIKitHolidayBackground(QDate(2025, 7, 1)).layers().empty());
  EXPECT_EQ(UIKitHolidayBackground(QDate(2025, 7, 1)).size(), QSize(0, 0));
  UIKitHolidayBackground newYear(QDate(2025, 1, 1));
  ASSERT_EQ(newYear.layers().size(), 2u);
  newYear.resize(300, 200);
  newYear.show();
  auto* layer = static_cast<UIKitSeasonalLayer*>(newYear.layers()[0]);
  EXPECT_TRUE(layer->isRunning());
  EXPECT_TRUE(layer->isWarmingUp());  // extra per-frame steps in the first 20 s
  EXPECT_EQ(layer->geometry(), newYear.rect());
  newYear.hide();
  EXPECT_FALSE(layer->isRunning());
  EXPECT_FALSE(layer->isWarmingUp());
  OsMotion::instance().setReduced(true);
  newYear.show();
  EXPECT_FALSE(layer->isRunning());
  OsMotion::instance().setReduced(false);
  EXPECT_TRUE(layer->isRunning());
}

TEST_F(CelebrationTest, ConfettiStartsAfter300msAndTapsToggleIt) {
  UIKitConfetti off(new QWidget, false);
  off.resize(200, 200);
  off.show();
  UIKitConfetti on(new QWidget, true);
  on.resize(200, 200);
  on.show();
  EXPECT_FALSE(on.isPlaying());
  EXPECT_TRUE(QTest::qWaitFor([&] { return on.isPlaying(); }, 2000));
  QTest::mouseClick(on.child(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_FALSE(on.isPlaying());
  QTest::mouseClick(on.child(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_TRUE(on.isPlaying());
  // Disabled: the page is shown alone and taps are not taken.
  QTest::mouseClick(off.child(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_TRUE(off.emitter().particles().empty());
}

TEST(Confetti, EmissionFromTheOriginAndNoneOnSlowFrames) {
  ConfettiEmitter emitter(scripted({0.01}, 0.5));  // the first draw emits
  emitter.update(1.0 / 60, QPointF(100, 0), 500, true);
  ASSERT_EQ(emitter.particles().size(), 5u);
  ConfettiEmitter slow(scripted({0.01}, 0.5));
  slow.update(0.1, QPointF(100, 0), 500, true);
  EXPECT_TRUE(slow.particles().empty());
  ConfettiEmitter stopped(scripted({0.01}, 0.5));
  stopped.update(1.0 / 60, QPointF(100, 0), 500, false);
  EXPECT_TRUE(stopped.particles().empty());
}

#include "ostrel_ui_kit/components/joystick/ui_kit_joystick_controller.h"

#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;

TEST(Joystick, KnobStaysInsideTheDisc) {
  EXPECT_EQ(joystickKnobPosition(QPointF(50, 50), 50), QPointF(50, 50));  // centre
  EXPECT_EQ(joystickKnobPosition(QPointF(60, 50), 50), QPointF(60, 50));
  const QPointF far = joystickKnobPosition(QPointF(500, 50), 50);
  EXPECT_EQ(far, QPointF(100, 50));
  const QPointF d = joystickDirection(joystickKnobPosition(QPointF(400, 400), 50), 50);
  EXPECT_NEAR(std::hypot(d.x(), d.y()), 1.0, 1e-12);
}

TEST(Joystick, ReportsWhileHeldAndCountsTicksPerDirection) {
  std::vector<std::pair<QPointF, qint64>> reports;
  UIKitJoystickController stick(100, [&](QPointF d, qint64 t) { reports.emplace_back(d, t); }, 0x80FFFFFF, 0x80000000,
                                20);
  stick.show();
  QTest::mousePress(&stick, Qt::LeftButton, {}, QPoint(100, 50));
  ASSERT_EQ(reports.size(), 1u);  // at once, count 0
  EXPECT_EQ(reports[0].first, QPointF(1, 0));
  EXPECT_EQ(reports[0].second, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return reports.size() >= 3; }, 2000));
  EXPECT_EQ(reports[1].second, 1);
  EXPECT_EQ(reports[2].second, 2);
  // A new direction restarts the count without a new immediate report.
  const auto before = reports.size();
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 0), QPointF(50, 0), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&stick, &move);
  EXPECT_EQ(reports.size(), before);
  EXPECT_TRUE(QTest::qWaitFor([&] { return reports.size() > before; }, 2000));
  EXPECT_EQ(reports[before].first, QPointF(0, -1));
  EXPECT_EQ(reports[before].second, 1);
  QTest::mouseRelease(&stick, Qt::LeftButton, {}, QPoint(50, 0));
  EXPECT_EQ(stick.knobPosition(), QPointF(50, 50));
  EXPECT_FALSE(stick.isHeld());
  const auto after = reports.size();
  platform::testing::pumpEvents(80);
  EXPECT_EQ(reports.size(), after);
}

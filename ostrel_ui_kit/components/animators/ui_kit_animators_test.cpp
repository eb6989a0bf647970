#include "ostrel_ui_kit/components/animators/ui_kit_animators.h"

#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

class AnimatorTest : public OsThemeTest<false> {
 protected:
  void TearDown() override {
    OsMotion::instance().setReduced(false);
    OsThemeTest<false>::TearDown();
  }
};

QWidget* tile() {
  auto* w = new QWidget;
  w->resize(100, 60);
  return w;
}

}  // namespace

TEST_F(AnimatorTest, ZoomShrinksWhilePressedOnlyWithAnAction) {
  OsMotion::instance().setReduced(true);  // jumps straight to the ends
  int taps = 0;
  UIKitZoomAnimator zoom(tile(), [&] { ++taps; }, "Open");
  zoom.resize(100, 60);
  zoom.show();
  EXPECT_EQ(zoom.cursor().shape(), Qt::PointingHandCursor);
  ASSERT_NE(zoom.tooltip(), nullptr);
  QTest::mousePress(zoom.child(), Qt::LeftButton, {}, QPoint(50, 30));
  EXPECT_NEAR(zoom.scale(), 0.929, 1e-9);
  QTest::mouseRelease(zoom.child(), Qt::LeftButton, {}, QPoint(50, 30));
  EXPECT_EQ(zoom.scale(), 1.0);
  EXPECT_EQ(taps, 1);

  // A press that slides off the tile is cancelled: restored, no tap.
  QTest::mousePress(zoom.child(), Qt::LeftButton, {}, QPoint(50, 30));
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 30), QPointF(300, 30), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(zoom.child(), &move);
  EXPECT_EQ(zoom.scale(), 1.0);
  QTest::mouseRelease(zoom.child(), Qt::LeftButton, {}, QPoint(300, 30));
  EXPECT_EQ(taps, 1);

  UIKitZoomAnimator still(tile(), nullptr);
  still.resize(100, 60);
  still.show();
  QTest::mousePress(still.child(), Qt::LeftButton, {}, QPoint(50, 30));
  EXPECT_EQ(still.scale(), 1.0);
  EXPECT_NE(still.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(still.tooltip(), nullptr);
}

TEST_F(AnimatorTest, ZoomPressRunsToItsDepthOverTime) {
  UIKitZoomAnimator zoom(tile(), [] {});
  zoom.resize(100, 60);
  zoom.show();
  QTest::mousePress(zoom.child(), Qt::LeftButton, {}, QPoint(50, 30));
  EXPECT_LT(zoom.controllerValue(), UIKitZoomAnimator::kPressedDepth);
  EXPECT_TRUE(QTest::qWaitFor([&] { return zoom.controllerValue() == UIKitZoomAnimator::kPressedDepth; }, 2000));
  zoom.hide();  // hiding drops the press
  EXPECT_EQ(zoom.scale(), 1.0);
}

TEST_F(AnimatorTest, FadeTimingsAndOneTimeEntrance) {
  EXPECT_EQ(uiKitFadeTimings(false).fadeMs, 600);
  EXPECT_EQ(uiKitFadeTimings(false).slideMs, 700);
  EXPECT_EQ(uiKitFadeTimings(true).fadeMs, 300);
  EXPECT_EQ(uiKitFadeTimings(true).slideMs, 350);

  UIKitWebFadeAnimator below(tile(), 0, true);
  EXPECT_DOUBLE_EQ(below.slideFraction(), 0.2);
  UIKitWebFadeAnimator above(tile(), 650, true, true);
  EXPECT_DOUBLE_EQ(above.slideFraction(), -0.2);
  above.resize(100, 60);
  above.show();
  pumpEvents(50);
  EXPECT_FALSE(above.hasStarted());  // still waiting out its delay
  EXPECT_EQ(above.opacity(), 0.0);

  below.resize(100, 60);
  below.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return below.opacity() == 1.0 && below.slideFraction() == 0.0; }, 3000));
  EXPECT_EQ(below.child()->geometry().top(), 0);
  EXPECT_EQ(below.child()->graphicsEffect(), nullptr);

  // Hidden before it played out: shown complete, nothing left running.
  above.hide();
  EXPECT_EQ(above.opacity(), 1.0);
  EXPECT_EQ(above.slideFraction(), 0.0);
}

#include "ostrel_ui_kit/components/slider/ui_kit_sliders.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using namespace std::chrono_literals;
using platform::testing::pumpEvents;

namespace {

class SliderTest : public OsThemeTest<false> {
 protected:
  void SetUp() override {
    OsThemeTest::SetUp();
    OsMotion::instance().setReduced(true);  // the enlarged look without waiting for it
  }
  void TearDown() override {
    OsMotion::instance().setReduced(false);
    OsThemeTest::TearDown();
  }
};

void sendEnter(QWidget* w, QPointF at) {
  QEnterEvent e(at, w->mapTo(w->window(), at), w->mapToGlobal(at));
  QApplication::sendEvent(w, &e);
}
void sendLeave(QWidget* w) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(w, &e);
}

}  // namespace

TEST_F(SliderTest, FractionFromPointerX) {
  struct Case {
    double x, width, fraction;
  } cases[] = {{10, 32, 0}, {40, 20, 0}, {5, 232, 0}, {300, 232, 1}, {116, 232, 0.5}, {16, 232, 0}, {66, 232, 0.25}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(UIKitVideoTimelineSlider::progressFromLocalX(c.x, c.width), c.fraction) << c.x << " " << c.width;
  }
}

TEST_F(SliderTest, DurationTexts) {
  EXPECT_EQ(UIKitVideoTimelineSlider::formatDuration(59900ms), "0:59");
  EXPECT_EQ(UIKitVideoTimelineSlider::formatDuration(7s), "0:07");
  EXPECT_EQ(UIKitVideoTimelineSlider::formatDuration(750s), "12:30");
  EXPECT_EQ(UIKitVideoTimelineSlider::formatDuration(3600s), "1:00:00");
  EXPECT_EQ(UIKitVideoTimelineSlider::formatDuration(61min + 5s), "1:01:05");
  EXPECT_EQ(UIKitVideoTimelineSlider::formatDuration(1h + 2min + 3s), "1:02:03");
}

TEST_F(SliderTest, HoverEnlargesAndShowsTheTimeUnderThePointer) {
  QWidget window;
  window.resize(300, 120);
  auto* slider = new UIKitVideoTimelineSlider({.progress = 1.7, .totalDuration = 100s}, &window);
  slider->setGeometry(0, 80, 232, 32);
  window.show();
  pumpEvents(0);
  EXPECT_DOUBLE_EQ(slider->shownProgress(), 1.0);
  EXPECT_DOUBLE_EQ(slider->trackHeight(), 4);
  EXPECT_DOUBLE_EQ(slider->thumbRadius(), 6);
  EXPECT_EQ(qAlpha(slider->overlayColor()), 0);
  sendEnter(slider, QPointF(66, 16));
  QTest::mouseMove(slider, QPoint(66, 16));
  EXPECT_TRUE(slider->isHovering());
  ASSERT_TRUE(slider->hoverFraction());
  EXPECT_DOUBLE_EQ(*slider->hoverFraction(), 0.25);
  EXPECT_DOUBLE_EQ(slider->trackHeight(), 6);
  EXPECT_DOUBLE_EQ(slider->thumbRadius(), 8);
  EXPECT_EQ(qAlpha(slider->overlayColor()), 51);
  ASSERT_NE(slider->timeBubble(), nullptr);
  EXPECT_EQ(static_cast<QLabel*>(slider->timeBubble())->text(), "0:25");
  // Centred over the pointer, its bottom 28 px above the slider's bottom edge.
  const QRect b = slider->timeBubble()->geometry();
  EXPECT_NEAR(b.center().x(), 66, 1);
  EXPECT_EQ(b.bottom() + 1, 80 + 32 - 28);
  sendLeave(slider);
  EXPECT_FALSE(slider->hoverFraction());
  EXPECT_EQ(slider->timeBubble(), nullptr);
  EXPECT_DOUBLE_EQ(slider->trackHeight(), 4);

  UIKitVideoTimelineSlider noDuration({.progress = -3});
  noDuration.resize(232, 32);
  noDuration.show();
  sendEnter(&noDuration, QPointF(50, 16));
  QTest::mouseMove(&noDuration, QPoint(50, 16));
  EXPECT_DOUBLE_EQ(noDuration.trackHeight(), 6);
  EXPECT_EQ(noDuration.timeBubble(), nullptr);
  EXPECT_DOUBLE_EQ(noDuration.shownProgress(), 0.0);
}

TEST_F(SliderTest, DragReportsAndKeepsTheLookUntilItEnds) {
  std::vector<std::string> calls;
  QWidget window;
  window.resize(300, 100);
  auto* slider = new UIKitVideoTimelineSlider(
      {.progress = 0,
       .onChangeStart = [&] { calls.push_back("start"); },
       .onChanged = [&](double v) { calls.push_back("changed " + std::to_string(v)); },
       .onChangeEnd = [&](double v) { calls.push_back("end " + std::to_string(v)); }},
      &window);
  slider->setGeometry(0, 50, 232, 32);
  window.show();
  pumpEvents(0);
  sendEnter(slider, QPointF(16, 16));
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(16, 16));
  EXPECT_TRUE(slider->isDragging());
  EXPECT_DOUBLE_EQ(slider->thumbRadius(), 10);
  sendLeave(slider);  // leaving while dragging keeps the enlarged look
  EXPECT_DOUBLE_EQ(slider->trackHeight(), 6);
  QMouseEvent move(QEvent::MouseMove, QPointF(116, 16), slider->mapToGlobal(QPointF(116, 16)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(slider, &move);
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(116, 16));
  EXPECT_FALSE(slider->isDragging());
  // Released over the slider: still hovered, still enlarged.
  EXPECT_DOUBLE_EQ(slider->trackHeight(), 6);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "changed 0.000000", "changed 0.500000", "end 0.500000"}));
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(20, 16));
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(500, 16));  // released outside
  EXPECT_FALSE(slider->isHovering());
  EXPECT_DOUBLE_EQ(slider->trackHeight(), 4);
}

TEST_F(SliderTest, RangeSliderStepsWithinItsBounds) {
  std::vector<double> reported;
  ButtonedRangeSlider slider(295, [&](double v) { reported.push_back(v); }, 50, 300, 10);
  EXPECT_EQ(slider.divisions(), 25);
  slider.increase();
  slider.setValue(300);
  slider.increase();
  slider.setValue(55);
  slider.decrease();
  EXPECT_EQ(reported, (std::vector<double>{300, 300, 50}));
  EXPECT_DOUBLE_EQ(slider.value(), 55);  // the owner passes new values back; the slider keeps none
  slider.setValue(100);
  EXPECT_EQ(slider.slider()->value(), 5);
  reported.clear();
  slider.slider()->setValue(10);
  EXPECT_EQ(reported, std::vector<double>{150});

  // A zero step or an empty range leaves a slider with nowhere to go, never a division by zero.
  ButtonedRangeSlider flat(10, [&](double v) { reported.push_back(v); }, 10, 10, 0);
  EXPECT_EQ(flat.divisions(), 0);
  reported.clear();
  flat.increase();
  flat.decrease();
  flat.slider()->setValue(1);
  EXPECT_EQ(reported, (std::vector<double>{10, 10}));
}

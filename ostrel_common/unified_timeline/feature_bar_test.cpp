#include "ostrel_common/unified_timeline/feature_bar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "platform/async/fake_time.h"

namespace ostrel_common {
namespace {

TEST(TimelineFeatureBarTest, SwitchesFollowTheFrameSelection) {
  TimelineFeatureBar none({.config = {false, false, false}});
  EXPECT_EQ(none.size(), QSize(0, 0));

  TimelineFeatureBar no3d({.has3dData = false});
  EXPECT_EQ(no3d.cameraToggle(), nullptr);
  EXPECT_NE(no3d.strategySelector(), nullptr);

  int toggles = 0;
  TimelineFeatureBar unselected({.isCameraLockedToFrame = true, .hasSelectedFrame = false,
                                 .onToggleCameraLock = [&] { ++toggles; }});
  EXPECT_TRUE(unselected.cameraToggle()->isInert());
  EXPECT_FALSE(unselected.cameraToggle()->isActive());
  EXPECT_EQ(unselected.cameraToggle()->toolTip(), "Unlock camera from frame");

  TimelineFeatureBar map({.hasHiddenFrames = true, .isMapMode = true});
  EXPECT_TRUE(map.viewModeToggle()->isActive());
  EXPECT_EQ(map.viewModeToggle()->toolTip(), "Single frame");
  TimelineFeatureBar hidden({.hasHiddenFrames = true});
  EXPECT_FALSE(hidden.viewModeToggle()->isActive());
  EXPECT_EQ(hidden.viewModeToggle()->toolTip(), "All frames");
  TimelineFeatureBar all({});
  EXPECT_EQ(all.viewModeToggle()->toolTip(), "Map view");

  std::vector<FrameNavigationStrategyType> chosen;
  TimelineFeatureBar strategies({.navigationStrategy = FrameNavigationStrategyType::relative,
                                 .onNavigationStrategyChanged = [&](FrameNavigationStrategyType t) { chosen.push_back(t); }});
  auto* selector = strategies.strategySelector();
  EXPECT_EQ(selector->currentText(), "Nav: rel.");
  EXPECT_EQ(selector->itemData(2, Qt::ToolTipRole).toString(), "When switching frames: keep showing visible frames");
  EXPECT_EQ(selector->focusPolicy(), Qt::NoFocus);
  selector->setCurrentIndex(2);
  Q_EMIT selector->activated(2);
  EXPECT_EQ(chosen, std::vector{FrameNavigationStrategyType::absolute});

  TimelineFeatureBar deaf({.navigationStrategy = FrameNavigationStrategyType::reset});
  deaf.strategySelector()->setCurrentIndex(1);
  Q_EMIT deaf.strategySelector()->activated(1);
  EXPECT_EQ(deaf.strategySelector()->currentIndex(), 0) << "nobody takes the choice";
}

TEST(TimelineFeatureBarTest, CompactLoopAndSpeed) {
  std::vector<double> speeds;
  TimelineFeatureBarCompact bar(true, {}, 2.0, [&](double s) { speeds.push_back(s); });
  EXPECT_TRUE(bar.loopToggle()->isInert());
  EXPECT_EQ(bar.loopToggle()->toolTip(), "Loop: On");
  EXPECT_EQ(bar.speedSelector()->currentText(), "2.0x");
  EXPECT_EQ(bar.speedSelector()->itemText(0), "0.25x");
  Q_EMIT bar.speedSelector()->activated(4);
  EXPECT_EQ(speeds, std::vector<double>{4.0});
}

TEST(TimelineIndicatorsTest, TicksAndThePositionLine) {
  const auto ticks = TimelinePositionIndicatorView::ticks(100);
  ASSERT_EQ(ticks.size(), 11u);
  EXPECT_EQ(ticks[2], std::make_pair(20.0, true));
  EXPECT_EQ(ticks[3], std::make_pair(30.0, false));
  EXPECT_DOUBLE_EQ(TimelinePositionIndicatorView::ticks(105)[1].first, 10.5);

  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  PlaybackController controller(false, timers, clock);
  TimelinePositionIndicatorView view(&controller);
  view.resize(200, 50);
  EXPECT_FALSE(view.lineX());
  DummyMediaSource source(std::chrono::milliseconds(400), 10);
  controller.addMediaSource(&source);
  EXPECT_EQ(view.lineX(), 0.0);
  controller.setFrame(9);
  EXPECT_EQ(view.lineX(), 180.0);

  QWidget context;
  FrameIndicatorView selected(true, true, {}, 20, 60);
  EXPECT_EQ(selected.tileColor(), ostrel_ui_kit::UIKitColor::getPrimary1(&selected));
  FrameIndicatorView plain(false, false, {}, 20, 60);
  EXPECT_EQ(plain.tileColor(), ostrel_ui_kit::UIKitColor::getBorder1(&plain));
}

}  // namespace
}  // namespace ostrel_common

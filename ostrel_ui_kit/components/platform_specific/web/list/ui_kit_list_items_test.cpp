#include "ostrel_ui_kit/components/platform_specific/web/list/ui_kit_list_items.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/slider/ui_kit_web_slider.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

using namespace ostrel_ui_kit;

namespace {

using ListItemsTest = OsThemeTest<false>;

TEST_F(ListItemsTest, LongTitlesShrinkBeforeTheyAreCut) {
  OsAutoShrinkText shortText("Sync", UIKitTheme::osBodyRegular(), 0xFF000000);
  EXPECT_DOUBLE_EQ(shortText.fittedSize(400), 16);
  OsAutoShrinkText longText(QString("Synchronise the data source every night ").repeated(3), UIKitTheme::osBodyRegular(),
                            0xFF000000);
  const double fitted = longText.fittedSize(300);
  EXPECT_LT(fitted, 16);
  EXPECT_GE(fitted, 12);
  EXPECT_DOUBLE_EQ(longText.fittedSize(20), 12);  // never below 12; the rest is cut
}

TEST_F(ListItemsTest, RowsKeepTheirInsetsAndGaps) {
  UIKitListItem empty(std::nullopt, std::nullopt);
  EXPECT_EQ(empty.sizeHint().height(), 24);
  UIKitListItemWithChild noSubtitle({.title = "Sync"});
  UIKitListItem titleOnly(QString("Sync"), std::nullopt);
  // With a control the 6-pixel gap stays even without a subtitle, as it does for a plain row.
  EXPECT_GE(noSubtitle.sizeHint().height(), titleOnly.sizeHint().height());
  ASSERT_NE(noSubtitle.switchControl(), nullptr);
  EXPECT_FALSE(noSubtitle.switchControl()->isInteractive());
  EXPECT_EQ(noSubtitle.switchControl()->focusPolicy(), Qt::NoFocus);
  UIKitListItemWithChild custom({.title = "Interval", .trailing = new QLabel("1 h")});
  EXPECT_EQ(custom.switchControl(), nullptr);
}

TEST_F(ListItemsTest, SwitchReportsTheFlippedValue) {
  std::vector<bool> changes;
  OsSwitch on(true, [&](bool v) { changes.push_back(v); }, 0.8);
  EXPECT_EQ(on.size(), QSize(41, 25));
  QTest::mouseClick(&on, Qt::LeftButton);
  QTest::keyClick(&on, Qt::Key_Space);
  EXPECT_EQ(changes, (std::vector<bool>{false, false}));  // the owner sets the value
}

TEST(WebSliderTest, RangeFollowsTheScreenWidth) {
  EXPECT_EQ(uiKitWebSliderRange(1000, 125, 300, true, 900), (UIKitWebSliderRange{125, 900, 900}));
  EXPECT_EQ(uiKitWebSliderRange(50, 125, 300, false, 900), (UIKitWebSliderRange{125, 300, 125}));
  EXPECT_EQ(uiKitWebSliderRange(10, 125, 100, false, 900), (UIKitWebSliderRange{125, 125, 125}));
}

TEST_F(ListItemsTest, SliderMapsStepsToValues) {
  std::vector<double> values;
  UIKitWebSlider slider({.value = 200, .min = 100, .max = 300, .onChanged = [&](double v) { values.push_back(v); }});
  EXPECT_EQ(slider.width(), 150);
  EXPECT_EQ(slider.slider()->value(), 500);
  slider.slider()->setValue(750);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_DOUBLE_EQ(values[0], 250);
  UIKitWebSlider empty({.value = 5, .min = 10, .max = 0, .onChanged = [](double) {}});
  EXPECT_FALSE(empty.slider()->isEnabled());
}

}  // namespace

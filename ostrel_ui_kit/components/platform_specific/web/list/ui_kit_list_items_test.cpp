#include "ostrel_ui_kit/components/platform_specific/web/list/ui_kit_list_items.h"

#include <numeric>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/slider/ui_kit_web_slider.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "platform/testing/qt_test_env.h"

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

TEST_F(ListItemsTest, ListViewBuildsItsChildrenAsTheViewportReachesThem) {
  std::vector<int> built;
  const auto row = [&](int i) {
    built.push_back(i);
    auto* w = new QWidget;
    w->setFixedHeight(40);
    return w;
  };
  // A page of a 100-high header and a list of 1000 rows in a viewport 400 high.
  QScrollArea area;
  area.setFrameShape(QFrame::NoFrame);
  area.setWidgetResizable(true);
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* header = new QWidget;
  header->setFixedHeight(100);
  v->addWidget(header);
  auto* list = new UIKitWebListView(1000, row);
  v->addWidget(list);
  area.setWidget(page);
  area.resize(300, 400);
  EXPECT_EQ(list->builtCount(), 0);
  area.show();
  // Building runs from a timer: wait for it (longer under load), then let it settle.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return list->builtCount() >= 14; }));
  platform::testing::pumpEvents(50);
  // Rows up to 400 + 250 below the viewport's top: 550 pixels of list, 14 rows of 40.
  EXPECT_EQ(list->builtCount(), 14);
  std::vector<int> first(14);
  std::iota(first.begin(), first.end(), 0);
  EXPECT_EQ(built, first);

  area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
  ASSERT_TRUE(platform::testing::waitUntil([&] { return list->builtCount() > 14; }));
  platform::testing::pumpEvents(50);
  EXPECT_LT(list->builtCount(), 40);
  EXPECT_EQ(int(built.size()), list->builtCount());  // each index built once, in order
  EXPECT_EQ(built.back(), list->builtCount() - 1);

  // Outside a scrolling page every child is built on showing.
  int plain = 0;
  UIKitWebListView all(5, [&](int) { ++plain; return new QWidget; });
  all.show();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return plain == 5; }));
  EXPECT_EQ(all.layout()->count(), 5);
}

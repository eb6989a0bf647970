#include "ostrel_ui_kit/components/platform_specific/web/percents/ui_kit_web_categories_percents_line.h"

#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"

using namespace ostrel_ui_kit;

namespace {

using Item = UIKitWebCategoriesPercentsLineItem;

TEST(PercentsLineTest, SegmentsLeaveGapsAfterAllButTheLastItem) {
  struct Case {
    const char* name;
    std::vector<double> fractions;
    std::vector<UIKitPercentsSegment> segments;
  };
  const Case cases[] = {
      {"zero in the middle", {0.5, 0, 0.5}, {{0, 0, 147}, {2, 150, 147}}},
      {"all zero", {0, 0}, {}},
      {"zero last keeps the gap", {0.5, 0.5, 0}, {{0, 0, 147}, {1, 150, 147}}},
      {"one item", {1}, {{0, 0, 297}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Item> items;
    for (double f : c.fractions) items.push_back({"x", 0xFF000000, f});
    EXPECT_EQ(uiKitPercentsSegments(300, items), c.segments);
  }
}

TEST(PercentsLineTest, ValueAndTooltipTexts) {
  EXPECT_EQ(uiKitPercentsValueText({"a", 0, 0.1, 1234}), "1,234");
  EXPECT_EQ(uiKitPercentsValueText({"a", 0, 0.256}), "26%");
  EXPECT_EQ(uiKitPercentsValueText({"a", 0, 0.125}), "13%");  // halves away from zero
  EXPECT_EQ(uiKitPercentsTooltip({"Open", 0, 0.256}), "Open: 26%");
  EXPECT_EQ(uiKitPercentsTooltip({"Open", 0, 0.5, 7}), "Open: 7");
}

using PercentsLineViewTest = OsThemeTest<false>;

TEST_F(PercentsLineViewTest, LegendSplitsIntoTwoColumns) {
  std::vector<Item> five;
  for (int i = 0; i < 5; ++i) five.push_back({QString("c%1").arg(i), 0xFF336699, 0.2});
  UIKitWebCategoriesPercentsLine line({.width = 300, .height = 10, .items = five, .showLegend = true});
  ASSERT_NE(line.legendColumn(0), nullptr);
  ASSERT_NE(line.legendColumn(1), nullptr);
  EXPECT_EQ(line.legendColumn(0)->findChildren<QWidget*>("os-percents-legend-entry").size(), 3);
  EXPECT_EQ(line.legendColumn(1)->findChildren<QWidget*>("os-percents-legend-entry").size(), 2);
  EXPECT_EQ(line.bar()->size(), QSize(300, 10));
  EXPECT_EQ(line.bar()->findChildren<QWidget*>("os-percents-segment").size(), 5);
  UIKitWebCategoriesPercentsLine one({.items = {{"only", 0xFF000000, 1}}, .showLegend = true});
  EXPECT_EQ(one.legendColumn(1), nullptr);
}

}  // namespace

#include "ostrel_ui_kit/components/indicators/ui_kit_indicators.h"

#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

using namespace ostrel_ui_kit;

namespace {
using IndicatorTest = OsThemeTest<true>;
using Values = std::vector<std::pair<QString, std::optional<qint64>>>;
const std::map<QString, QRgb> kColors{{"a", 0xFF000001}, {"b", 0xFF000002}, {"c", 0xFF000003}};
}  // namespace

TEST(MultiValuesBarRules, SegmentsInOrderWithShares) {
  EXPECT_EQ(multiValuesBarSegments(Values{{"a", 0}, {"b", 3}, {"c", 1}}, kColors),
            (std::vector<OsBarSegment>{{750, 0xFF000002}, {250, 0xFF000003}}));
  EXPECT_TRUE(multiValuesBarSegments(Values{{"a", 0}, {"b", std::nullopt}}, kColors).empty());
  EXPECT_TRUE(multiValuesBarSegments(Values{}, kColors).empty());
  const auto tiny = multiValuesBarSegments(Values{{"a", 1}, {"b", 3000}}, kColors);
  ASSERT_EQ(tiny.size(), 2u);
  EXPECT_EQ(tiny[0].flex, 0);
  // A zero share takes no width but still brings its gap.
  const auto layout = multiValuesBarLayout(tiny, 105, 5);
  EXPECT_EQ(layout[0], (std::pair<double, double>{0, 0}));
  EXPECT_EQ(layout[1], (std::pair<double, double>{5, 100}));
  MultiValuesBar<QString> bar(Values{{"b", 3}, {"c", 1}}, kColors, 8, 5);
  EXPECT_EQ(bar.height(), 8);
  EXPECT_EQ(bar.segments().size(), 2u);
}

TEST_F(IndicatorTest, StepItemStates) {
  UIKitStepNavigationItem both(2, "Station", "Frame", true, true);
  EXPECT_EQ(both.content(), UIKitStepNavigationItem::Content::number);  // current wins over done
  EXPECT_EQ(both.contentColor(), 0xFFFFFFFFu);
  EXPECT_EQ(both.circleColor(), OstrelTokenTheme::of(&both).brand);
  UIKitStepNavigationItem done(2, "Station", "Frame", false, true);
  EXPECT_EQ(done.content(), UIKitStepNavigationItem::Content::check);
  UIKitStepNavigationItem idle(3, "Station", "Frame", false, false);
  EXPECT_EQ(idle.rowOpacity(), 0.5);
  EXPECT_EQ(idle.circleColor(), UIKitColor::darken(UIKitColor::getWebCanvasColor(&idle), 10));
  EXPECT_EQ(idle.contentColor(), UIKitColor::getTextColor(&idle));
  EXPECT_EQ(idle.height(), 44);
}

TEST_F(IndicatorTest, CompleteStatusMark) {
  UIKitStatusIndicator mark(UIKitStatus::complete, 40, true, false);
  EXPECT_EQ(mark.size(), QSize(60, 60));
  EXPECT_EQ(mark.focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(mark.cursor().shape(), Qt::PointingHandCursor);
  ASSERT_NE(mark.tooltip(), nullptr);
  const auto look = UIKitStatusIndicator::lookFor(UIKitStatus::complete);
  EXPECT_EQ(look.fill, 0xFF50CC3Du);
  EXPECT_EQ(look.icon.codePoint, 61452u);
  EXPECT_EQ(look.tooltip, "complete");
}

#include "ostrel_ui_kit/components/platform_specific/web/status_indicator/ui_kit_web_status_indicator.h"

#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"

using namespace ostrel_ui_kit;

namespace {

using StatusIndicatorTest = OsThemeTest<true>;

TEST_F(StatusIndicatorTest, FormsFollowTheStatus) {
  struct Case {
    UIKitStatus status;
    const char* text;
    QRgb color;
    bool ring;
  };
  const Case cases[] = {
      {UIKitStatus::active, "live", 0xFFA422E1, true},
      {UIKitStatus::pendingApproval, "pending-approval", 0xFFF7B100, true},
      {UIKitStatus::customerReview, "customer-review", 0xFFF7B100, true},
      {UIKitStatus::pending, "pending", 0xFF6FC1E0, true},
      {UIKitStatus::error, "Error", 0xFFD93636, false},
      {UIKitStatus::canceled, "canceled", 0xFFD93636, false},
      {UIKitStatus::complete, "complete", 0xFF50CC3D, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    UIKitWebStatusIndicator dot({.status = c.status, .size = 16});
    EXPECT_EQ(dot.showsRing(), c.ring);
    EXPECT_EQ(dot.tooltipText(), c.text);
    EXPECT_EQ(dot.size(), QSize(24, 24));
    UIKitWebStatusIndicator chip({.status = c.status, .chip = true});
    ASSERT_NE(chip.chip(), nullptr);
    EXPECT_FALSE(chip.showsRing());
    EXPECT_EQ(chip.chip()->config().label, c.text);
    EXPECT_EQ(chip.chip()->fillColor(), c.color);
    EXPECT_EQ(chip.chip()->config().icon->codePoint, uiKitStatusLook(c.status)->glyph);
  }
  // Same colour, different glyphs; same glyph and colour, different texts.
  EXPECT_NE(uiKitStatusLook(UIKitStatus::error)->glyph, uiKitStatusLook(UIKitStatus::canceled)->glyph);
  EXPECT_EQ(uiKitStatusLook(UIKitStatus::pendingApproval)->glyph, uiKitStatusLook(UIKitStatus::customerReview)->glyph);
}

TEST_F(StatusIndicatorTest, NoneTakesNoSpace) {
  for (bool chip : {false, true}) {
    UIKitWebStatusIndicator none({.status = UIKitStatus::none, .chip = chip});
    EXPECT_EQ(none.sizeHint(), QSize(0, 0));
    EXPECT_EQ(none.maximumSize(), QSize(0, 0));
    EXPECT_EQ(none.chip(), nullptr);
    EXPECT_EQ(none.focusPolicy(), Qt::NoFocus);
  }
}

}  // namespace

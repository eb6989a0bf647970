#include "ostrel_ui_kit/components/common/os_icon_view.h"

#include <gtest/gtest.h>
#include <memory>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

using namespace ostrel_ui_kit;

namespace {
using SectionTileIconTest = OsThemeTest<true>;
}  // namespace

TEST_F(SectionTileIconTest, SolidInTheIconColourWhenActiveLightOtherwise) {
  const UIKitIcon light = UIKitIconFromString::get(QString("lightGear"));
  const UIKitIcon solid = UIKitIconFromString::get(QString("solidGear"));
  const auto config = UIKitSectionTileIconConfig::fromIconData(light, solid);
  std::unique_ptr<OsIconView> active(config.builder(nullptr, true, 0xFF123456));
  ASSERT_NE(OstrelTokenTheme::instance().currentTheme(), nullptr);
  EXPECT_EQ(active->icon(), solid);
  EXPECT_EQ(active->color(), OstrelTokenTheme::instance().currentTheme()->icon);
  EXPECT_EQ(active->sizeHint(), QSize(16, 16));
  std::unique_ptr<OsIconView> idle(config.builder(nullptr, false, 0xFF123456));
  EXPECT_EQ(idle->icon(), light);
  EXPECT_EQ(idle->color(), 0xFF123456u);
}

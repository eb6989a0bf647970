#include "ostrel_ui_kit/components/mobile_header/ui_kit_mobile_header.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/blur/ui_kit_blur.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;

namespace {
using MobileHeaderTest = OsThemeTest<true>;
}  // namespace

TEST_F(MobileHeaderTest, TitleReplacesFlexibleSpaceAndShrinks) {
  QPointer<QWidget> space = new QLabel("space");
  UIKitMobileHeader titled({.title = "Task History", .flexibleSpace = space});
  titled.resize(400, 56);
  EXPECT_EQ(titled.shownTitle(), "TASK HISTORY");
  EXPECT_EQ(titled.flexibleSpace(), nullptr);
  platform::testing::pumpEvents(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(space.isNull());
  EXPECT_EQ(titled.titleFontSize(), UIKitTheme::osButton().fontSize);
  EXPECT_EQ(titled.height(), 56);

  UIKitMobileHeader longTitle({.title = "A very long header title that cannot possibly fit the bar"});
  longTitle.resize(200, 56);
  EXPECT_EQ(longTitle.titleFontSize(), 12);  // shrunk to the floor, then cut

  auto* kept = new QLabel("space");
  UIKitMobileHeader untitled({.flexibleSpace = kept});
  EXPECT_EQ(untitled.flexibleSpace(), kept);
  EXPECT_EQ(untitled.shownTitle(), "");
}

TEST_F(MobileHeaderTest, OverlayFollowsTheMode) {
  EXPECT_EQ(uiKitMobileHeaderOverlay(std::nullopt, true), OsSystemOverlayStyle::light);
  EXPECT_EQ(uiKitMobileHeaderOverlay(std::nullopt, false), OsSystemOverlayStyle::dark);
  EXPECT_EQ(uiKitMobileHeaderOverlay(OsSystemOverlayStyle::dark, true), OsSystemOverlayStyle::dark);
  UIKitMobileHeader header({});
  EXPECT_EQ(header.overlayStyle(), OsSystemOverlayStyle::light);
}

TEST_F(MobileHeaderTest, SwitchTileReportsTheNewValue) {
  std::vector<bool> changes;
  UIKitSwitchListTile tile(new QLabel("Auto-align"), new QLabel("Align the sweeps"), false,
                           [&](bool v) { changes.push_back(v); });
  tile.resize(300, 56);
  tile.show();
  EXPECT_NE(tile.thumbColor(), OstrelTokenTheme::of(&tile).brand);
  QTest::mouseClick(&tile, Qt::LeftButton, {}, tile.switchRect().center());
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_FALSE(tile.value());  // the caller owns the value
  UIKitSwitchListTile on(new QLabel("x"), nullptr, true, nullptr);
  EXPECT_EQ(on.thumbColor(), OstrelTokenTheme::of(&on).brand);
  EXPECT_EQ(on.focusPolicy(), Qt::NoFocus);
}

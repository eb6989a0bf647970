#include <QFontMetricsF>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/button_status.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;

namespace {

using ToolbarTest = OsThemeTest<false>;

// A host whose sub-tree uses the standard (purple) palette in the given mode.
std::unique_ptr<QWidget> standardHost(bool dark) {
  auto host = std::make_unique<QWidget>();
  UIKitTheme::setDarkSubtree(host.get(), dark);
  OstrelTokenTheme::setScope(host.get(), OstrelTokens::resolve(false, dark));
  return host;
}

}  // namespace

TEST_F(ToolbarTest, TapAndSelectedFollowThePalette) {
  for (bool dark : {false, true}) {
    auto product = std::make_unique<QWidget>();
    UIKitTheme::setDarkSubtree(product.get(), dark);
    OstrelTokenTheme::setScope(product.get(),
                               OstrelTokens::resolve(false, dark, OstrelDensity::compact, OstrelBrandPalette::product()));
    const auto productTokens = OstrelTokenTheme::of(product.get());
    EXPECT_EQ(defaultButtonBaseColor(product.get(), ButtonStatus::tap), productTokens.brandContainer) << dark;
    EXPECT_EQ(defaultButtonIconColor(product.get(), ButtonStatus::selected), productTokens.brandText) << dark;
    EXPECT_EQ(defaultButtonTextColor(product.get(), ButtonStatus::tap), productTokens.brandText) << dark;

    auto standard = standardHost(dark);
    const auto tokens = OstrelTokenTheme::of(standard.get());
    EXPECT_EQ(defaultButtonBaseColor(standard.get(), ButtonStatus::tap), dark ? 0xFFA422E1u : tokens.brandContainer);
    EXPECT_EQ(defaultButtonIconColor(standard.get(), ButtonStatus::tap), dark ? 0xFFFFFFFFu : 0xFFA422E1u);
    EXPECT_EQ(defaultButtonTextColor(standard.get(), ButtonStatus::selected), dark ? 0xFFFFFFFFu : 0xFF141821u);
  }
}

TEST_F(ToolbarTest, NeutralStatusTable) {
  struct Case {
    ButtonStatus status;
    QRgb iconDark, iconLight, textDark, textLight;
  };
  const Case cases[] = {
      {ButtonStatus::hover, 0xFFFFFFFF, 0xFF141821, 0xFFFFFFFF, 0xFF141821},
      {ButtonStatus::selectedAlt, 0xFFFFFFFF, 0xFF141821, 0xFFFFFFFF, 0xFF141821},
      {ButtonStatus::disabled, 0xFF676B73, 0xFFD2D4D9, 0xFF41454D, 0xFFE6E8ED},
      {ButtonStatus::idle, 0xFFFFFFFF, 0xFF141821, 0xFFFFFFFF, 0xFF141821},
      {ButtonStatus::idleAlt, 0xFFB8BABF, 0xFF9C9FA6, 0xFFFFFFFF, 0xFF141821},
      {ButtonStatus::transparent, 0, 0, 0, 0},
  };
  for (bool dark : {false, true}) {
    auto host = standardHost(dark);
    for (const auto& c : cases) {
      EXPECT_EQ(defaultButtonIconColor(host.get(), c.status), dark ? c.iconDark : c.iconLight);
      EXPECT_EQ(defaultButtonTextColor(host.get(), c.status), dark ? c.textDark : c.textLight);
    }
    EXPECT_EQ(defaultButtonBaseColor(host.get(), ButtonStatus::hover), dark ? 0xFF000000u : 0xFFF0F2F7u);
    EXPECT_EQ(defaultButtonBaseColor(host.get(), ButtonStatus::idle), UIKitColor::getAppCardColor(host.get()));
    EXPECT_EQ(defaultButtonBaseColor(host.get(), ButtonStatus::transparent), 0u);
  }
}

TEST_F(ToolbarTest, IconButtonWithoutActionIsGreyAndInert) {
  UIKitWebToolbarIconButton b({.icon = UIKitIconFromString::get(QString("lightGear")), .showChevron = true});
  EXPECT_EQ(b.shownIconColor(), defaultButtonIconColor(&b, ButtonStatus::disabled));
  EXPECT_FALSE(b.isEnabledButton());
  EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
  b.show();
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(b.isPressed());
  EXPECT_EQ(b.currentFill(), UIKitColor::getAppToolbarColor(&b));

  UIKitWebToolbarIconButton held({.icon = UIKitIconFromString::get(QString("lightGear")), .holdAction = [] {}});
  EXPECT_TRUE(held.isEnabledButton());  // a hold action alone enables the button
  EXPECT_EQ(held.shownIconColor(), defaultButtonIconColor(&held, ButtonStatus::idle));
}

TEST_F(ToolbarTest, TapRunsAfterThePressAndHoldRepeats) {
  int taps = 0, holds = 0;
  UIKitWebToolbarIconButton b({.icon = UIKitIconFromString::get(QString("lightPlus")),
                               .action = [&] { ++taps; },
                               .holdAction = [&] { ++holds; },
                               .tooltip = "Zoom in"});
  b.show();
  ASSERT_NE(b.tooltip(), nullptr);
  EXPECT_EQ(b.contentOffset(), -2);
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(b.currentFill(), defaultButtonBaseColor(&b, ButtonStatus::tap));
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(waitUntil([&] { return taps == 1; }, 1000));
  EXPECT_EQ(holds, 0);

  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(waitUntil([&] { return holds >= 3; }, 2000));  // 400 ms, then every 100 ms
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
  const int afterRelease = holds;
  pumpEvents(300);
  EXPECT_EQ(holds, afterRelease);
  EXPECT_EQ(taps, 1);  // a held press is not also a tap
}

TEST_F(ToolbarTest, AutomaticWidthIsTheLabelPlusTwenty) {
  for (bool chevron : {false, true}) {
    UIKitWebToolbarIconLabelButton b({.icon = UIKitIconFromString::get(QString("lightGear")),
                                      .label = "Settings",
                                      .onPressed = [] {},
                                      .showChevron = chevron,
                                      .automaticWidth = true});
    const double expected = QFontMetricsF(UIKitTheme::osBodySmall().toFont()).horizontalAdvance("Settings") + 20;
    EXPECT_EQ(b.width(), qRound(expected));
  }
  UIKitWebToolbarIconLabelButton emphasised({.label = "New", .onPressed = [] {}, .emphasised = true});
  EXPECT_EQ(emphasised.labelStyle().color, OstrelTokenTheme::of(&emphasised).brandText);
  EXPECT_EQ(emphasised.labelStyle().fontWeight, 700);
}

TEST_F(ToolbarTest, MarkAndToggleButtons) {
  UIKitWebToolbarMarkButton wide({.action = [] {}, .wide = true});
  EXPECT_EQ(wide.size(), QSize(114, 51));
  EXPECT_EQ(wide.markAsset(), "assets/marks/horizontalBlack.svg");
  EXPECT_EQ(wide.options().idleFill, 0u);
  UIKitWebToolbarMarkButton square({.action = [] {}});
  EXPECT_EQ(square.width(), 51);

  UIKitWebToolbarIconToggleButton on({.activeIcon = UIKitIconFromString::get(QString("lightEye")),
                                      .inactiveIcon = UIKitIconFromString::get(QString("lightEyeSlash")),
                                      .action = [] {},
                                      .active = true});
  EXPECT_EQ(on.shownIcon().name, "Eye");
  EXPECT_EQ(on.options().idleFill, defaultButtonBaseColor(&on, ButtonStatus::hover));
  auto config = on.config();
  config.active = false;
  on.setConfig(config);
  EXPECT_EQ(on.options().idleFill, UIKitColor::getAppToolbarColor(&on));

  bool builtActive = false;
  UIKitWebToolbarToggleButton t({.contentBuilder = [&](bool active, QRgb) {
                                   builtActive = active;
                                   return new QWidget;
                                 },
                                 .action = [] {},
                                 .active = true});
  EXPECT_TRUE(builtActive);
  EXPECT_EQ(t.height(), 51);
}

TEST_F(ToolbarTest, NavTileColoursAndHeight) {
  NavItem item{.icon = UIKitIconFromString::get(QString("lightGear")), .label = "Settings", .selected = true,
               .enabled = false};
  UIKitWebSimpleNavTile tile(item);
  // A disabled tile keeps the selected fill but has no action.
  EXPECT_EQ(tile.button()->options().idleFill, defaultButtonBaseColor(&tile, ButtonStatus::selected));
  EXPECT_FALSE(tile.button()->isEnabledButton());
  EXPECT_EQ(tile.labelStyle().color, defaultButtonTextColor(&tile, ButtonStatus::disabled));

  item.enabled = true;
  item.action = [] {};
  UIKitWebSimpleNavTile selected(item);
  EXPECT_EQ(selected.iconColor(), defaultButtonIconColor(&selected, ButtonStatus::idle));  // neutral icon
  EXPECT_EQ(selected.labelStyle().color, defaultButtonTextColor(&selected, ButtonStatus::selected));
  EXPECT_EQ(selected.labelStyle().fontWeight, 500);

  const OsTextStyle style = selected.labelStyle();  // 13 px, line height 1.38
  EXPECT_EQ(UIKitWebSimpleNavTile::tileHeight(style, 1.0), 40);
  EXPECT_EQ(UIKitWebSimpleNavTile::tileHeight(style, 1.3), 40);
  EXPECT_DOUBLE_EQ(UIKitWebSimpleNavTile::tileHeight(style, 2.0), 13 * 2.0 * 1.38 + 16);
}

TEST_F(ToolbarTest, ToggleRowColoursFollowPressAndSelection) {
  int runs = 0;
  UIKitButtonTypeToggle row({.action = [&] { ++runs; }, .label = "Cars", .selected = true});
  row.resize(300, 60);
  row.show();
  EXPECT_EQ(row.outlineColor(), 0xFFFF5C00u);
  EXPECT_EQ(row.indicatorColor(), 0xFFFF5C00u);
  QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(row.isPressed());
  EXPECT_EQ(row.outlineColor(), UIKitColor::getTextColor(&row));
  QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(row.isPressed());
  QTest::keyClick(&row, Qt::Key_Space);  // focusable, but keys do nothing
  EXPECT_EQ(runs, 1);

  UIKitButtonTypeToggle off({.action = [] {}, .label = "Trucks"});
  EXPECT_EQ(off.outlineColor(), UIKitColor::getWebBorderColor(&off));
}

TEST_F(ToolbarTest, IconButtonKeyAndHalo) {
  int runs = 0;
  UIKitButtonTypeIcon b({.icon = new QWidget, .tooltip = "Close", .action = [&] { ++runs; }});
  EXPECT_EQ(b.iconKey(), 2);
  EXPECT_EQ(b.haloColor(), 0u);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&b, &enter);
  EXPECT_EQ(b.iconKey(), 1);
  EXPECT_EQ(b.haloColor(), 0x0A000000u);
  QTest::keyClick(&b, Qt::Key_Return);
  EXPECT_EQ(runs, 1);
  UIKitButtonTypeIcon off({.icon = new QWidget});
  EXPECT_EQ(off.iconKey(), 0);
  EXPECT_EQ(off.focusPolicy(), Qt::NoFocus);
}

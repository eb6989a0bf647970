#include "ostrel_ui_kit/components/platform_specific/web/nav/ui_kit_web_nav.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"
#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_section_tile.h"

using namespace ostrel_ui_kit;

namespace {

using NavTest = OsThemeTest<true>;

NavItem row(const QString& label, std::vector<NavItem> children = {}) {
  NavItem i;
  i.icon = UIKitIcon::fromCodePoint(0xF015, UIKitIconFamily::light);
  i.label = label;
  i.action = [] {};
  i.children = std::move(children);
  return i;
}

TEST_F(NavTest, RowsExpandWhenTheyHaveChildren) {
  std::unique_ptr<QWidget> simple(uiKitWebNavRow(row("Home")));
  EXPECT_NE(dynamic_cast<UIKitWebSimpleNavTile*>(simple.get()), nullptr);
  NavItem admin = row("Admin tools", {row("Users"), row("Fleet", {row("Devices")})});
  admin.showAdminLabel = true;
  admin.initiallyExpanded = true;
  std::unique_ptr<QWidget> expanding(uiKitWebNavRow(admin));
  auto* tile = dynamic_cast<UIKitWebExpandingNavTile*>(expanding.get());
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->tile()->chip(), nullptr);
  const auto& children = tile->tile()->childViews();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_NE(dynamic_cast<UIKitWebSimpleNavTile*>(children[0]), nullptr);
  EXPECT_NE(dynamic_cast<UIKitWebExpandingNavTile*>(children[1]), nullptr);  // nested
}

TEST_F(NavTest, FooterVersionLineIsOptional) {
  UIKitWebNavExpanded without({.items = {row("Home")}, .footerItems = {row("Help")}});
  EXPECT_EQ(without.findChild<QWidget*>("os-nav-version"), nullptr);
  EXPECT_NE(without.findChild<QWidget*>("os-nav-legal"), nullptr);
  UIKitWebNavExpanded with({.items = {row("Home")}, .versionText = QString("1.4.2")});
  EXPECT_NE(with.findChild<QWidget*>("os-nav-version"), nullptr);
  EXPECT_EQ(with.width(), 250);
}

TEST(HeaderTabTest, HeightRules) {
  EXPECT_DOUBLE_EQ(uiWebHeaderTabHeight(false, false, 3.0, QString("12")), 30);
  EXPECT_DOUBLE_EQ(uiWebHeaderTabHeight(true, false, 1.0, std::nullopt), 48);
  EXPECT_DOUBLE_EQ(uiWebHeaderTabHeight(true, true, 1.0, std::nullopt), 36);
  EXPECT_GT(uiWebHeaderTabHeight(true, false, 4.0, std::nullopt), 48);
  EXPECT_EQ(uiWebHeaderTabHeight(true, false, 1.0, QString("0")), uiWebHeaderTabHeight(true, false, 1.0, std::nullopt));
  EXPECT_FALSE(uiWebHeaderTabShowsBadge(QString("0")));
  EXPECT_TRUE(uiWebHeaderTabShowsBadge(QString("3")));
  EXPECT_DOUBLE_EQ(verticalMenuItemHeight(1.0), 30);
  EXPECT_GT(verticalMenuItemHeight(3.0), 30);
}

TEST_F(NavTest, HeaderTabAndMenuRowsPress) {
  int taps = 0;
  UIWebHeaderTab tab({.title = "Items", .width = 140, .onTap = [&] { ++taps; }, .isSelected = true,
                      .icon = UIKitIcon::fromCodePoint(0xF03E, UIKitIconFamily::light),
                      .selectedIcon = UIKitIcon::fromCodePoint(0xF03E, UIKitIconFamily::solid), .badge = QString("0")});
  EXPECT_FALSE(tab.showsBadge());
  EXPECT_EQ(tab.underline()->width(), 140);
  tab.show();
  QTest::mouseClick(tab.button(), Qt::LeftButton);
  VerticalMenuItem item({.title = "General", .isSelected = true, .onTap = [&] { ++taps; }});
  item.show();
  QTest::mouseClick(item.button(), Qt::LeftButton);
  EXPECT_TRUE(platform::testing::waitUntil([&] { return taps == 2; }, 2000));
  UIWebHeaderActionButton off("Share", 100, nullptr);
  EXPECT_FALSE(static_cast<UIKitPushButton*>(off.button())->hasAction());
}

}  // namespace

#include "varnook/common/settings_layout/settings_page_layout.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

TEST(SettingsPageLayoutGeometryTest, ThresholdAndDrawerWidthFollowTheTextSize) {
  EXPECT_TRUE(settingsPageLayoutGeometry(839, 1).compact);
  EXPECT_FALSE(settingsPageLayoutGeometry(840, 1).compact);
  EXPECT_TRUE(settingsPageLayoutGeometry(1049, 1.25).compact);
  EXPECT_FALSE(settingsPageLayoutGeometry(1050, 1.25).compact);
  EXPECT_EQ(settingsPageLayoutGeometry(1000, 1.25).drawerWidth, 382);
  EXPECT_EQ(settingsPageLayoutGeometry(500, 1).drawerWidth, 312);
  EXPECT_EQ(settingsPageLayoutGeometry(350, 1).drawerWidth, 280);
  EXPECT_EQ(settingsPageLayoutGeometry(2000, 0.8).areaWidth, 1500);
  EXPECT_FALSE(settingsPageLayoutGeometry(std::numeric_limits<double>::infinity(), 1).compact);
}

class SettingsPageLayoutTest : public platform::testing::QtTest {};

TEST_F(SettingsPageLayoutTest, DrawerOnNarrowWindowsClosesWhenASectionIsChosen) {
  std::function<void()> close;
  auto* layout = new SettingsPageLayout(
      [&](std::function<void()> closeNavigation) {
        close = closeNavigation;
        return new QLabel("sections");
      },
      nullptr, new QLabel("content"));
  std::unique_ptr<QWidget> owner(layout);
  layout->resize(1000, 700);
  layout->show();
  pumpEvents(20);
  EXPECT_FALSE(layout->isCompact());
  EXPECT_TRUE(layout->desktopNavigation()->isVisible());
  EXPECT_EQ(layout->content()->x(), 296);
  EXPECT_FALSE(layout->drawerToggle()->isVisible());

  layout->resize(839, 700);
  pumpEvents(20);
  EXPECT_TRUE(layout->isCompact());
  EXPECT_EQ(layout->content()->geometry(), QRect(0, 0, 839, 652));
  ASSERT_TRUE(layout->drawerToggle()->isVisible());
  EXPECT_EQ(layout->drawerToggle()->geometry(), QRect(16, 700 - 64, 48, 48));
  QTest::mouseClick(layout->drawerToggle(), Qt::LeftButton);
  pumpEvents(300);
  ASSERT_TRUE(layout->isDrawerOpen());
  EXPECT_EQ(layout->drawer()->width(), 312);
  EXPECT_NE(layout->drawer()->findChild<QLabel*>(), nullptr);
  close();
  EXPECT_FALSE(layout->isDrawerOpen());

  // Widening with the drawer open retires it after the frame.
  layout->openDrawer();
  layout->resize(1200, 700);
  EXPECT_TRUE(layout->isDrawerOpen());
  pumpEvents(20);
  EXPECT_FALSE(layout->isDrawerOpen());
  EXPECT_TRUE(layout->desktopNavigation()->isVisible());
}

TEST_F(SettingsPageLayoutTest, APressOutsideTheDrawerClosesIt) {
  auto* layout = new SettingsPageLayout([](std::function<void()>) { return new QLabel("sections"); },
                                        new QLabel("account"), new QLabel("content"));
  std::unique_ptr<QWidget> owner(layout);
  layout->resize(600, 700);
  layout->show();
  pumpEvents(20);
  layout->openDrawer();
  pumpEvents(20);
  QWidget* scrim = layout->findChild<QWidget*>("jx-settings-panel-drawer-scrim");
  ASSERT_NE(scrim, nullptr);
  QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(550, 300));
  EXPECT_FALSE(layout->isDrawerOpen());
}

}  // namespace
}  // namespace varnook

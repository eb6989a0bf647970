#include "ostrel_ui_kit/components/platform_specific/web/modalbox/ui_kit_web_modal_box.h"

#include <QLabel>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using ModalBoxTest = OsThemeTest<true>;

TEST_F(ModalBoxTest, TransparentFillIsFrostedWithoutShadow) {
  UIKitWebModalBox frosted({.child = new QLabel("x"), .backgroundColor = 0x00000000});
  EXPECT_TRUE(frosted.frosted());
  EXPECT_FALSE(frosted.hasShadow());
  EXPECT_EQ(frosted.panel()->graphicsEffect(), nullptr);
  UIKitWebModalBox card({.child = new QLabel("x")});
  EXPECT_FALSE(card.frosted());
  EXPECT_EQ(card.fillColor(), UIKitColor::getAppCardColor(&card));
  EXPECT_NE(card.panel()->graphicsEffect(), nullptr);
}

TEST_F(ModalBoxTest, NoAnimationShowsThePanelInPlace) {
  UIKitWebModalBox box({.child = new QLabel("x"), .width = 200.0, .height = 100.0,
                        .animationStyle = UIKitWebModalBoxAnimationStyle::none});
  box.resize(600, 400);
  box.show();
  pumpEvents(0);
  EXPECT_DOUBLE_EQ(box.entryProgress(), 1);
  EXPECT_EQ(box.panel()->geometry(), QRect(200, 150, 200, 100));
}

TEST_F(ModalBoxTest, MockDeviceFollowsThePhoneModel) {
  UIKitMockDevice device(new QLabel("screen"), 3);
  EXPECT_EQ(device.standard(), PhoneStandard::iPhoneXSMax);
  EXPECT_EQ(device.frame()->size(), QSize(414, 896));
  ASSERT_NE(device.tabBar(), nullptr);
  auto* selected = device.tabBar()->findChild<QWidget*>("os-mock-device-tab-selected");
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->findChildren<QWidget*>().last()->accessibleName(), "Wallet");
  device.setStandard(PhoneStandard::iPhone5);
  EXPECT_EQ(device.frame()->size(), QSize(320, 568));
  device.setStandard(PhoneStandard::custom);
  EXPECT_EQ(device.frame()->size(), QSize(375, 667));
  EXPECT_EQ(device.statusBar(), nullptr);
  EXPECT_EQ(device.tabBar(), nullptr);
  EXPECT_NE(device.findChild<QLabel*>(), nullptr);  // the screen content survives the rebuild
  EXPECT_EQ(phoneStandardName(PhoneStandard::samsungGalaxyS20), "samsungGalaxyS20");
  EXPECT_EQ(allPhoneStandards().size(), 15u);
}

}  // namespace

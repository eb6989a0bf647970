#include "varnook/common/toolbar/toolbar_thumbnail_controls.h"

#include <QPointer>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "platform/testing/qt_test_env.h"
#include "varnook/common/toolbar/toolbar.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

TEST(ToolbarThumbnailControlsRule, FoldsOnlyInANarrowCustomerBar) {
  EXPECT_TRUE(toolbarThumbnailControlsCompact(true, 839, 1));
  EXPECT_FALSE(toolbarThumbnailControlsCompact(true, 840, 1));
  EXPECT_TRUE(toolbarThumbnailControlsCompact(true, 1000, 1.25));
  EXPECT_FALSE(toolbarThumbnailControlsCompact(true, 839, 0.8) == false);
  EXPECT_FALSE(toolbarThumbnailControlsCompact(false, 500, 1));
}

class ToolbarThumbnailControlsTest : public platform::testing::QtTest {
 protected:
  ToolbarSliderCubit size{ToolbarSliderState{true, 300}};
  ToolbarAspectRatioButtonCubit aspect{ToolbarAspectRatioButtonState{true, false}};
  void TearDown() override {
    size.close();
    aspect.close();
  }
  // A customer toolbar of `width` holding the controls in its right region.
  std::unique_ptr<Toolbar> bar(int width, ToolbarThumbnailControls** controls) {
    Toolbar::Options o;
    o.applicationItems = true;
    o.customer = true;
    o.flags.customerLayout = true;
    o.environment.user = ToolbarAccountUser{"8b0c2f4e-0000-4000-8000-000000000001", "Ann", "ann", true, false, false};
    o.environment.windowWidth = width;
    *controls = new ToolbarThumbnailControls(&size, &aspect);
    o.rightItems = {*controls};
    auto toolbar = std::make_unique<Toolbar>(std::move(o));
    toolbar->resize(width, 52);
    toolbar->show();
    pumpEvents(20);
    return toolbar;
  }
};

TEST_F(ToolbarThumbnailControlsTest, InlineSliderAndToggleDriveTheHolders) {
  ToolbarThumbnailControls* controls = nullptr;
  auto toolbar = bar(1280, &controls);
  ASSERT_FALSE(controls->isCompact());
  ASSERT_NE(controls->slider(), nullptr);
  EXPECT_EQ(controls->slider()->width(), 150);
  EXPECT_EQ(controls->slider()->minimum(), 125);
  controls->slider()->setValue(420);
  EXPECT_EQ(size.state().value, 420);
  auto* toggle = dynamic_cast<ostrel_ui_kit::UIKitWebToolbarIconToggleButton*>(controls->aspectToggle());
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->config().tooltip, "Show thumbnails as squares");
  QTest::mouseClick(toggle, Qt::LeftButton);
  pumpEvents(300);
  EXPECT_TRUE(aspect.state().value);
  toggle = dynamic_cast<ostrel_ui_kit::UIKitWebToolbarIconToggleButton*>(controls->aspectToggle());
  EXPECT_EQ(toggle->config().tooltip, "Show thumbnails in native aspect ratio");
  // Hidden holders take their controls with them.
  size.setHidden();
  aspect.setHidden();
  pumpEvents(20);
  EXPECT_EQ(controls->slider(), nullptr);
  EXPECT_EQ(controls->aspectToggle(), nullptr);
}

TEST_F(ToolbarThumbnailControlsTest, ANarrowCustomerBarFoldsThemIntoTheMenu) {
  ToolbarThumbnailControls* controls = nullptr;
  auto toolbar = bar(800, &controls);
  ASSERT_TRUE(controls->isCompact());
  EXPECT_EQ(controls->aspectToggle(), nullptr);
  ASSERT_NE(controls->menuTrigger(), nullptr);
  controls->menuController()->showMenu();
  pumpEvents(50);
  QPointer<QSlider> slider = controls->slider();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->objectName(), "jx-thumbnail-menu-slider");
  slider->setValue(500);
  EXPECT_EQ(size.state().value, 500);
  // Closed, the menu's controls (if still around) no longer act.
  controls->menuController()->hideMenu();
  pumpEvents(50);
  if (slider) {
    slider->setValue(600);
    EXPECT_EQ(size.state().value, 500);
  }
  // Widening the bar brings the controls back inline.
  toolbar->resize(1280, 52);
  pumpEvents(50);
  EXPECT_FALSE(controls->isCompact());
  EXPECT_NE(controls->aspectToggle(), nullptr);
}

}  // namespace
}  // namespace varnook

#include "varnook/common/views/generic_toolbar.h"

#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

class GenericToolbarTest : public platform::testing::QtTest {};

TEST_F(GenericToolbarTest, TheSwitchReportsAndHighlightsTheChoice) {
  std::vector<LayoutMode> chosen;
  GenericToolbar bar([&](LayoutMode m) { chosen.push_back(m); }, LayoutMode::grid, true);
  bar.resize(800, 70);
  bar.show();
  auto active = [&](LayoutMode m) {
    return dynamic_cast<ostrel_ui_kit::UIKitWebToolbarIconToggleButton*>(bar.entry(m))->config().active;
  };
  EXPECT_TRUE(active(LayoutMode::grid));
  EXPECT_FALSE(active(LayoutMode::list));
  EXPECT_EQ(bar.entry(LayoutMode::list)->size(), QSize(35, 35));
  QTest::mouseClick(bar.entry(LayoutMode::list), Qt::LeftButton);
  pumpEvents(300);
  EXPECT_EQ(chosen, std::vector<LayoutMode>{LayoutMode::list});
  EXPECT_TRUE(active(LayoutMode::list));
  EXPECT_FALSE(active(LayoutMode::grid));
  EXPECT_EQ(bar.height(), 70);
}

}  // namespace
}  // namespace varnook

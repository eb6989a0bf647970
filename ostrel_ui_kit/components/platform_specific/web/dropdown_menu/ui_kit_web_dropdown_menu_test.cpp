#include "ostrel_ui_kit/components/platform_specific/web/dropdown_menu/ui_kit_web_dropdown_menu.h"

#include <QLabel>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using ValuePickerTest = OsThemeTest<true>;

using Picker = UIKitWebDropdownMenu<QString>;

TEST_F(ValuePickerTest, InitialValueAndPresses) {
  std::vector<std::pair<QString, int>> changes;
  Picker picker({{"class", "By class"}, {"track", "By track"}, {"none", "No grouping"}}, QString("track"), {},
                [&](const QString& v, int i) { changes.emplace_back(v, i); });
  EXPECT_EQ(picker.selectedIndex(), 1);
  EXPECT_EQ(picker.shownLabel(), "By track");
  EXPECT_EQ(picker.selection(), (std::vector<bool>{false, true, false}));
  picker.pressItem(2);
  pumpEvents(0);
  EXPECT_EQ(picker.shownLabel(), "No grouping");
  EXPECT_EQ(changes, (std::vector<std::pair<QString, int>>{{"none", 2}}));
  picker.setInitialValue(QString("class"));
  EXPECT_EQ(picker.selectedIndex(), 0);
  EXPECT_EQ(changes.size(), 1u);  // a new initial value reports nothing
}

TEST_F(ValuePickerTest, WithoutInitialValueShowsTheFirstLabelUnmarked) {
  Picker picker({{"a", "Alpha"}, {"b", "Beta"}}, std::nullopt, {}, nullptr);
  EXPECT_EQ(picker.shownLabel(), "Alpha");
  EXPECT_EQ(picker.selection(), (std::vector<bool>{false, false}));
}

TEST_F(ValuePickerTest, ImplicitControllerReachesTheTrigger) {
  PopupMenuController* seen = nullptr;
  UIKitDropdownMenuWithImplicitController menu(
      [&](PopupMenuController* c) {
        seen = c;
        return new QLabel("Open");
      },
      200, {UIKitDropdownMenuButtonItem{.label = "One", .action = [] {}}});
  EXPECT_EQ(seen, menu.controller());
}

}  // namespace

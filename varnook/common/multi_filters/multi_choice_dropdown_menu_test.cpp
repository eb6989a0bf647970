#include "varnook/common/multi_filters/multi_choice_dropdown_menu.h"

#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

class MultiChoiceDropdownMenuTest : public platform::testing::QtTest {};

TEST_F(MultiChoiceDropdownMenuTest, TriggerSumsUpAndTicksReopenTheMenu) {
  QStringList owned;
  QWidget window;
  MultiChoiceDropdownMenu* menu = nullptr;
  menu = new MultiChoiceDropdownMenu("Severity", {"a", "b", "c"}, owned, [&](const QStringList& next) {
    owned = next;
    menu->setSelected(owned);
  }, &window);
  window.resize(400, 300);
  window.show();
  pumpEvents(20);
  EXPECT_EQ(menu->displayValue(), "");
  EXPECT_EQ(menu->trigger()->size(), QSize(200, 29));
  menu->controller()->showMenu();
  pumpEvents(20);
  menu->choose("b");
  pumpEvents(50);
  EXPECT_EQ(owned, QStringList{"b"});
  EXPECT_EQ(menu->displayValue(), "b");
  EXPECT_TRUE(menu->controller()->menuIsShowing());
  menu->choose("a");
  pumpEvents(50);
  EXPECT_EQ(menu->displayValue(), "2 selected");
  menu->choose("c");
  pumpEvents(50);
  EXPECT_EQ(menu->displayValue(), "All");
  // Ticking a chosen option unticks it.
  menu->choose("b");
  pumpEvents(50);
  EXPECT_EQ(owned, (QStringList{"a", "c"}));
  EXPECT_TRUE(menu->controller()->menuIsShowing());
}

TEST_F(MultiChoiceDropdownMenuTest, ATwiceChosenValueCountsTwice) {
  QStringList seen;
  MultiChoiceDropdownMenu menu("Status", {"open", "closed"}, {"open", "open"},
                               [&](const QStringList& next) { seen = next; });
  EXPECT_EQ(menu.displayValue(), "All");
  menu.choose("open");
  EXPECT_EQ(seen, QStringList{"open"});
}

}  // namespace
}  // namespace varnook

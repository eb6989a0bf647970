#include "varnook/common/menu/menu_bloc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/debug_print_capture.h"
#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace test_menu {

enum class Id { a, b, c, d, e, f };
std::string menuIdText(Id id) {
  static const char* names[] = {"a", "b", "c", "d", "e", "f"};
  return std::string("Id.") + names[static_cast<int>(id)];
}

}  // namespace test_menu

namespace {

using test_menu::Id;
using platform::testing::pumpEvents;
using Leaf = SimpleMenuItem<Id>;
using Group = GroupHeaderMenuItem<Id>;
using Bloc = MenuBloc<Id>;

MenuItemPtr<Id> leaf(Id id, bool active = false) { return std::make_shared<const Leaf>(id, active); }
MenuItemPtr<Id> group(Id id, bool expanded, MenuItemList<Id> children, bool active = false) {
  return std::make_shared<const Group>(id, active, expanded, std::move(children));
}

// a (group, expanded) { b (group, collapsed) { c }, d }, e, f (group) { }
MenuItemList<Id> tree() {
  return {group(Id::a, true, {group(Id::b, false, {leaf(Id::c)}), leaf(Id::d)}), leaf(Id::e),
          group(Id::f, false, {})};
}

std::vector<Id> activeIds(const MenuItemList<Id>& items) {
  std::vector<Id> out;
  for (const auto& item : items) {
    if (item->isActive) out.push_back(item->id);
    if (auto g = std::dynamic_pointer_cast<const Group>(item)) {
      for (Id id : activeIds(g->children)) out.push_back(id);
    }
  }
  return out;
}

bool expanded(const MenuState<Id>& s, Id id) {
  return std::dynamic_pointer_cast<const Group>(s.getMenuItem(id))->isExpanded;
}

class MenuBlocTest : public platform::testing::QtTest {
 protected:
  platform::testing::DebugPrintCapture capture_;
};

TEST(NestedMenusUtils, FindsInPreOrderAndBuildsBreadcrumbs) {
  auto items = tree();
  ASSERT_TRUE(NestedMenusUtils<Id>::deepFindById(items, Id::c));
  EXPECT_EQ(NestedMenusUtils<Id>::deepFindById(items, Id::c)->id, Id::c);
  EXPECT_EQ(NestedMenusUtils<Id>::getBreadcrumbs(items, Id::c), (std::vector<Id>{Id::a, Id::b, Id::c}));
  EXPECT_EQ(NestedMenusUtils<Id>::getBreadcrumbs(items, Id::e), (std::vector<Id>{Id::e}));
  MenuItemList<Id> small{leaf(Id::a)};
  EXPECT_FALSE(NestedMenusUtils<Id>::getBreadcrumbs(small, Id::c));
  EXPECT_FALSE(NestedMenusUtils<Id>::deepFindById(small, Id::c));
}

TEST(MenuItems, DeepCopyTransformsChildrenBeforeTheirGroup) {
  std::vector<Id> order;
  auto copy = tree()[0]->deepCopy([&](const MenuItemPtr<Id>& item) {
    order.push_back(item->id);
    return item->copyWithActive(true);
  });
  EXPECT_EQ(order, (std::vector<Id>{Id::c, Id::b, Id::d, Id::a}));
  EXPECT_EQ(activeIds({copy}), (std::vector<Id>{Id::a, Id::b, Id::c, Id::d}));
  auto off = copy->deepCopy(Bloc::deactivate);
  EXPECT_TRUE(activeIds({off}).empty());
  // Equality is by value and kind.
  EXPECT_TRUE(tree()[0]->equals(*tree()[0]));
  EXPECT_FALSE(leaf(Id::f)->equals(*group(Id::f, false, {})));
  EXPECT_FALSE(MenuState<Id>(tree()) == MenuState<Id>({tree()[0]}));
}

TEST_F(MenuBlocTest, SelectingActivatesThePathOnly) {
  Bloc bloc{MenuState<Id>(tree())};
  bloc.select(Id::e);
  bloc.select(Id::c);
  pumpEvents();
  EXPECT_EQ(activeIds(bloc.state().items), (std::vector<Id>{Id::a, Id::b, Id::c}));
  EXPECT_EQ(bloc.state().activeItemId, Id::c);
  EXPECT_FALSE(expanded(bloc.state(), Id::b));  // selection does not expand

  bloc.select(Id::b);  // a group: its children stay inactive
  pumpEvents();
  EXPECT_EQ(activeIds(bloc.state().items), (std::vector<Id>{Id::a, Id::b}));
}

TEST_F(MenuBlocTest, EqualStatesAreNotEmittedAndClearingKeepsTheId) {
  Bloc bloc{MenuState<Id>(tree())};
  int emissions = 0;
  auto sub = bloc.listen([&](const MenuState<Id>&) { ++emissions; });
  bloc.select(Id::d);
  bloc.select(Id::d);
  pumpEvents();
  EXPECT_EQ(emissions, 1);

  bloc.clearSelection();
  pumpEvents();
  EXPECT_EQ(emissions, 2);
  EXPECT_TRUE(activeIds(bloc.state().items).empty());
  EXPECT_EQ(bloc.state().activeItemId, Id::d);
  bloc.select(Id::d);
  pumpEvents();
  EXPECT_EQ(emissions, 3);

  // Differing only in the active id: equal.
  EXPECT_TRUE(bloc.state() == bloc.state().copy(Id::e, noOpMenuItemTransformation<Id>));
}

TEST_F(MenuBlocTest, ExpandingOpensAncestorsCollapsingOnlyTheGroup) {
  MenuItemList<Id> items{group(Id::a, false, {group(Id::b, false, {leaf(Id::c)})})};
  Bloc bloc{MenuState<Id>(items)};
  bloc.toggleExpanded(Id::b);
  pumpEvents();
  EXPECT_TRUE(expanded(bloc.state(), Id::a));
  EXPECT_TRUE(expanded(bloc.state(), Id::b));
  bloc.toggleExpanded(Id::a);
  pumpEvents();
  EXPECT_FALSE(expanded(bloc.state(), Id::a));
  EXPECT_TRUE(expanded(bloc.state(), Id::b));
}

TEST_F(MenuBlocTest, FailuresAreReportedAndLeaveTheState) {
  struct Case {
    std::function<void(Bloc&)> send;
    std::string message;
  };
  std::vector<Case> cases{
      {[](Bloc& b) { b.toggleExpanded(Id::c); }, "Expand status change is not supported. Item id: Id.c"},
      {[](Bloc& b) { b.toggleExpanded(Id::e); }, "Menu item not found. Item id: Id.e"},
      {[](Bloc& b) { b.select(Id::e); }, "Cannot find menu item with id: Id.e"},
  };
  for (const auto& c : cases) {
    capture_.clear();
    Bloc bloc{MenuState<Id>({group(Id::a, false, {leaf(Id::c)})})};
    const auto before = bloc.state();
    c.send(bloc);
    bloc.select(Id::c);  // the bloc goes on after a failure
    pumpEvents();
    EXPECT_TRUE(capture_.printed(c.message)) << c.message;
    EXPECT_EQ(activeIds(bloc.state().items), (std::vector<Id>{Id::a, Id::c}));
    EXPECT_FALSE(expanded(bloc.state(), Id::a));
    EXPECT_FALSE(before == bloc.state());
  }
}

}  // namespace
}  // namespace varnook

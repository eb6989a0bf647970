#include <gtest/gtest.h>

#include <QLabel>

#include <algorithm>

#include "platform/testing/qt_test_env.h"
#include "varnook/common/toolbar/app_toolbar_composition.h"
#include "varnook/common/toolbar/toolbar.h"
#include "varnook/common/toolbar/toolbar_buttons.h"
#include "varnook/common/toolbar/toolbar_command_menu_model.h"
#include "varnook/common/toolbar/toolbar_menus.h"

namespace varnook {
namespace {

using I = ToolbarAppItem;

bool has(const std::vector<I>& items, I item) { return std::find(items.begin(), items.end(), item) != items.end(); }

const ToolbarViewer kCustomer{true, false, true};
const ToolbarViewer kCoworker{false, true, true};
const ToolbarViewer kAnonymous{};

ToolbarFlags customerFlags() {
  ToolbarFlags f;
  f.customerLayout = true;
  return f;
}

TEST(ComposeToolbar, Breakpoints) {
  struct Case {
    double window, bar, textScale;
    bool wide, compact, atLeast600;
  } cases[] = {
      {1501, 1000, 1, true, false, true},  {1500, 1000, 1, false, false, true},
      {1000, 839, 1, false, true, true},   {1000, 840, 1, false, false, true},
      {1200, 1049, 1.25, false, true, true}, {1200, 1050, 1.25, false, false, true},
      {1000, 840, 0.5, false, false, true},  // a text scale below 1 counts as 1
      {1000, 599, 1, false, true, false},  {1000, -20, 1, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window << " " << c.bar << " " << c.textScale);
    const auto t = composeToolbar({}, kAnonymous, {c.window, c.bar, c.textScale, false}, {});
    EXPECT_EQ(t.wideWindow, c.wide);
    EXPECT_EQ(t.compact, c.compact);
    EXPECT_EQ(t.atLeast600, c.atLeast600);
    // Anonymous viewers lose the code-repository and theme buttons in compact bars.
    EXPECT_EQ(has(t.right, I::github), !c.compact);
    EXPECT_EQ(has(t.right, I::themeToggle), !c.compact);
    EXPECT_TRUE(has(t.right, I::signIn));
    EXPECT_EQ(has(t.left, I::navigationButtons), c.wide);
  }
  EXPECT_DOUBLE_EQ(composeToolbar({}, kAnonymous, {1000, 2000, 1, false}, {}).marketingMenuWidth, 600);
  EXPECT_DOUBLE_EQ(composeToolbar({}, kAnonymous, {1000, 10, 1, false}, {}).marketingMenuWidth, 0);
}

TEST(ComposeToolbar, NotificationsOnlyInWideWindowsWhenSignedIn) {
  EXPECT_TRUE(has(composeToolbar({}, kCustomer, {1501, 1501, 1, false}, {}).right, I::notifications));
  EXPECT_FALSE(has(composeToolbar({}, kCustomer, {1500, 1500, 1, false}, {}).right, I::notifications));
  EXPECT_FALSE(has(composeToolbar({}, kAnonymous, {1501, 1501, 1, false}, {}).right, I::notifications));
}

TEST(ComposeToolbar, LeadingSearchAndHomeForCustomers) {
  ToolbarPageItemsShape thumbnails{0, 0, 1, true};
  auto wide = composeToolbar(customerFlags(), kCustomer, {1200, 600, 1, false}, thumbnails);
  EXPECT_TRUE(wide.leadingSearch);
  EXPECT_TRUE(has(wide.left, I::leadingSearch));
  EXPECT_TRUE(has(wide.left, I::homeButton));
  EXPECT_FALSE(has(wide.center, I::centerSearch));
  auto narrow = composeToolbar(customerFlags(), kCustomer, {1200, 599, 1, false}, thumbnails);
  EXPECT_FALSE(narrow.leadingSearch);
  EXPECT_FALSE(has(narrow.left, I::homeButton));
  EXPECT_TRUE(has(narrow.center, I::centerSearch));
  // Another kind of right item keeps the search in the centre.
  auto other = composeToolbar(customerFlags(), kCustomer, {1200, 1200, 1, false}, {0, 0, 1, false});
  EXPECT_FALSE(other.leadingSearch);
  // Centre items push the search into the left region.
  auto centred = composeToolbar(customerFlags(), kCustomer, {1200, 1200, 1, false}, {1, 1, 0, true});
  EXPECT_TRUE(has(centred.left, I::leadingSearch));
  EXPECT_EQ(centred.center, std::vector<I>{I::pageCenterItems});
  // Only a docked panel in the leading-search arrangement reaches the menu button.
  auto docked = customerFlags();
  docked.navigationDocked = true;
  EXPECT_EQ(composeToolbar(docked, kCustomer, {1200, 1200, 1, false}, {}).menuNavigationDocked, true);
  EXPECT_EQ(composeToolbar(docked, kCustomer, {1200, 1200, 1, false}, {1, 0, 0, true}).menuNavigationDocked,
            std::nullopt);
}

TEST(ComposeToolbar, ViewerKindsAndSwitches) {
  auto customer = composeToolbar(customerFlags(), kCustomer, {1000, 1000, 1, false}, {});
  EXPECT_TRUE(has(customer.right, I::addNew));
  EXPECT_TRUE(has(customer.right, I::help));
  EXPECT_TRUE(has(customer.right, I::profile));
  EXPECT_FALSE(has(customer.right, I::coworkerLessons));
  EXPECT_FALSE(has(customer.right, I::signIn));

  auto coworker = composeToolbar({}, kCoworker, {1000, 1000, 1, false}, {});
  for (I item : {I::coworkerLessons, I::coworkerWallet, I::bugReport, I::contactSupport, I::profile})
    EXPECT_TRUE(has(coworker.right, item));
  EXPECT_FALSE(has(coworker.right, I::addNew));
  EXPECT_FALSE(has(coworker.center, I::centerSearch));

  auto noAddNew = customerFlags();
  noAddNew.showAddNewButton = false;
  EXPECT_FALSE(has(composeToolbar(noAddNew, kCustomer, {1000, 1000, 1, false}, {}).right, I::addNew));

  auto pageOnly = customerFlags();
  pageOnly.pageItemsOnly = true;
  auto bare = composeToolbar(pageOnly, kCustomer, {1600, 1600, 1, false}, {});
  EXPECT_EQ(bare.left, (std::vector<I>{I::titleBarSpacer, I::pageLeftItems}));
  EXPECT_EQ(bare.center, std::vector<I>{I::pageCenterItems});
  EXPECT_EQ(bare.right, std::vector<I>{I::pageRightItems});

  auto fullScreen = composeToolbar({}, kCoworker, {1000, 1000, 1, true}, {});
  EXPECT_EQ(fullScreen.left.front(), I::menuButton);

  auto scrolling = customerFlags();
  scrolling.scrollableRegions = true;
  EXPECT_TRUE(composeToolbar(scrolling, kCustomer, {1000, 1000, 1, false}, {}).scrollable);
  EXPECT_FALSE(composeToolbar(scrolling, kCoworker, {1000, 1000, 1, false}, {}).scrollable);
}

TEST(ToolbarSearchControlGeometry, ExpandsOnlyWithRoom) {
  struct Case {
    std::optional<double> width;
    double height;
    bool expandable;
    double w;
    bool expanded;
  } cases[] = {
      {239, 51, true, 51, false}, {240, 51, true, 240, true},     {900, 51, true, 600, true},
      {std::nullopt, 51, true, 600, true}, {std::nullopt, 51, false, 51, false}, {900, 20, true, 51, false},
      {30, 51, false, 30, false},
  };
  for (const auto& c : cases) {
    const auto g = toolbarSearchControlGeometry(c.width, c.height, c.expandable, 1, 36);
    EXPECT_EQ(g.expanded, c.expanded) << c.width.value_or(-1) << " " << c.height;
    EXPECT_DOUBLE_EQ(g.size.width(), c.w);
  }
  EXPECT_EQ(toolbarSearchShortcutHint(false), "Ctrl K");
  EXPECT_NE(toolbarSearchShortcutHint(true), "Ctrl K");
}

TEST(ToolbarThemeToggle, SystemModeFollowsThePlatform) {
  EXPECT_TRUE(toolbarThemeIsDark(ThemeMode::system, true));
  EXPECT_EQ(toolbarThemeToggleTarget(ThemeMode::system, true), ThemeMode::light);
  EXPECT_EQ(toolbarThemeToggleTarget(ThemeMode::system, false), ThemeMode::dark);
  EXPECT_EQ(toolbarThemeToggleTarget(ThemeMode::dark, false), ThemeMode::light);
  EXPECT_EQ(toolbarSignInHeight(std::nullopt), 48);
  EXPECT_EQ(toolbarSignInHeight(QSize(120, 60)), 60);
}

const ToolbarMenuEntry* find(const std::vector<ToolbarMenuEntry>& entries, const QString& key) {
  for (const auto& e : entries)
    if (e.key == key) return &e;
  return nullptr;
}

TEST(AccountMenuEntries, RestrictedCoworkerAndStaff) {
  ToolbarAccountActions actions;
  int profileOpened = 0;
  actions.openProfile = [&] { ++profileOpened; };
  ToolbarAccountSettings settings;
  settings.workRoutesEnabled = true;
  ToolbarAccountUser coworker{"u1", "Ann Bee", "ann", false, true, true};
  auto restricted = buildAccountMenuEntries(coworker, settings, actions);
  ASSERT_EQ(restricted.size(), 5u);  // identity, theme, scale, divider, logout
  EXPECT_FALSE(restricted[0].action);
  EXPECT_EQ(find(restricted, "settings"), nullptr);
  EXPECT_EQ(find(restricted, "debug"), nullptr);

  ToolbarAccountUser customer{"u2", "Cy", "cy", true, false, false};
  EXPECT_EQ(find(buildAccountMenuEntries(customer, {}, actions), "debug"), nullptr);
  customer.staff = true;
  auto staff = buildAccountMenuEntries(customer, {}, actions);
  ASSERT_NE(find(staff, "settings"), nullptr);
  const auto* debug = find(staff, "debug");
  ASSERT_NE(debug, nullptr);
  ASSERT_EQ(debug->items.size(), 16u);
  EXPECT_EQ(debug->items.back().label, "Multi Windows");
  EXPECT_EQ(debug->items.back().items.size(), 4u);
  staff[0].action();
  EXPECT_EQ(profileOpened, 1);
}

TEST(AccountMenuEntries, ScaleEntries) {
  ToolbarAccountSettings settings;
  settings.fixedScale = 1.1;
  settings.effectiveScale = 1.1;
  auto entries = buildAccountMenuEntries({"u", "A", "a", true}, settings, {});
  const auto* scale = find(entries, "scale");
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->items[0].label, "Automatic (110%)");
  EXPECT_FALSE(scale->items[0].selected);
  EXPECT_TRUE(find(scale->items, "preset-110")->selected);
  settings.fixedScale.reset();
  settings.effectiveScale = 0.9;
  entries = buildAccountMenuEntries({"u", "A", "a", true}, settings, {});
  EXPECT_EQ(find(entries, "scale")->items[0].label, "Automatic (90%)");
  EXPECT_TRUE(find(entries, "scale")->items[0].selected);
  EXPECT_EQ(toolbarAvatarDisplayName(" Ann ", "", std::nullopt, "ann"), "Ann");
  EXPECT_EQ(toolbarAvatarDisplayName(std::nullopt, std::nullopt, " ", "ann"), "ann");
}

class AppToolbarTest : public platform::testing::QtTest {};

Toolbar::Options appOptions(std::optional<ToolbarAccountUser> user) {
  Toolbar::Options o;
  o.applicationItems = true;
  o.flags.customerLayout = true;
  o.environment.user = std::move(user);
  o.environment.windowWidth = 1200;
  return o;
}

TEST_F(AppToolbarTest, SignedInAndOutShowTheirItems) {
  Toolbar out(appOptions(std::nullopt));
  out.resize(1200, 52);
  out.show();
  EXPECT_NE(out.item("jx-toolbar-sign-in-button"), nullptr);
  EXPECT_NE(out.item("jx-toolbar-theme-toggle-button"), nullptr);
  EXPECT_EQ(out.item("jx-toolbar-account-trigger"), nullptr);
  auto* menu = qobject_cast<QAbstractButton*>(out.item("jx-toolbar-main-menu-button"));
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->isEnabled());  // anonymous: the mark alone

  Toolbar in(appOptions(ToolbarAccountUser{"u", "Ann Bee", "ann", true}));
  in.resize(1200, 52);
  in.show();
  EXPECT_EQ(in.item("jx-toolbar-sign-in-button"), nullptr);
  EXPECT_NE(in.item("jx-toolbar-account-trigger"), nullptr);
  EXPECT_NE(in.item("jx-toolbar-create-trigger"), nullptr);
  EXPECT_NE(in.item("jx-leading-search"), nullptr);
}

TEST_F(AppToolbarTest, ShrinkingBarRebuildsAndKeepsPageItems) {
  auto options = appOptions(std::nullopt);
  auto* pageItem = new QLabel("page");
  options.rightItems = {pageItem};
  Toolbar bar(std::move(options));
  bar.resize(1200, 52);
  bar.show();
  EXPECT_NE(bar.item("jx-toolbar-github-button"), nullptr);
  bar.resize(700, 52);
  platform::testing::pumpEvents(5);
  EXPECT_TRUE(bar.composition().compact);
  EXPECT_EQ(bar.item("jx-toolbar-github-button"), nullptr);
  EXPECT_NE(bar.item("jx-toolbar-public-menu"), nullptr);
  EXPECT_EQ(pageItem->parentWidget(), bar.rightRegion());  // moved, not lost
}

TEST_F(AppToolbarTest, CreateMenuHonoursItsGate) {
  bool current = true;
  int created = 0;
  auto options = appOptions(ToolbarAccountUser{"u", "Ann", "ann", true});
  options.environment.createContextCurrent = [&] { return current; };
  options.environment.createActions.newDataset = [&] { ++created; };
  Toolbar bar(std::move(options));
  bar.resize(1200, 52);
  bar.show();
  QWidget* trigger = bar.item("jx-toolbar-create-trigger");
  ASSERT_NE(trigger, nullptr);
  ToolbarCommandMenu* menu = nullptr;
  for (QWidget* w = trigger; w && !menu; w = w->parentWidget()) menu = dynamic_cast<ToolbarCommandMenu*>(w);
  ASSERT_NE(menu, nullptr);
  current = false;
  menu->model().toggleMenu();
  EXPECT_FALSE(menu->model().isShowing());
  current = true;
  menu->model().toggleMenu();
  ASSERT_TRUE(menu->model().isShowing());
  platform::testing::pumpEvents(5);
  ASSERT_NE(menu->panel(), nullptr);
  auto* row = menu->panel()->findChild<QAbstractButton*>("jx-toolbar-create-dataset");
  ASSERT_NE(row, nullptr);
  current = false;
  row->click();
  EXPECT_EQ(created, 0);  // out of context: nothing happens
  current = true;
  row->click();
  EXPECT_EQ(created, 1);
  EXPECT_FALSE(menu->model().isShowing());
}

}  // namespace
}  // namespace varnook

#include "varnook/common/left_nav/left_nav_menu.h"

#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/platform_specific/web/nav/ui_kit_web_nav.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <limits>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_base_toolbar_button.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/left_nav/customer_navigation_panel.h"

#include "platform/testing/qt_test_env.h"
#include "varnook/routing/known_routes.h"

namespace varnook {
namespace {

using Id = LeftNavMenuId;
using platform::testing::pumpEvents;

std::vector<Id> ids(const std::vector<LeftNavEntry>& entries) {
  std::vector<Id> out;
  for (const auto& e : entries) {
    out.push_back(e.id);
    for (Id c : ids(e.children)) out.push_back(c);
  }
  return out;
}

ostrel_ui_kit::UIKitWebBaseToolbarButton* button(QWidget& root, const char* key) {
  return root.findChild<ostrel_ui_kit::UIKitWebBaseToolbarButton*>(key);
}

class LeftNavMenuTest : public platform::testing::QtTest {
 protected:
  std::unique_ptr<LeftNavBloc> bloc(std::optional<bool> restricted = std::nullopt) {
    restriction_ = restricted.value_or(false);
    return std::make_unique<LeftNavBloc>(std::make_shared<routing::HomePath>(), routes_.stream(),
                                         LeftNavUser{{"u", "cw", "cw", false}, ostrel_api::UserType::coworker},
                                         users_.stream(),
                                         LeftNavWorkRestriction{[this] { return restriction_; }, changes_.stream()});
  }
  bool restriction_ = false;
  platform::StreamController<routing::RoutePathPtr> routes_;
  platform::StreamController<std::optional<LeftNavUser>> users_;
  platform::StreamController<bool> changes_;
};

TEST_F(LeftNavMenuTest, EntriesFollowTheUsersKind) {
  auto b = bloc();
  pumpEvents();
  LeftNavItemFactory factory(b.get(), {});
  EXPECT_EQ(ids(factory.buildNavItemsTree(true, false, false)),
            (std::vector<Id>{Id::home, Id::datasetsHeader, Id::datasetsAddNew, Id::datasetsYourDatasets,
                             Id::slicesYourSlices, Id::datasetsPublicDatasets, Id::projectsHeader, Id::projectsAddNew,
                             Id::projectsYourProjects}));
  EXPECT_EQ(ids(factory.buildNavItemsTree(false, true, true)),
            (std::vector<Id>{Id::home, Id::helpCenter, Id::coworkerHeader, Id::coworkerLessons, Id::coworkerWallet,
                             Id::analyticsHeader, Id::analyticsOverview, Id::analyticsActiveUsers,
                             Id::analyticsSessionReplay, Id::analyticsEngagement, Id::analyticsHeatmap}));
  auto footer = factory.buildNavItemsFooter(true);
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_FALSE(footer[0].isEnabled);
  EXPECT_FALSE(footer[0].onPressed);
  EXPECT_TRUE(factory.buildNavItemsFooter(false).empty());
}

TEST_F(LeftNavMenuTest, RestrictedMenuShowsOnlyHome) {
  auto b = bloc(true);
  pumpEvents();
  LeftNavItemFactory factory(b.get(), {});
  EXPECT_EQ(ids(factory.buildNavItemsTree(true, true, true)), (std::vector<Id>{Id::home}));
  EXPECT_TRUE(factory.buildNavItemsFooter(true).empty());
}

TEST_F(LeftNavMenuTest, PressingSelectsClosesThenActs) {
  auto b = bloc();
  b->send<LeftNavMenuOpeningRequested>();
  pumpEvents();
  std::vector<Id> went;
  std::vector<std::string> tracked;
  LeftNavActions actions{[&](Id id) { went.push_back(id); }};
  actions.trackMenuSelection = [&](const std::string& item) {
    EXPECT_TRUE(went.empty()) << "the choice is tracked before the entry acts";
    tracked.push_back(item);
  };
  LeftNavMenuExpanded panel(b.get(), actions, LeftNavUser{{"u", "ann", "ann", false}, ostrel_api::UserType::customer},
                            true);
  panel.resize(300, 600);
  panel.show();
  auto* home = button(panel, "jx-customer-navigation-destination-home");
  ASSERT_NE(home, nullptr);
  QTest::mouseClick(home, Qt::LeftButton);
  pumpEvents();
  EXPECT_EQ(went, (std::vector<Id>{Id::home}));
  EXPECT_EQ(tracked, (std::vector<std::string>{"home"}));
  EXPECT_FALSE(b->state().isOpened);
  EXPECT_TRUE(b->state().getMenuItem(Id::home)->isActive);
  // The panel was rebuilt from the new state: the entry now shows selected.
  auto* rebuilt = panel.findChild<CustomerNavigationDestination*>("jx-customer-navigation-home");
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_TRUE(rebuilt->entry().isActive);
  EXPECT_EQ(rebuilt->foregroundColor(), ostrel_ui_kit::OstrelTokenTheme::of(&panel).brandText);
}

TEST_F(LeftNavMenuTest, GroupsOpenInPlaceAndTheFooterIsDisabled) {
  auto b = bloc();
  pumpEvents();
  LeftNavMenuExpanded panel(b.get(), {}, LeftNavUser{{"u", "ann", "ann", false}, ostrel_api::UserType::customer},
                            true);
  panel.show();
  auto* datasets = panel.findChild<CustomerNavigationSection*>("jx-customer-navigation-datasetsHeader");
  ASSERT_NE(datasets, nullptr);
  // Collapsed: the row alone; a press opens the group in place.
  if (datasets->entry().isExpanded) {
    QTest::mouseClick(button(panel, "jx-customer-navigation-section-datasetsHeader"), Qt::LeftButton);
    pumpEvents();
  }
  EXPECT_EQ(panel.findChild<QWidget*>("jx-customer-navigation-datasetsAddNew"), nullptr);
  QTest::mouseClick(button(panel, "jx-customer-navigation-section-datasetsHeader"), Qt::LeftButton);
  pumpEvents();
  EXPECT_NE(panel.findChild<QWidget*>("jx-customer-navigation-datasetsAddNew"), nullptr);
  // Without an action the destination cannot be pressed and is drawn in the secondary colour.
  auto* addNew = panel.findChild<CustomerNavigationDestination*>("jx-customer-navigation-datasetsAddNew");
  EXPECT_FALSE(addNew->isPressable());
  EXPECT_EQ(addNew->foregroundColor(), ostrel_ui_kit::OstrelTokenTheme::of(&panel).textSecondary);
  // Customers have no footer entries.
  EXPECT_EQ(panel.findChild<QWidget*>("jx-customer-navigation-userRankings"), nullptr);
}

TEST_F(LeftNavMenuTest, CoworkersGetTheExpandedWebPanel) {
  auto b = bloc();
  b->send<LeftNavMenuOpeningRequested>();
  pumpEvents();
  std::vector<Id> went;
  LeftNavMenuExpanded panel(b.get(), LeftNavActions{[&](Id id) { went.push_back(id); }},
                            LeftNavUser{{"u", "cw", "cw", false}, ostrel_api::UserType::coworker}, true);
  panel.resize(250, 600);
  panel.show();
  ASSERT_NE(panel.findChild<ostrel_ui_kit::UIKitWebNavExpanded*>(), nullptr);
  for (auto* w : panel.findChildren<QWidget*>()) EXPECT_EQ(dynamic_cast<CustomerNavigationPanel*>(w), nullptr);
  auto tile = [&](const QString& label) -> ostrel_ui_kit::UIKitWebSimpleNavTile* {
    for (auto* t : panel.findChildren<ostrel_ui_kit::UIKitWebSimpleNavTile*>()) {
      if (t->item().label == label) return t;
    }
    return nullptr;
  };
  ASSERT_NE(panel.findChild<ostrel_ui_kit::UIKitWebExpandingNavTile*>(), nullptr);  // "Account"
  auto* ranking = tile("Coworker Rankings");
  ASSERT_NE(ranking, nullptr);
  EXPECT_FALSE(ranking->item().enabled);
  auto* help = tile("Help Center");
  ASSERT_NE(help, nullptr);
  QTest::mouseClick(help->button(), Qt::LeftButton);
  pumpEvents();
  EXPECT_EQ(went, (std::vector<Id>{Id::helpCenter}));
  EXPECT_FALSE(b->state().isOpened);
  EXPECT_TRUE(b->state().getMenuItem(Id::helpCenter)->isActive);
}

TEST(LeftNavEntry, LegacyItemCarriesTheEntryAndItsChildren) {
  LeftNavEntry group{.id = Id::coworkerHeader, .icon = 0xE533, .selectedIcon = 0xE533, .title = "Account"};
  group.isExpanded = true;
  group.isActive = true;
  group.showAdminLabel = true;
  group.children.push_back(LeftNavEntry{.id = Id::coworkerLessons, .title = "Your Lessons", .isEnabled = false});
  const auto item = group.toLegacyItem();
  EXPECT_EQ(item.label, "Account");
  EXPECT_TRUE(item.selected);
  EXPECT_TRUE(item.initiallyExpanded);
  EXPECT_TRUE(item.showAdminLabel);
  ASSERT_EQ(item.children.size(), 1u);
  EXPECT_FALSE(item.children[0].enabled);
  EXPECT_EQ(item.selectedIcon->family, ostrel_ui_kit::UIKitIconFamily::solid);
}

TEST_F(LeftNavMenuTest, OnlyTheOverlayFollowsThePointer) {
  for (const bool docked : {false, true}) {
    SCOPED_TRACE(docked);
    auto b = bloc();
    pumpEvents();
    LeftNavMenuExpanded panel(b.get(), {}, std::nullopt, docked);
    EXPECT_EQ(panel.width(), 250 + (docked ? 0 : 24));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&panel, &enter);
    pumpEvents();
    EXPECT_EQ(b->state().isOpened, !docked);
    QEvent leave(QEvent::Leave);
    b->send<LeftNavMenuOpeningRequested>();
    pumpEvents();
    QApplication::sendEvent(&panel, &leave);
    pumpEvents();
    EXPECT_EQ(b->state().isOpened, docked);
  }
}

TEST(CustomerNavigationRowHeight, FollowsWindowClassAndTextSize) {
  EXPECT_EQ(customerNavigationRowHeight(840, 1), 40);
  EXPECT_EQ(customerNavigationRowHeight(839, 1), 48);
  EXPECT_EQ(customerNavigationRowHeight(400, 1), 48);
  EXPECT_NEAR(customerNavigationRowHeight(1200, 2), 13 * 2 * 1.43 + 16, 1e-9);
  EXPECT_EQ(customerNavigationRowHeight(1200, std::numeric_limits<double>::quiet_NaN()), 40);
}

TEST(LeftNavVersionText, EnglishIsVersionAndBuild) {
  EXPECT_EQ(LeftNavMenuExpanded::versionText(nullptr, "2.4.1", "311"), "2.4.1 (311)");
}

}  // namespace
}  // namespace varnook

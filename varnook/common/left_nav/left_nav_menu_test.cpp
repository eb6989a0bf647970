#include "varnook/common/left_nav/left_nav_menu.h"

#include <gtest/gtest.h>

#include <QToolButton>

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
  LeftNavMenuExpanded panel(b.get(), LeftNavActions{[&](Id id) { went.push_back(id); }}, 
                            LeftNavUser{{"u", "cw", "cw", false}, ostrel_api::UserType::coworker}, false);
  auto* help = panel.findChild<QToolButton*>("jx-customer-navigation-destination-helpCenter");
  ASSERT_NE(help, nullptr);
  help->click();
  pumpEvents();
  EXPECT_EQ(went, (std::vector<Id>{Id::helpCenter}));
  EXPECT_FALSE(b->state().isOpened);
  EXPECT_TRUE(b->state().getMenuItem(Id::helpCenter)->isActive);
  // The panel was rebuilt from the new state.
  auto* rebuilt = panel.findChild<QToolButton*>("jx-customer-navigation-destination-helpCenter");
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_TRUE(rebuilt->isChecked());
}

}  // namespace
}  // namespace varnook

#include "varnook/common/left_nav/left_nav_bloc.h"

#include <gtest/gtest.h>

#include "platform/testing/qt_test_env.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/routing/routes/profile_routes.h"

namespace varnook {
namespace {

using Id = LeftNavMenuId;
using platform::testing::pumpEvents;
using namespace routing;

LeftNavUser user(std::string handle, ostrel_api::UserType type = ostrel_api::UserType::customer) {
  return LeftNavUser{RouteUser{"6f1c2a3e-0000-4000-8000-000000000001", handle, handle, false}, type};
}

bool active(const LeftNavState& s, Id id) {
  auto item = s.getMenuItem(id);
  return item && item->isActive;
}

bool expanded(const LeftNavState& s, Id id) {
  auto g = std::dynamic_pointer_cast<const GroupHeaderMenuItem<Id>>(s.getMenuItem(id));
  return g && g->isExpanded;
}

class LeftNavBlocTest : public platform::testing::QtTest {
 protected:
  std::unique_ptr<LeftNavBloc> make(RoutePathPtr initial, std::optional<LeftNavUser> current) {
    return std::make_unique<LeftNavBloc>(std::move(initial), routes.stream(), std::move(current), users.stream(),
                                         LeftNavWorkRestriction{[this] { return restricted.value(); },
                                                                restricted.stream()});
  }
  platform::StreamController<RoutePathPtr> routes;
  platform::StreamController<std::optional<LeftNavUser>> users;
  platform::BehaviorSubject<bool> restricted{false};
};

TEST(LeftNavRoutes, MapRoutesToEntries) {
  const auto ann = std::optional<LeftNavUser>(user("ann"));
  struct Case {
    RoutePathPtr route;
    std::optional<LeftNavUser> user;
    std::optional<Id> id;
  };
  const Case cases[] = {
      {std::make_shared<HomePath>(), ann, Id::home},
      {std::make_shared<SessionsHomePath>(), ann, Id::home},
      {std::make_shared<CoworkerPath>(), ann, std::nullopt},
      {std::make_shared<ProfilePath>("bob"), ann, Id::profile},
      {std::make_shared<DatasetsPath>(ProfilePath("ann")), ann, Id::datasetsYourDatasets},
      {std::make_shared<DatasetOverviewPath>(ProfilePath("bob"), "cars"), ann, std::nullopt},
      {std::make_shared<DatasetOverviewPath>(ProfilePath("ann"), "cars"), std::nullopt, std::nullopt},
      {std::make_shared<DatasetAddPath>(ProfilePath("bob")), ann, Id::datasetsAddNew},
      {std::make_shared<ModelsPath>(ProfilePath("ann")), ann, Id::projectsYourProjects},
      {std::make_shared<ExportsPath>(ProfilePath("ann")), ann, Id::projectsExports},
      {std::make_shared<AnalyticsHeatmapPath>(), ann, Id::analyticsHeatmap},
      {std::make_shared<OrganizationsPath>(ProfilePath("ann")), ann, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(leftNavMenuIdForRoute(*c.route, c.user), c.id) << c.route->debugString();
  }
}

TEST(LeftNavState, CopyAndEquality) {
  LeftNavState s(completeMenuStructure(), false, false);
  // Explicit items win over a transformation given in the same call.
  LeftNavState::CopyArgs args;
  args.items = MenuItemList<Id>{std::make_shared<const SimpleMenuItem<Id>>(Id::home)};
  args.transformation = [](const MenuItemPtr<Id>& i) { return i->copyWithActive(true); };
  auto copied = s.copy(std::move(args));
  ASSERT_EQ(copied.items.size(), 1u);
  EXPECT_FALSE(copied.items[0]->isActive);
  EXPECT_TRUE(s == s.copy(Id::helpCenter, noOpMenuItemTransformation<Id>));  // active id aside
  EXPECT_FALSE(s == s.copy(LeftNavState::CopyArgs{.isOpened = true}));
  EXPECT_EQ(menuIdText(Id::datasetsYourDatasets), "LeftNavMenuId.datasetsYourDatasets");
}

TEST_F(LeftNavBlocTest, FollowsRoutesAndTheSignedInUser) {
  auto bloc = make(std::make_shared<DatasetsPath>(ProfilePath("ann")), user("ann"));
  pumpEvents();
  EXPECT_TRUE(active(bloc->state(), Id::datasetsYourDatasets));
  EXPECT_TRUE(active(bloc->state(), Id::datasetsHeader));

  routes.add(std::make_shared<DatasetItemsPath>(ProfilePath("bob"), "cars"));
  pumpEvents();
  EXPECT_FALSE(active(bloc->state(), Id::datasetsYourDatasets));
  EXPECT_FALSE(active(bloc->state(), Id::datasetsHeader));

  // Signing in as bob re-evaluates without a route change.
  users.add(user("bob"));
  pumpEvents();
  EXPECT_TRUE(active(bloc->state(), Id::datasetsYourDatasets));
  users.add(std::nullopt);
  pumpEvents();
  EXPECT_FALSE(active(bloc->state(), Id::datasetsYourDatasets));
}

TEST_F(LeftNavBlocTest, FlagsAndCollapsing) {
  auto bloc = make(std::make_shared<HomePath>(), std::nullopt);
  bloc->send<LeftNavMenuOpeningRequested>();
  pumpEvents();
  EXPECT_TRUE(bloc->state().isOpened);
  bloc->send<LeftNavSidebarToggleRequested>();
  pumpEvents();
  EXPECT_FALSE(bloc->state().isOpened);
  EXPECT_TRUE(bloc->state().isSidebarCollapsed);

  bloc->toggleExpanded(Id::analyticsHeader);
  pumpEvents();
  EXPECT_TRUE(expanded(bloc->state(), Id::analyticsHeader));
  bloc->send<LeftNavCollapseAllRequested>();
  pumpEvents();
  for (Id g : {Id::datasetsHeader, Id::projectsHeader, Id::modelsHeader, Id::coworkerHeader, Id::analyticsHeader}) {
    EXPECT_FALSE(expanded(bloc->state(), g));
  }
  EXPECT_TRUE(active(bloc->state(), Id::home));
  EXPECT_TRUE(bloc->state().isSidebarCollapsed);
}

TEST_F(LeftNavBlocTest, WorkRestrictionLeavesOnlyHomeForCoworkers) {
  auto bloc = make(std::make_shared<HomePath>(), user("cw", ostrel_api::UserType::coworker));
  bloc->toggleExpanded(Id::analyticsHeader);
  pumpEvents();
  int emissions = 0;
  auto sub = bloc->listen([&](const LeftNavState&) { ++emissions; });

  restricted.add(true);
  pumpEvents();
  ASSERT_EQ(bloc->state().items.size(), 1u);
  EXPECT_EQ(bloc->state().items[0]->id, Id::home);
  EXPECT_FALSE(bloc->state().items[0]->isActive);
  bloc->send<LeftNavMenuWorkforceAvailabilityChanged>();  // same restriction: nothing
  pumpEvents();
  EXPECT_EQ(emissions, 1);

  routes.add(std::make_shared<ProfilePath>("cw"));  // no such entry now: the state stays
  pumpEvents();
  EXPECT_EQ(emissions, 1);

  restricted.add(false);
  pumpEvents();
  EXPECT_EQ(bloc->state().items.size(), completeMenuStructure().size());
  EXPECT_FALSE(expanded(bloc->state(), Id::analyticsHeader));
  EXPECT_FALSE(active(bloc->state(), Id::profile));

  bloc->close();
  routes.add(std::make_shared<HomePath>());  // after close: nothing happens
  pumpEvents();
  EXPECT_FALSE(active(bloc->state(), Id::home));
}

}  // namespace
}  // namespace varnook

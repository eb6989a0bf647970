#include "varnook/utils/ui_context_operations.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "platform/providers/registry.h"
#include "platform/testing/qt_test_env.h"
#include "varnook/routing/app_container/page_content_stack.h"
#include "varnook/routing/known_routes.h"

namespace varnook::ui_context {
namespace {

using routing::CurrentRouteKnown;
using routing::ProfilePath;

routing::CurrentRouteState at(routing::RoutePathPtr path) { return CurrentRouteKnown{{std::move(path)}, 0}; }

const routing::RouteUser kAlice{"6a1f0c1e-2b3d-4e5f-8a9b-0c1d2e3f4a5b", "Alice", "alice", false};

std::string creation(const ProjectCreationContext& c) {
  const auto path = currentProjectCreationPath(c);
  if (!path) return "none";
  return path->profileName() + (path->isOrganizationScoped() ? " org" : " own");
}

TEST(UiContextOperations, ProfileOfThePage) {
  EXPECT_EQ(currentOrCurrentUserProfilePath(
                at(std::make_shared<routing::OrgSettingsPath>("acme", common::OrgSettingsMenuId::general)), kAlice)
                ->profileName(),
            "acme");
  EXPECT_EQ(currentOrCurrentUserProfilePath(at(std::make_shared<ProfilePath>("bob")), kAlice)->profileName(), "bob");
  EXPECT_EQ(currentOrCurrentUserProfilePath(routing::CurrentRouteInitial{}, kAlice)->profileName(), "alice");
  EXPECT_EQ(currentOrCurrentUserProfilePath(routing::CurrentRouteInitial{}, std::nullopt), std::nullopt);
}

TEST(UiContextOperations, WhereANewProjectIsCreated) {
  ProjectCreationContext c{at(std::make_shared<ProfilePath>("bob")), kAlice, std::nullopt, {}};
  EXPECT_EQ(creation(c), "none");  // another profile, organizations not loaded, no staff
  c.knownOrganizationSlugs = std::set<std::string>{"bob"};
  EXPECT_EQ(creation(c), "bob org");
  c.knownOrganizationSlugs = std::set<std::string>{"acme"};
  EXPECT_EQ(creation(c), "alice own");

  c.user->isStaff = true;
  c.knownOrganizationSlugs.reset();
  EXPECT_EQ(creation(c), "none");  // owner type not resolved yet
  c.resolvedProfileOwnerTypes["bob"] = ProfileOwnerType::organization;
  EXPECT_EQ(creation(c), "bob org");
  c.resolvedProfileOwnerTypes["bob"] = ProfileOwnerType::resolutionFailed;
  c.knownOrganizationSlugs = std::set<std::string>{};
  EXPECT_EQ(creation(c), "none");

  c.route = at(std::make_shared<ProfilePath>("@Alice"));
  EXPECT_EQ(creation(c), "alice own");
  c.route = at(std::make_shared<routing::OrgSettingsPath>("acme", common::OrgSettingsMenuId::members));
  EXPECT_EQ(creation(c), "acme org");
  c.route = routing::CurrentRouteInitial{};
  EXPECT_EQ(creation(c), "alice own");
  c.user.reset();
  EXPECT_EQ(creation(c), "none");
}

class UiContextWidgets : public platform::testing::QtTest {};

TEST_F(UiContextWidgets, AncestorSearchesAndNotifications) {
  QWidget root;
  auto* frame = new QFrame(&root);
  auto* label = new QLabel(frame);
  EXPECT_EQ(findAllAncestorWidgetsOfType<QFrame>(label), QList<QFrame*>{frame});
  EXPECT_EQ(findAllAncestorWidgetsOfType<QWidget>(label), (QList<QWidget*>{frame, &root}));
  EXPECT_TRUE(findAllAncestorWidgetsOfType(&root).isEmpty());
  EXPECT_EQ(checkSelfAndFindAllAncestorWidgetsOfType<QFrame>(label).size(), 2);  // a QLabel is a QFrame

  auto registry = platform::Registry::createRoot();
  auto bloc = std::make_shared<ostrel_common::OsNotificationBloc>();
  registry->provide(bloc);
  ostrel_common::OsNotification note("Saved", "Dataset", ostrel_common::OsNotificationType::success);
  showNotification(*registry, note);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return bloc->state().notifications.size() == 1; }));
  closeNotification(*registry, note.key);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return bloc->state().notifications.empty(); }));
}

// A page never shown: the stack only needs its key.
class KeyedPage : public routing::RoutePageContent {
 public:
  KeyedPage(routing::RoutePathPtr path, std::string key)
      : RoutePageContent(std::move(path), routing::PageKey(std::move(key))) {}
  std::unique_ptr<routing::RoutePageContentState> createState() const override { return nullptr; }
};

TEST_F(UiContextWidgets, TopRouteNameIsTheKeyOfTheTopmostPageOfTheNearestStack) {
  QWidget window;
  routing::PageContentStackWithDelayedStateCreation stack(platform::Registry::createRoot(), &window);
  auto* inside = new QLabel(&stack);
  EXPECT_EQ(TopRouteFinder::getTopRouteName(inside), std::nullopt);  // empty stack

  const auto home = std::make_shared<KeyedPage>(std::make_shared<routing::HomePath>(), "home-page");
  const auto settings = std::make_shared<KeyedPage>(std::make_shared<routing::PapersPath>(), "settings-page");
  stack.update({home, settings}, nullptr);
  EXPECT_EQ(TopRouteFinder::getTopRouteName(inside), "settings-page");
  EXPECT_EQ(TopRouteFinder::getTopRouteName(&stack), "settings-page");
  stack.update({home}, nullptr);  // popped
  EXPECT_EQ(TopRouteFinder::getTopRouteName(inside), "home-page");

  EXPECT_EQ(TopRouteFinder::getTopRouteName(&window), std::nullopt);  // above the stack
  EXPECT_EQ(TopRouteFinder::getTopRouteName(nullptr), std::nullopt);
}

}  // namespace
}  // namespace varnook::ui_context

#include "varnook/routing/app_container/app_container.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include "platform/providers/registry.h"
#include "varnook/routing/app_container/entries_tracking_overlay.h"
#include "varnook/routing/app_container/page_content_stack.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/page_frame/route_page_frame.h"
#include "varnook/routing/page_map.h"
#include "varnook/routing/routes_config.h"
#include "varnook/routing/testing/route_state_fixture.h"

namespace varnook::routing {
namespace {

// A page that counts its states and says in the toolbar which route it shows.
struct PageLog {
  int statesCreated = 0;
  int updates = 0;
};

class CountingPage : public RoutePageContent {
 public:
  CountingPage(RoutePathPtr path, std::shared_ptr<PageLog> log) : RoutePageContent(std::move(path)), log_(std::move(log)) {}
  std::unique_ptr<RoutePageContentState> createState() const override;
  std::shared_ptr<PageLog> log_;
};

class CountingState : public RoutePageContentState {
 public:
  explicit CountingState(std::shared_ptr<PageLog> log) : log_(std::move(log)) { ++log_->statesCreated; }

 protected:
  RoutePageFrameConfig initialPageFrameConfig() override {
    RoutePageFrameConfig config;
    const std::string title = routePath()->fullUrl();
    config.toolbarConfig.center = toolbarItems([title] {
      auto* label = new QLabel(QString::fromStdString(title));
      label->setObjectName("page-title");
      return std::vector<QWidget*>{label};
    });
    return config;
  }
  void didUpdatePage(const RoutePageContent&) override {
    ++log_->updates;
    refreshPageFrameConfig();
  }

 private:
  std::shared_ptr<PageLog> log_;
};

std::unique_ptr<RoutePageContentState> CountingPage::createState() const {
  return std::make_unique<CountingState>(log_);
}

class AppContainerTest : public RouteStateFixture {
 protected:
  void SetUp() override {
    RouteStateFixture::SetUp();
    registerPage<SettingsPath>();
    registerPage<ArticlePath>();
    registerPage<HomePath>();
    registerPage<PapersPath>();
  }
  void TearDown() override {
    container.reset();
    registry.reset();
    RouteStateFixture::TearDown();
  }
  template <typename R>
  void registerPage() {
    PageMap::instance().registerPage<R>([log = logs](const RoutePathPtr& path) -> RoutePageContentPtr {
      auto& entry = (*log)[path->fullUrl()];
      if (!entry) entry = std::make_shared<PageLog>();
      return std::make_shared<CountingPage>(path, entry);
    });
  }
  void open(const std::string& userJson) {
    start(userJson);
    registry = platform::Registry::createRoot();
    registry->provide<CurrentRouteBloc>(routes);
    container = std::make_unique<AppContainer>(registry);
    container->resize(1200, 800);
    container->show();
  }
  PageLog& log(const std::string& address) {
    auto& entry = (*logs)[address];
    if (!entry) entry = std::make_shared<PageLog>();
    return *entry;
  }
  QString shownTitle() const {
    auto* label = container->frame()->toolbar()->findChild<QLabel*>("page-title");
    return label ? label->text() : QString();
  }
  static CurrentRouteKnown known(std::initializer_list<const char*> addresses, int index) {
    CurrentRouteKnown state;
    for (const char* a : addresses) state.stack.push_back(getRouteStack(a).back());
    state.index = index;
    return state;
  }

  std::shared_ptr<std::map<std::string, std::shared_ptr<PageLog>>> logs =
      std::make_shared<std::map<std::string, std::shared_ptr<PageLog>>>();
  std::shared_ptr<platform::Registry> registry;
  std::unique_ptr<AppContainer> container;
};

TEST_F(AppContainerTest, ShowsTheLoadingViewUntilTheRouteIsKnown) {
  start("", /*checkNow=*/false);
  registry = platform::Registry::createRoot();
  registry->provide<CurrentRouteBloc>(routes);
  container = std::make_unique<AppContainer>(registry);
  EXPECT_EQ(container->findChild<QWidget*>("jx-app-loading-mark")->accessibleName(), "Loading Varnook");
  EXPECT_EQ(container->frame(), nullptr);
  checkAuthentication();
  go("/papers/");
  ASSERT_NE(container->frame(), nullptr);
}

TEST_F(AppContainerTest, KeepsPageContentsOfUnchangedRoutesAndRebuildsFromTheFirstChange) {
  open(user(""));
  container->onKnown(known({"/", "/settings/profile", "/article/b"}, 2));
  const auto before = container->pageContents();
  container->onKnown(known({"/", "/settings/profile", "/article/b", "/papers/"}, 3));
  auto after = container->pageContents();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);

  // Replacing the middle route renews it and everything above, even an equal route.
  container->onKnown(known({"/", "/settings/account", "/article/b"}, 2));
  after = container->pageContents();
  EXPECT_EQ(after[0], before[0]);
  EXPECT_NE(after[1], before[1]);
  EXPECT_NE(after[2], before[2]);
}

TEST_F(AppContainerTest, APageStateIsMadeWhenItsPageIsFirstCurrentAndKeptWhileItsRouteStays) {
  open(user(""));
  // The route state holder already showed home once; its page ended with that stack.
  const int homeStates = log("/").statesCreated;
  container->onKnown(known({"/papers/"}, 0));
  // A deep link: only the current page gets a state.
  container->onKnown(known({"/", "/settings/profile", "/article/a"}, 2));
  EXPECT_EQ(log("/article/a").statesCreated, 1);
  EXPECT_EQ(log("/settings/profile").statesCreated, 0);
  container->onKnown(known({"/", "/settings/profile", "/article/a"}, 1));
  EXPECT_EQ(log("/settings/profile").statesCreated, 1);
  EXPECT_EQ(log("/").statesCreated, homeStates);
  container->onKnown(known({"/", "/settings/profile", "/article/a"}, 2));
  EXPECT_EQ(log("/article/a").statesCreated, 1);
  EXPECT_EQ(container->pageStack()->slotCount(), 3u);
  // A route that leaves the stack ends its page.
  container->onKnown(known({"/", "/papers/"}, 1));
  EXPECT_EQ(container->pageStack()->slotCount(), 2u);
}

TEST_F(AppContainerTest, TheCurrentPageBindsTheFrameAndAPoppedToPageRebindsAtOnce) {
  open(user(""));
  go("/settings/profile");
  settle();
  EXPECT_EQ(shownTitle(), "/settings/profile");
  routes->add(CurrentRoutePushRequested{getRouteStack("/article/x").back()});
  settle();
  EXPECT_EQ(shownTitle(), "/article/x");
  EXPECT_EQ(container->window()->windowTitle(), "Article · x");
  routes->add(CurrentRoutePopRequested{});
  pumpEvents(0);
  EXPECT_EQ(shownTitle(), "/settings/profile");
  EXPECT_EQ(log("/settings/profile").statesCreated, 1);
}

TEST_F(AppContainerTest, NewQueryValuesOfTheSamePageKeepItsState) {
  open(user(""));
  go("/papers/?q=cars");
  settle();
  go("/papers/?q=boats");
  settle();
  EXPECT_EQ(log("/papers/?q=cars").statesCreated, 1);
  EXPECT_EQ(log("/papers/?q=cars").updates, 1);
  EXPECT_EQ(log("/papers/?q=boats").statesCreated, 0);
  EXPECT_EQ(shownTitle(), "/papers/?q=boats");
}

TEST_F(AppContainerTest, PopupsOfAPageCloseWhenTheUserMovesToAnotherPage) {
  open(user(""));
  go("/settings/profile");
  settle();
  auto* dialog = new QDialog(container.get());
  dialog->show();
  QPointer<QDialog> tracked(dialog);
  EntriesTrackingOverlay::of(container->pageStack())->insertAll({dialog});
  // The same page with other values keeps it.
  go("/settings/profile");
  settle();
  EXPECT_TRUE(tracked);
  go("/article/z");
  settle();
  pumpEvents(10);
  EXPECT_TRUE(!tracked || !tracked->isVisible());
  EXPECT_EQ(EntriesTrackingOverlay::of(container->pageStack())->trackedCount(), 0u);
}

}  // namespace
}  // namespace varnook::routing

#include "varnook/routing/navigation_history/navigation_history_listener.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/testing/debug_print_capture.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/delegates/platform_history.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/navigation_history/navigation_history_cubit.h"
#include "varnook/routing/navigation_history/navigation_shortcuts.h"
#include "varnook/routing/navigation_history/testing/history_text.h"
#include "varnook/routing/testing/routes_fixture.h"
#include "varnook/utils/navigation.h"

namespace varnook::routing {
namespace {

// The history fed by the real route state holder.
class NavigationHistoryListenerTest : public RegistryRoutesFixture {
 protected:
  void SetUp() override {
    RegistryRoutesFixture::SetUp();
    registry->provide<NavigationHistoryCubit>(history);
    listener = std::make_unique<NavigationHistoryListener>(routes, history);
    signInNow();
  }
  void TearDown() override {
    listener.reset();
    RegistryRoutesFixture::TearDown();
  }

  std::string recorded() const { return testing::historyText(history->state()); }

  std::shared_ptr<NavigationHistoryCubit> history = std::make_shared<NavigationHistoryCubit>();
  std::unique_ptr<NavigationHistoryListener> listener;
};

TEST_F(NavigationHistoryListenerTest, RecordsEachPageAndWalksBackAndForth) {
  // The start address "/" resolved once the user was known.
  EXPECT_EQ(recorded(), "[/]");
  navigation::goToUrl(*registry, "/settings/profile");
  settle();
  navigation::push(*registry, std::make_shared<const ArticlePath>("a1"));
  settle();
  // Asking for the page already shown records nothing.
  navigation::reload(*registry);
  settle();
  EXPECT_EQ(recorded(), "/ /settings/profile [/article/a1]");

  EXPECT_TRUE(navigation::back(*registry));
  settle();
  EXPECT_EQ(current(), "/settings/profile");
  EXPECT_TRUE(navigation::back(*registry));
  settle();
  EXPECT_EQ(current(), "/");
  EXPECT_FALSE(navigation::back(*registry));
  EXPECT_EQ(recorded(), "[/] /settings/profile /article/a1");
  // Stepping back adds no platform history entry; the new address replaced nothing either.
  const auto platformEntries = PlatformHistory::instance().entries().size();

  EXPECT_TRUE(navigation::forward(*registry));
  settle();
  EXPECT_EQ(current(), "/settings/profile");
  EXPECT_EQ(recorded(), "/ [/settings/profile] /article/a1");
  EXPECT_EQ(PlatformHistory::instance().entries().size(), platformEntries);

  // A pop is a change of page like any other: the forward entry goes.
  navigation::push(*registry, std::make_shared<const ArticlePath>("a2"));
  settle();
  navigation::pop(*registry);
  settle();
  EXPECT_EQ(current(), "/settings/profile");
  EXPECT_EQ(recorded(), "/ /settings/profile /article/a2 [/settings/profile]");
}

TEST_F(NavigationHistoryListenerTest, AStepBackThatTheGuardRedirectsRecordsTheTarget) {
  navigation::goToUrl(*registry, "/settings/profile");
  settle();
  navigation::push(*registry, std::make_shared<const ArticlePath>("a1"));
  settle();
  platform::testing::run(auth->logOut());
  settle();
  EXPECT_EQ(recorded(), "/ /settings/profile /article/a1 [/login?redirect=%2Farticle%2Fa1]");
  // Signed out, the page one step back leads to the login of that same page: nothing new.
  EXPECT_TRUE(navigation::back(*registry));
  settle();
  EXPECT_EQ(current(), "/login?redirect=%2Farticle%2Fa1");
  EXPECT_EQ(recorded(), "/ /settings/profile [/article/a1] /login?redirect=%2Farticle%2Fa1");
  // The next step back lands on another login address, which replaces the forward entries.
  EXPECT_TRUE(navigation::back(*registry));
  settle();
  EXPECT_EQ(current(), "/login?redirect=%2Fsettings%2Fprofile");
  EXPECT_EQ(recorded(), "/ /settings/profile [/login?redirect=%2Fsettings%2Fprofile]");
}

TEST_F(NavigationHistoryListenerTest, AListenerStartedOnAKnownPageRecordsIt) {
  navigation::goToUrl(*registry, "/settings/profile");
  settle();
  auto lateHistory = std::make_shared<NavigationHistoryCubit>();
  NavigationHistoryListener late(routes, lateHistory);
  ASSERT_NE(lateHistory->state().currentPath(), nullptr);
  EXPECT_EQ(lateHistory->state().currentPath()->fullUrl(), "/settings/profile");
}

TEST_F(NavigationHistoryListenerTest, KeysAndMouseButtonsStepBackAndForward) {
  navigation::goToUrl(*registry, "/settings/profile");
  settle();
  QWidget window;
  auto* child = new QWidget(&window);
  window.resize(200, 200);
  child->setGeometry(0, 0, 100, 100);
  new NavigationShortcuts(&window, registry);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  QTest::keyClick(child, Qt::Key_Left, Qt::AltModifier);
  settle();
  EXPECT_EQ(current(), "/");
  QTest::keyClick(child, Qt::Key_Right, Qt::AltModifier);
  settle();
  EXPECT_EQ(current(), "/settings/profile");
  QTest::mouseClick(child, Qt::BackButton);
  settle();
  EXPECT_EQ(current(), "/");
  QTest::mouseClick(child, Qt::ForwardButton);
  settle();
  EXPECT_EQ(current(), "/settings/profile");
  // Other buttons and other windows are left alone.
  QTest::mouseClick(child, Qt::LeftButton);
  QWidget other;
  QTest::mouseClick(&other, Qt::BackButton);
  settle();
  EXPECT_EQ(current(), "/settings/profile");
}

TEST(Navigation, WithoutTheServicesNothingHappens) {
  platform::testing::DebugPrintCapture printed;
  auto registry = platform::Registry::createRoot();
  EXPECT_FALSE(navigation::back(*registry));
  EXPECT_FALSE(navigation::forward(*registry));
  EXPECT_TRUE(printed.lines().empty());
  // A missing route state holder is reported, never thrown at the view.
  navigation::goToUrl(*registry, "/papers/");
  navigation::pop(*registry);
  navigation::reload(*registry);
  EXPECT_TRUE(printed.printed("CurrentRouteBloc"));
  registry->provide<NavigationHistoryCubit>(std::make_shared<NavigationHistoryCubit>());
  registry->read<NavigationHistoryCubit>()->recordNavigation(std::make_shared<const ArticlePath>("a1"));
  registry->read<NavigationHistoryCubit>()->recordNavigation(std::make_shared<const ArticlePath>("a2"));
  EXPECT_FALSE(navigation::back(*registry));
  EXPECT_EQ(registry->read<NavigationHistoryCubit>()->state().currentIndex, 1);
}

}  // namespace
}  // namespace varnook::routing

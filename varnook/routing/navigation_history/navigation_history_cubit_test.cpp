#include "varnook/routing/navigation_history/navigation_history_cubit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "varnook/routing/navigation_history/testing/history_text.h"
#include "varnook/routing/routes_config.h"

namespace varnook::routing {
namespace {

RoutePathPtr at(const std::string& address) { return getRouteStack(address).back(); }

using testing::historyText;

// Runs "+/a" (record), "<" (back) and ">" (forward); each step's answer is appended: the address
// reached, or "-" when there was none.
std::string runSteps(NavigationHistoryCubit& cubit, const std::string& steps) {
  std::istringstream in(steps);
  std::string step;
  std::string answers;
  while (in >> step) {
    if (step[0] == '+') {
      cubit.recordNavigation(at(step.substr(1)));
      continue;
    }
    const auto path = step == "<" ? cubit.goBack() : cubit.goForward();
    answers += (answers.empty() ? "" : " ") + (path ? path->fullUrl() : std::string("-"));
  }
  return answers;
}

TEST(NavigationHistoryCubit, RecordsAndWalksTheHistory) {
  const struct {
    const char* steps;
    const char* history;
    const char* answers;
  } cases[] = {
      {"", "", ""},
      {"< >", "", "- -"},
      {"+/papers/ +/papers/", "[/papers/]", ""},
      {"+/papers/ +/@ann +/papers/", "/papers/ /@ann [/papers/]", ""},
      {"+/papers/ +/@ann +/settings/profile < <", "[/papers/] /@ann /settings/profile", "/@ann /papers/"},
      // Back on the first and forward on the last give nothing and move nothing.
      {"+/papers/ +/@ann < <", "[/papers/] /@ann", "/papers/ -"},
      {"+/papers/ +/@ann < > >", "/papers/ [/@ann]", "/papers/ /@ann -"},
      // A new page after two steps back drops both forward entries.
      {"+/papers/ +/@ann +/settings/profile < < +/datasets/", "/papers/ [/datasets/]", "/@ann /papers/"},
      // Reaching the page a step back already shows records nothing and keeps the forward entry.
      {"+/papers/ +/@ann < +/papers/ >", "/papers/ [/@ann]", "/papers/ /@ann"},
  };
  for (const auto& c : cases) {
    NavigationHistoryCubit cubit;
    EXPECT_EQ(runSteps(cubit, c.steps), c.answers) << c.steps;
    EXPECT_EQ(historyText(cubit.state()), c.history) << c.steps;
  }
}

TEST(NavigationHistoryCubit, StateReportsItsPosition) {
  NavigationHistoryCubit cubit;
  EXPECT_EQ(cubit.state().currentIndex, -1);
  EXPECT_EQ(cubit.state().currentPath(), nullptr);
  EXPECT_FALSE(cubit.state().canGoBack());
  EXPECT_FALSE(cubit.state().canGoForward());
  runSteps(cubit, "+/papers/ +/@ann +/settings/profile < <");
  EXPECT_EQ(cubit.state().currentPath()->fullUrl(), "/papers/");
  EXPECT_FALSE(cubit.state().canGoBack());
  EXPECT_TRUE(cubit.state().canGoForward());
  runSteps(cubit, ">");
  EXPECT_TRUE(cubit.state().canGoBack());
  EXPECT_TRUE(cubit.state().canGoForward());
  // Out of range gives no current path.
  EXPECT_EQ(cubit.state().copyWith(7).currentPath(), nullptr);
  // Entries compare as routes: another object for the same place is the same history.
  const auto copy = cubit.state().copyWith(1, std::vector<RoutePathPtr>{at("/papers/"), at("/@ann"),
                                                                         at("/settings/profile")});
  EXPECT_EQ(copy, cubit.state());
  EXPECT_NE(copy.copyWith(2), cubit.state());
}

TEST(NavigationHistoryCubit, KeepsTheFiftyNewestPages) {
  NavigationHistoryCubit cubit;
  std::vector<NavigationHistoryState> seen;
  auto subscription = cubit.listen([&](const NavigationHistoryState& s) { seen.push_back(s); });
  for (int i = 1; i <= 51; ++i) cubit.recordNavigation(at("/article/a" + std::to_string(i)));
  const auto& state = cubit.state();
  ASSERT_EQ(state.history.size(), 50u);
  EXPECT_EQ(state.history.front()->fullUrl(), "/article/a2");
  EXPECT_EQ(state.currentIndex, 49);
  EXPECT_EQ(state.currentPath()->fullUrl(), "/article/a51");
  EXPECT_EQ(seen.size(), 51u);
}

TEST(NavigationHistoryCubit, AClosedHistoryNeitherRecordsNorMoves) {
  NavigationHistoryCubit cubit;
  runSteps(cubit, "+/papers/ +/@ann");
  cubit.close();
  EXPECT_EQ(runSteps(cubit, "< +/datasets/"), "-");
  EXPECT_EQ(historyText(cubit.state()), "/papers/ [/@ann]");
  cubit.recordNavigation(nullptr);
  EXPECT_EQ(cubit.state().history.size(), 2u);
}

}  // namespace
}  // namespace varnook::routing

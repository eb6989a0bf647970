#include "varnook/routing/navigation_history/navigation_history_cubit.h"

#include <algorithm>

namespace varnook::routing {

RoutePathPtr NavigationHistoryState::currentPath() const {
  if (currentIndex < 0 || currentIndex >= static_cast<int>(history.size())) return nullptr;
  return history[static_cast<std::size_t>(currentIndex)];
}

NavigationHistoryState NavigationHistoryState::copyWith(int newIndex,
                                                        std::optional<std::vector<RoutePathPtr>> newHistory) const {
  NavigationHistoryState next = *this;
  next.currentIndex = newIndex;
  if (newHistory) next.history = std::move(*newHistory);
  return next;
}

bool NavigationHistoryState::operator==(const NavigationHistoryState& other) const {
  return currentIndex == other.currentIndex &&
         std::equal(history.begin(), history.end(), other.history.begin(), other.history.end(),
                    [](const RoutePathPtr& a, const RoutePathPtr& b) { return a == b || (a && b && *a == *b); });
}

void NavigationHistoryCubit::recordNavigation(const RoutePathPtr& path) {
  if (!path) return;
  const auto& current = state();
  if (const auto here = current.currentPath(); here && here->fullUrl() == path->fullUrl()) return;
  // Only the entries up to the current one stay; none while the index is -1.
  const auto kept = std::clamp(current.currentIndex + 1, 0, static_cast<int>(current.history.size()));
  std::vector<RoutePathPtr> history(current.history.begin(), current.history.begin() + kept);
  history.push_back(path);
  if (history.size() > kMaxEntries) history.erase(history.begin(), history.end() - kMaxEntries);
  const int last = static_cast<int>(history.size()) - 1;
  emit(current.copyWith(last, std::move(history)));
}

RoutePathPtr NavigationHistoryCubit::goBack() { return moveTo(state().currentIndex - 1); }

RoutePathPtr NavigationHistoryCubit::goForward() { return moveTo(state().currentIndex + 1); }

RoutePathPtr NavigationHistoryCubit::moveTo(int index) {
  // A closed history no longer moves, so it hands out nothing either.
  if (isClosed() || index < 0 || index >= static_cast<int>(state().history.size())) return nullptr;
  emit(state().copyWith(index));
  return state().currentPath();
}

}  // namespace varnook::routing

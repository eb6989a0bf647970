#pragma once
// The in-app history behind the toolbar's back and forward buttons: every distinct page reached,
// oldest first, with the position of the current one.
#include <optional>
#include <vector>

#include "varnook/routing/route_path.h"

namespace varnook::routing {

struct NavigationHistoryState {
  std::vector<RoutePathPtr> history;
  // -1 while the history is empty.
  int currentIndex = -1;

  // The entry at `currentIndex` when in range, else null.
  RoutePathPtr currentPath() const;
  bool canGoBack() const { return currentIndex >= 1; }
  bool canGoForward() const { return currentIndex < static_cast<int>(history.size()) - 1; }

  NavigationHistoryState copyWith(int newIndex, std::optional<std::vector<RoutePathPtr>> newHistory = {}) const;

  // Entries compare as routes, not as objects.
  bool operator==(const NavigationHistoryState& other) const;
};

}  // namespace varnook::routing

#pragma once
// Records the pages the user reaches and walks back and forth through them. It holds routes, not
// pages: stepping back asks for that address again, guard included. Never persisted.
#include <cstddef>

#include "platform/state/cubit.h"
#include "varnook/routing/navigation_history/navigation_history_state.h"

namespace varnook::routing {

class NavigationHistoryCubit : public platform::Cubit<NavigationHistoryState> {
 public:
  static constexpr std::size_t kMaxEntries = 50;

  NavigationHistoryCubit() : Cubit(NavigationHistoryState{}) {}

  // A newly reached page: forward entries are dropped; the same address as the current entry
  // changes nothing.
  void recordNavigation(const RoutePathPtr& path);
  // The route one step back (or forward), now current; null when there is none.
  RoutePathPtr goBack();
  RoutePathPtr goForward();

 private:
  RoutePathPtr moveTo(int index);
};

}  // namespace varnook::routing

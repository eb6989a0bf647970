#pragma once
#include <string>

#include "varnook/routing/navigation_history/navigation_history_state.h"

namespace varnook::routing::testing {

// "/a /b [/c]": the history's addresses, the current one in brackets.
inline std::string historyText(const NavigationHistoryState& state) {
  std::string out;
  for (std::size_t i = 0; i < state.history.size(); ++i) {
    const auto url = state.history[i]->fullUrl();
    out += (out.empty() ? "" : " ") + (static_cast<int>(i) == state.currentIndex ? "[" + url + "]" : url);
  }
  return out;
}

}  // namespace varnook::routing::testing

#pragma once
// What the page-session tracker records for a place: its analytics screen name and the
// properties that identify it, in a fixed order.
#include <string>
#include <utility>
#include <vector>

namespace varnook::routing {

struct PageSessionTrackerScreenInfo {
  using Properties = std::vector<std::pair<std::string, std::string>>;

  std::string screenName;
  Properties properties;  // empty when the screen records none

  bool operator==(const PageSessionTrackerScreenInfo&) const = default;
};

}  // namespace varnook::routing

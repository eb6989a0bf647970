#include "varnook/routing/delegates/platform_history.h"

namespace varnook::routing {

PlatformHistory& PlatformHistory::instance() {
  static PlatformHistory history;
  return history;
}

void PlatformHistory::report(std::string address, bool replace) {
  if (replace && !entries_.empty()) {
    entries_.back() = address;
  } else {
    entries_.push_back(address);
  }
  reports_.add(RouteInformationReport{std::move(address), replace});
}

const std::string& PlatformHistory::current() const {
  static const std::string none;
  return entries_.empty() ? none : entries_.back();
}

}  // namespace varnook::routing

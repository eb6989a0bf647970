#pragma once
// The platform's record of where the application has been: every address the route state holder
// reports, as a new entry or replacing the current one. The desktop has no address bar; the
// record backs the window's history and lets tests see what was reported.
#include <string>
#include <vector>

#include "platform/state/stream.h"

namespace varnook::routing {

struct RouteInformationReport {
  std::string address;
  bool replace = false;
  bool operator==(const RouteInformationReport&) const = default;
};

class PlatformHistory {
 public:
  static PlatformHistory& instance();

  void report(std::string address, bool replace);
  const std::vector<std::string>& entries() const { return entries_; }
  const std::string& current() const;
  platform::Stream<RouteInformationReport> reports() const { return reports_.stream(); }
  // Forgets everything (tests).
  void reset() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;
  platform::StreamController<RouteInformationReport> reports_;
};

}  // namespace varnook::routing

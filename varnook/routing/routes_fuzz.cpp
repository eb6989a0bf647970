// Reads arbitrary bytes as an address and checks that every route read prints an address that
// reads back as an equal route. The first byte picks who is signed in.
#include <cstdint>
#include <string>

#include "varnook/routing/testing/route_round_trip_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnook::routing;
  if (size == 0) return 0;
  RouteStackOptions options;
  options.environment = varnook::Environment::development;
  const std::uint8_t who = data[0];
  if (who & 1) {
    options.currentUser = RouteUser{"6c1d2e3f-0000-4000-8000-000000000001", "me", "me", (who & 2) != 0};
  }
  if (who & 4) options.knownOrganizationSlugs = std::vector<std::string>{"acme", "me", ""};
  if (who & 8) options.currentUserHandle = "acme";
  const std::string address(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!testing::checkRoundTrip(address, options).empty()) __builtin_trap();
  return 0;
}

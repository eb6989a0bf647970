#pragma once
// The route state holder with a signed-in user of that name, and a registry holding it, for the
// views and operations that listen to it or post to it.
#include <memory>
#include <string>

#include "platform/providers/registry.h"
#include "varnook/routing/testing/route_state_fixture.h"

namespace varnook::routing {

class RegistryRoutesFixture : public RouteStateFixture {
 protected:
  static constexpr const char* kUid = "11111111-2222-3333-4444-555555555555";

  // The holders in the registry; the user of "/users/me/" is known once `signInNow` runs.
  void SetUp() override {
    RouteStateFixture::SetUp();
    start(user(R"(,"username":"ann")"), /*checkNow=*/false);
    registry->provide<CurrentRouteBloc>(routes);
  }
  // The start address "/" resolves.
  void signInNow() {
    checkAuthentication();
    settle();
  }
  std::string current() const {
    const auto path = currentPathOf(routes->state());
    return path ? path->fullUrl() : "none";
  }

  std::shared_ptr<platform::Registry> registry = platform::Registry::createRoot();
};

}  // namespace varnook::routing

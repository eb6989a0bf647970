// Cost of reading typical addresses into route stacks and of printing their routes, as the
// navigation state pays it on every navigation and history entry.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "varnook/routing/routes_config.h"

namespace {

using varnook::routing::getRouteStack;
using varnook::routing::RouteStackOptions;
using varnook::routing::RouteUser;

struct Address {
  const char* name;
  std::string text;
};

const std::vector<Address>& addresses() {
  static const std::vector<Address> table = {
      {"home", "/"},
      {"login_redirect", "/login?redirect=%2F%40ann%2Fdatasets%2Fcars%2Fitems%3Fpage%3D2"},
      {"profile", "/@ann"},
      {"item_detail_query",
       "/@ann/datasets/cars/items/6f0d2a1e-3b4c-4d5e-8f90-a1b2c3d4e5f6?projectId=p1&annotationUids=a1,a2"
       "&viewport=0.000:12.500:640.000:480.250&page=3&colorMode=label&t=1:02.5"},
      {"project", "/@acme/projects/p1/settings?section=visibility&owner=organization"},
      {"settings", "/settings/storage"},
      {"unknown", "/this/names/no/place?x=1"},
  };
  return table;
}

RouteStackOptions signedIn() {
  RouteStackOptions options;
  options.currentUser = RouteUser{"6c1d2e3f-0000-4000-8000-000000000001", "me", "me", false};
  options.knownOrganizationSlugs = std::vector<std::string>{"acme"};
  options.environment = varnook::Environment::development;
  return options;
}

void BM_Parse(benchmark::State& state) {
  const Address& address = addresses()[state.range(0)];
  const RouteStackOptions options = signedIn();
  state.SetLabel(address.name);
  for (auto _ : state) {
    auto stack = getRouteStack(address.text, options);
    benchmark::DoNotOptimize(stack);
  }
}
BENCHMARK(BM_Parse)->DenseRange(0, 6);

void BM_PrintTop(benchmark::State& state) {
  const Address& address = addresses()[state.range(0)];
  const auto stack = getRouteStack(address.text, signedIn());
  state.SetLabel(address.name);
  for (auto _ : state) {
    std::string printed = stack.back()->fullUrl();
    benchmark::DoNotOptimize(printed);
  }
}
BENCHMARK(BM_PrintTop)->DenseRange(0, 6);

// What comparing two routes of a stack costs (both sides print their address).
void BM_EqualsTop(benchmark::State& state) {
  const Address& address = addresses()[state.range(0)];
  const auto a = getRouteStack(address.text, signedIn());
  const auto b = getRouteStack(address.text, signedIn());
  state.SetLabel(address.name);
  for (auto _ : state) {
    bool equal = a.back()->equals(*b.back());
    benchmark::DoNotOptimize(equal);
  }
}
BENCHMARK(BM_EqualsTop)->DenseRange(0, 6);

}  // namespace

#pragma once
// Shared by the fuzz target and the tests: every route read from an address prints an address
// that reads back as an equal route (or as the twin that shares its address by design).
#include <string>
#include <string_view>

#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/routing/routes/profile_routes.h"
#include "varnook/routing/routes_config.h"

namespace varnook::routing::testing {

// Pairs of classes that print the same address; the parser picks one of them by context.
inline bool areAddressTwins(const RoutePath& printed, const RoutePath& readBack) {
  const std::string a = printed.className();
  const std::string b = readBack.className();
  const auto is = [](const std::string& name, std::initializer_list<const char*> names) {
    for (const char* candidate : names) {
      if (name == candidate) return true;
    }
    return false;
  };
  // Organization addresses share /@{handle}: reserved, uid and own handles read as profiles.
  if (dynamic_cast<const OrganizationContentPath*>(&printed) != nullptr ||
      dynamic_cast<const OrgSettingsPath*>(&printed) != nullptr) {
    return is(b, {"ProfilePath", "UnknownPath", "DatasetsPath", "ProjectsPath", "SlicesPath",
                  "OrganizationOverviewPath"});
  }
  if (a == "ProfilePath") return b == "OrganizationOverviewPath";
  // A profile's project and slice lists under a known organization's handle.
  if (a == "ProjectsPath") return b == "OrganizationProjectsPath";
  if (a == "SlicesPath") return b == "OrganizationSlicesPath";
  if (is(a, {"DatasetMcapEpisodesPath", "DatasetSplatEpisodesPath"})) return b == "DatasetSequencesPath";
  if (is(a, {"DatasetMcapEpisodeDetailPath", "DatasetSplatEpisodeDetailPath"})) {
    return b == "DatasetSequenceDetailPath";
  }
  if (a == "AnnotationReportListPath") return b == "DatasetIssuesPath";
  return false;
}

// Empty when every route of the address's stack reads back; else a description of the first
// that does not.
inline std::string checkRoundTrip(std::string_view address, const RouteStackOptions& options) {
  const auto stack = getRouteStack(address, options);
  if (stack.empty() || stack.front()->className() != "HomePath") return "stack does not start at home";
  for (const auto& route : stack) {
    if (dynamic_cast<const UnknownPath*>(route.get()) != nullptr) continue;
    const std::string printed = route->fullUrl();
    const auto again = getRouteStack(printed, options);
    const RoutePath& readBack = *again.back();
    if (readBack.equals(*route)) {
      if (readBack.hash() != route->hash()) return "equal routes hash apart: " + printed;
      if (!(readBack.getGlobalKey() == route->getGlobalKey())) return "equal routes key apart: " + printed;
      continue;
    }
    if (areAddressTwins(*route, readBack)) continue;
    return route->debugString() + " read back as " + readBack.debugString();
  }
  return {};
}

}  // namespace varnook::routing::testing

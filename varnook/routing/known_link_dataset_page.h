#pragma once
// The page around every dataset address opened by link: it settles who the viewer is, then
// lets an audience session resolve the dataset once for that viewer (workspace member or
// public preview) before any dataset page is built. Signed-in coworkers skip the session.
#include <functional>
#include <memory>

#include "varnook/routing/page_content/route_page_content.h"

namespace varnook::routing {

// Builds the page content of a dataset address; `publicAudience` tells whether the page below
// serves the public preview.
using DatasetPageBuilder = std::function<RoutePageContentPtr(const RoutePathPtr& path, bool publicAudience)>;

class KnownLinkDatasetPage : public RoutePageContent {
 public:
  KnownLinkDatasetPage(RoutePathPtr path, DatasetPageBuilder builder);
  std::unique_ptr<RoutePageContentState> createState() const override;
  const DatasetPageBuilder& builder() const { return builder_; }

 private:
  DatasetPageBuilder builder_;
};

// The nine dataset addresses a link can open directly.
bool isKnownLinkDatasetRoute(const RoutePath& path);
// The page content the container shows for a route: the nine dataset addresses wrapped in a
// known-link page, every other route as the page map has it.
RoutePageContentPtr knownLinkPageContent(const RoutePathPtr& path);

}  // namespace varnook::routing

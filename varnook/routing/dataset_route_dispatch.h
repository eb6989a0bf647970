#pragma once
// Dataset addresses name a dataset only by owner and slug; which page serves them depends on
// the dataset's kind and on the viewer's audience. The dispatch pages below decide that each
// time they build and host the chosen page.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "ostrel_api/generated/models.h"
#include "varnook/routing/page_content/route_page_content.h"
#include "varnook/routing/routes/dataset_routes.h"

namespace platform {
class Registry;
}

namespace varnook::routing {

class PageMap;

// Whether the dataset at `context` is shown to the public: the audience of the enclosing
// session, else whether nobody is signed in.
bool publicDatasetAudience(const QWidget* context, platform::Registry& registry);

// "dispatch:" + name + ":" + the route's global key: keeps a dispatcher's state across rebuilds
// of one address, apart from the page it hosts.
PageKey dispatchKey(const std::string& name, const RoutePath& path);

RoutePageContentPtr datasetSequencesPageFor(const ostrel_api::Dataset& dataset,
                                            const std::shared_ptr<const DatasetSequencesPath>& path);
RoutePageContentPtr datasetSequenceDetailPageFor(const ostrel_api::Dataset& dataset,
                                                 const std::shared_ptr<const DatasetSequenceDetailPath>& path,
                                                 bool publicAudience);
RoutePageContentPtr datasetIssuesPageFor(const ostrel_api::Dataset& dataset,
                                         const std::shared_ptr<const DatasetIssuesPath>& path);

// The page content of a dataset address below its audience session.
RoutePageContentPtr datasetRoutePageContent(const RoutePathPtr& path, bool publicAudience);

// The page map rows of the dataset addresses.
void registerDatasetRoutePages(PageMap& map);

// Shared views of dataset loading.
QWidget* datasetRouteLoadingView(QWidget* parent);
QWidget* universalNotFoundView(platform::Registry& registry, QWidget* parent);
QWidget* retryableErrorView(QWidget* parent, std::function<void()> onRetry);

}  // namespace varnook::routing

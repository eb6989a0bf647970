#pragma once
// Turns the route state into what is on screen: a loading view until the route is known, then
// the page frame around the stack of live pages, one per route of the route stack.
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/state/subscription.h"
#include "varnook/routing/page_content/route_page_content.h"

class QStackedLayout;

namespace platform {
class Registry;
}

namespace varnook::routing {

class EntriesTrackingOverlay;
class PageContentStackWithDelayedStateCreation;
class RoutePageFrame;
struct CurrentRouteKnown;

class AppContainer : public QWidget {
  Q_OBJECT
 public:
  explicit AppContainer(std::shared_ptr<platform::Registry> registry, QWidget* parent = nullptr);
  ~AppContainer() override;

  RoutePageFrame* frame() const { return frame_; }
  PageContentStackWithDelayedStateCreation* pageStack() const { return pageStack_; }
  EntriesTrackingOverlay* overlay() const { return overlay_; }
  QWidget* loadingView() const { return loading_; }
  // The page contents of the current route stack, in order.
  std::vector<RoutePageContentPtr> pageContents() const;

 // Shows a known route state (the container's listener calls it for every one).
  void onKnown(const CurrentRouteKnown& known);

 private:
  void buildNewStackOfContent(const std::vector<RoutePathPtr>& stack);

  std::shared_ptr<platform::Registry> registry_;
  platform::Subscription routeSubscription_;
  QStackedLayout* layout_ = nullptr;
  QWidget* loading_ = nullptr;
  RoutePageFrame* frame_ = nullptr;
  PageContentStackWithDelayedStateCreation* pageStack_ = nullptr;
  EntriesTrackingOverlay* overlay_ = nullptr;
  std::vector<std::pair<RoutePathPtr, RoutePageContentPtr>> contentByPath_;
  RoutePathPtr currentPath_;
  RoutePathPtr shownPath_;
};

}  // namespace varnook::routing

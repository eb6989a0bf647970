#pragma once
// The contract between a routed page and the single page frame.
//
// A RoutePageContent is the light page object the page map makes for a route; its state (a
// RoutePageContentState widget) is made only when the page is first current and then lives,
// hidden while another page is current, as long as its route stays in the route stack. Each state
// owns a RoutePageFrameBloc with the frame configuration it wants, and binds it to the frame
// whenever its route is the current one.
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/state/subscription.h"
#include "varnook/routing/page_frame/route_page_frame_bloc.h"
#include "varnook/routing/route_path.h"

namespace platform {
class Registry;
}

namespace varnook::routing {

class RoutePageContentState;

class RoutePageContent {
 public:
  explicit RoutePageContent(RoutePathPtr routePath, std::optional<PageKey> keyOverride = std::nullopt);
  virtual ~RoutePageContent() = default;

  const RoutePathPtr& routePath() const { return routePath_; }
  // The key override, else the route's page identity: a new page object with an equal key is
  // the same page and keeps its state.
  PageKey key() const;

  virtual std::unique_ptr<RoutePageContentState> createState() const = 0;

 private:
  RoutePathPtr routePath_;
  std::optional<PageKey> keyOverride_;
};

using RoutePageContentPtr = std::shared_ptr<const RoutePageContent>;

class RoutePageContentState : public QWidget {
  Q_OBJECT
 public:
  RoutePageContentState();
  ~RoutePageContentState() override;

  // Called once by the page stack, after construction and with the widget placed inside the
  // frame: creates the frame state holder, publishes the first configuration and starts
  // following the current route.
  void initState(RoutePageContentPtr page, std::shared_ptr<platform::Registry> registry);
  // A new page object for the same page (another route object with the same page identity).
  void updatePage(RoutePageContentPtr page);

  const RoutePageContentPtr& page() const { return page_; }
  const RoutePathPtr& routePath() const { return page_->routePath(); }
  platform::Registry& registry() const { return *registry_; }
  RoutePageFrameBloc& routePageFrameBloc() const { return *frameBloc_; }

  // Publishes the page's configuration again (nothing once the page is disposed).
  void refreshPageFrameConfig();

 protected:
  // The configuration the page wants; called on init and on every refresh.
  virtual RoutePageFrameConfig initialPageFrameConfig() = 0;
  // False while the page leaves the frame to a page it hosts.
  virtual bool shouldBindPageFrame() const { return true; }
  // Builds the page's widgets; runs after the base has set up the frame state holder.
  virtual void buildPage() {}
  // The page object changed; `oldPage` is the previous one.
  virtual void didUpdatePage(const RoutePageContent& oldPage) { (void)oldPage; }

 private:
  void bindingCheck();

  RoutePageContentPtr page_;
  std::shared_ptr<platform::Registry> registry_;
  std::unique_ptr<RoutePageFrameBloc> frameBloc_;
  platform::Subscription currentRouteSubscription_;
};

}  // namespace varnook::routing

#include "varnook/routing/page_content/route_page_content.h"

#include <QPointer>
#include <QTimer>

#include "platform/providers/registry.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/page_frame/route_page_frame.h"

namespace varnook::routing {

RoutePageContent::RoutePageContent(RoutePathPtr routePath, std::optional<PageKey> keyOverride)
    : routePath_(std::move(routePath)), keyOverride_(std::move(keyOverride)) {}

PageKey RoutePageContent::key() const { return keyOverride_ ? *keyOverride_ : routePath_->pageIdentity(); }

RoutePageContentState::RoutePageContentState() = default;

RoutePageContentState::~RoutePageContentState() {
  currentRouteSubscription_.cancel();
  if (frameBloc_) frameBloc_->close();
}

void RoutePageContentState::initState(RoutePageContentPtr page, std::shared_ptr<platform::Registry> registry) {
  page_ = std::move(page);
  registry_ = std::move(registry);
  frameBloc_ = std::make_unique<RoutePageFrameBloc>();
  frameBloc_->add(RoutePageFrameUpdateConfig{initialPageFrameConfig()});
  // A page made by a route change binds once it has been drawn; later changes reach it through
  // the route stream.
  QTimer::singleShot(0, this, [this] { bindingCheck(); });
  auto routes = registry_->read<CurrentRouteBloc>();
  currentRouteSubscription_ = routes->listen([this](const CurrentRouteState&) { bindingCheck(); });
  buildPage();
}

void RoutePageContentState::updatePage(RoutePageContentPtr page) {
  if (!page || page == page_) return;
  auto old = std::exchange(page_, std::move(page));
  didUpdatePage(*old);
}

void RoutePageContentState::refreshPageFrameConfig() {
  if (!frameBloc_ || frameBloc_->isClosed()) return;
  frameBloc_->add(RoutePageFrameUpdateConfig{initialPageFrameConfig()});
}

void RoutePageContentState::bindingCheck() {
  if (!shouldBindPageFrame() || !registry_) return;
  const auto current = currentPathOf(registry_->read<CurrentRouteBloc>()->state());
  if (!current || !(current->getGlobalKey() == routePath()->getGlobalKey())) return;
  RoutePageFrame::bindToBloc(this, *frameBloc_);
}

}  // namespace varnook::routing

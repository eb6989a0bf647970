#include "varnook/routing/app_container/app_container.h"

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "platform/providers/registry.h"
#include "varnook/routing/app_container/entries_tracking_overlay.h"
#include "varnook/routing/app_container/page_content_stack.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/dataset_workspace_handoff.h"
#include "varnook/routing/known_link_dataset_page.h"
#include "varnook/routing/page_frame/route_page_frame.h"
#include "varnook/routing/page_map.h"
#include "varnook/routing/page_frame/shell_views.h"

namespace varnook::routing {

AppContainer::AppContainer(std::shared_ptr<platform::Registry> registry, QWidget* parent)
    : QWidget(parent), registry_(std::move(registry)) {
  setObjectName("jx-app-container");
  overlay_ = new EntriesTrackingOverlay(this);
  // Maintenance blocks everything the container shows.
  installMaintenanceOverlay(*registry_, this);
  layout_ = new QStackedLayout(this);

  loading_ = new QWidget(this);
  loading_->setObjectName("jx-app-loading");
  loading_->setAutoFillBackground(true);
  auto* loadingColumn = new QVBoxLayout(loading_);
  auto* mark = new QLabel(loading_);
  mark->setObjectName("jx-app-loading-mark");
  mark->setFixedSize(48, 48);
  mark->setAccessibleName("Loading Varnook");
  loadingColumn->addStretch(1);
  loadingColumn->addWidget(mark, 0, Qt::AlignCenter);
  loadingColumn->addStretch(1);
  layout_->addWidget(loading_);

  auto routes = registry_->read<CurrentRouteBloc>();
  const auto apply = [this](const CurrentRouteState& state) {
    if (const auto* known = std::get_if<CurrentRouteKnown>(&state)) onKnown(*known);
  };
  routeSubscription_ = routes->listen(apply);
  apply(routes->state());
}

AppContainer::~AppContainer() {
  routeSubscription_.cancel();
  // The pages go before the registry their states read from.
  delete frame_;
}

std::vector<RoutePageContentPtr> AppContainer::pageContents() const {
  std::vector<RoutePageContentPtr> pages;
  for (const auto& [path, content] : contentByPath_) pages.push_back(content);
  return pages;
}

void AppContainer::buildNewStackOfContent(const std::vector<RoutePathPtr>& stack) {
  std::vector<std::pair<RoutePathPtr, RoutePageContentPtr>> next;
  bool replaced = false;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    const bool keep = !replaced && contentByPath_.size() > i && contentByPath_[i].first->equals(*stack[i]);
    // One entry per distinct route: a route equal to an earlier one shares its content.
    const bool duplicate = std::any_of(next.begin(), next.end(), [&](const auto& e) { return e.first->equals(*stack[i]); });
    if (duplicate) continue;
    if (keep) {
      next.push_back(contentByPath_[i]);
    } else {
      next.emplace_back(stack[i], knownLinkPageContent(stack[i]));
      replaced = true;
    }
  }
  contentByPath_ = std::move(next);
}

void AppContainer::onKnown(const CurrentRouteKnown& known) {
  buildNewStackOfContent(known.stack);
  currentPath_ = known.currentPath();
  if (!frame_) {
    frame_ = new RoutePageFrame(registry_, this);
    frame_->setBannerFactories(shellBannerFactories(registry_));
    auto* bodyLayout = new QVBoxLayout(frame_->body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    handoffBoundary_ = new DatasetWorkspaceHandoffBoundary(frame_->body());
    bodyLayout->addWidget(handoffBoundary_);
    pageStack_ = new PageContentStackWithDelayedStateCreation(registry_, handoffBoundary_);
    handoffBoundary_->layout()->addWidget(pageStack_);
    installNotificationsPopup(*registry_, frame_->body());
    layout_->addWidget(frame_);
  }
  layout_->setCurrentWidget(frame_);

  const bool pageChanged =
      !shownPath_ || !(currentPath_->pageIdentity() == shownPath_->pageIdentity());
  if (pageChanged && shownPath_) {
    // Popups of the page being left close once the new page has been drawn.
    QTimer::singleShot(0, this, [overlay = QPointer(overlay_)] {
      QToolTip::hideText();
      if (overlay) overlay->removeAllWhere([](QWidget*) { return true; });
    });
  }
  shownPath_ = currentPath_;
  frame_->setRoutePath(currentPath_);
  // The handoff learns of the move before the new page is built.
  handoffBoundary_->setCurrentPath(currentPath_);
  pageStack_->update(pageContents(), currentPath_);
}

}  // namespace varnook::routing

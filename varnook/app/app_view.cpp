#include "varnook/app/app_view.h"

#include <QVBoxLayout>

#include "platform/async/detached.h"
#include "varnook/app/app_listeners.h"
#include "platform/providers/registry.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/routing/app_container/app_container.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/delegates/router_delegate.h"
#include "varnook/theme/theme_applier.h"
#include "varnook/theme/theme_bloc.h"

namespace varnook {

namespace {

// The initial link signs in before later links are listened to; each later link is handled on
// its own, in arrival order.
QCoro::Task<> listenToAppLinks(std::shared_ptr<AuthenticationRepository> auth, AppLinks links,
                               std::weak_ptr<bool> alive, platform::Subscription* subscription) {
  if (links.initialLink) co_await auth->processLoginAppLink(*links.initialLink);
  if (alive.expired() || !links.laterLinks) co_return;
  *subscription = links.laterLinks->listen([auth](const QUrl& link) {
    platform::runDetached(auth->processLoginAppLink(link));
  });
}

}  // namespace

AppView::AppView(std::shared_ptr<platform::Registry> registry, AppLinks links, QWidget* parent)
    : QWidget(parent), registry_(std::move(registry)) {
  setObjectName("jx-app-view");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (auto theme = registry_->maybeRead<ThemeBloc>()) applyThemeFollowing(*theme, this);
  delegate_ = new routing::JxRouterDelegate(registry_->read<routing::CurrentRouteBloc>(), this);
  container_ = new routing::AppContainer(registry_, this);
  layout->addWidget(container_);
  startAppListeners(this, registry_);
  platform::runDetached(listenToAppLinks(registry_->read<AuthenticationRepository>(), std::move(links),
                                         std::weak_ptr<bool>(alive_), &linkSubscription_));
}

AppView::~AppView() {
  alive_.reset();
  linkSubscription_.cancel();
}

}  // namespace varnook

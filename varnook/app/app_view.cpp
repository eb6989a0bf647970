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
#include "varnook/i18n/bloc/i18n_bloc.h"
#include "varnook/i18n/localization_scope.h"
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <vector>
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
  // Every view below finds its texts here; a new language re-texts the views in place (pages and
  // the router stay as they are).
  auto* scope = new i18n::LocalizationScope(this);
  if (auto i18nBloc = registry_->maybeRead<i18n::I18nBloc>()) {
    scope->setLocale(i18nBloc->state().locale);
    localeSubscription_ = i18nBloc->listen([this, scope](const i18n::I18nState& state) {
      scope->setLocale(state.locale);
      QEvent change(QEvent::LanguageChange);
      QApplication::sendEvent(this, &change);
      // A view may rebuild (and delete) its children on the event: skip those already gone.
      std::vector<QPointer<QWidget>> views;
      for (QWidget* child : findChildren<QWidget*>()) views.emplace_back(child);
      for (const auto& child : views) {
        if (child) QApplication::sendEvent(child, &change);
      }
    });
  }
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

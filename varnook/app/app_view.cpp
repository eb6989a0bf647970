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
#include <utility>
#include <vector>
#include "varnook/theme/theme_bloc.h"
#include "ostrel_common/keyboard/page_wide_keyboard.h"
#include "ostrel_common/views/ostrel_common_initializer_view.h"
#include "varnook/common/models/user_access.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook {

namespace {

// Later links wait until the initial link has been handled, whatever its outcome, then each is
// handled on its own in arrival order. Links that arrive meanwhile are kept, not dropped: a
// login callback handed over during start-up, or after a failed first sign-in, still signs in.
class PendingAppLinks {
 public:
  explicit PendingAppLinks(std::shared_ptr<AuthenticationRepository> auth) : auth_(std::move(auth)) {}
  void add(const QUrl& link) {
    if (released_) {
      handle(link);
    } else {
      waiting_.push_back(link);
    }
  }
  void release() {
    released_ = true;
    for (const QUrl& link : std::exchange(waiting_, {})) handle(link);
  }

 private:
  void handle(const QUrl& link) {
    platform::runDetached([auth = auth_, link] { return auth->processLoginAppLink(link); });
  }
  std::shared_ptr<AuthenticationRepository> auth_;
  std::vector<QUrl> waiting_;
  bool released_ = false;
};

// A failed first sign-in still reaches the uncaught-error reporting, after the waiting links
// have been let through.
QCoro::Task<> signInWithInitialLink(std::shared_ptr<AuthenticationRepository> auth, std::optional<QUrl> link,
                                    std::shared_ptr<PendingAppLinks> pending) {
  std::exception_ptr failure;
  if (link) {
    try {
      auto signIn = auth->processLoginAppLink(*link);
      co_await std::move(signIn);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  pending->release();
  if (failure) std::rethrow_exception(failure);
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
  // The shared package's root: shared views below it read the signed-in user through it.
  auto users = registry_->maybeRead<CurrentUserBloc>();
  auto* shared = new ostrel_common::OstrelCommonInitializerView(
      registry_,
      {.currentUserGetter = [users](const QWidget*) -> std::shared_ptr<const ostrel_common::CommonUser> {
         const auto* available = users ? std::get_if<CurrentUserAvailable>(&users->state()) : nullptr;
         if (!available) return nullptr;
         return std::make_shared<common::CommonUserJx>(available->user);
       },
       .builder = [this](QWidget* parent, std::shared_ptr<platform::Registry> scope) -> QWidget* {
         // Key presses no focused view took reach the page-wide shortcuts here.
         auto* keys = new ostrel_common::PageWideKeyboardEventsDispatcher(parent);
         auto* column = new QVBoxLayout(keys);
         column->setContentsMargins(0, 0, 0, 0);
         container_ = new routing::AppContainer(std::move(scope), keys);
         column->addWidget(container_);
         return keys;
       }},
      this);
  layout->addWidget(shared);
  startAppListeners(this, registry_);
  auto auth = registry_->read<AuthenticationRepository>();
  auto pending = std::make_shared<PendingAppLinks>(auth);
  if (links.laterLinks) {
    linkSubscription_ = links.laterLinks->listen([pending](const QUrl& link) { pending->add(link); });
  }
  platform::runDetached(signInWithInitialLink(std::move(auth), std::move(links.initialLink), std::move(pending)));
}

AppView::~AppView() {
  linkSubscription_.cancel();
}

}  // namespace varnook

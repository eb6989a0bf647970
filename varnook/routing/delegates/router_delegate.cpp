#include "varnook/routing/delegates/router_delegate.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include "varnook/routing/bloc/current_route_bloc.h"

namespace varnook::routing {

JxRouterDelegate::JxRouterDelegate(std::shared_ptr<CurrentRouteBloc> currentRouteBloc, QObject* parent)
    : QObject(parent), currentRouteBloc_(std::move(currentRouteBloc)) {
  QTimer::singleShot(0, this, [this] { setNewRoutePath(kInitialRoute); });
}

void JxRouterDelegate::setNewRoutePath(const std::string& configuration) {
  closePopupRoutes();
  currentRouteBloc_->add(CurrentRouteNewRouteRequested{configuration, DoNotAddToBrowserHistory{}});
}

void closePopupRoutes() {
  // Bounded: a popup that refuses to close must not hold the loop.
  for (int i = 0; i < 64; ++i) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      continue;
    }
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) break;
    dialog->reject();
  }
}

}  // namespace varnook::routing

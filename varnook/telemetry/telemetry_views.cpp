#include "varnook/telemetry/telemetry_views.h"

#include <QTimer>

#include "platform/providers/registry.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook {

namespace {

std::optional<std::string> screenNameOf(const routing::CurrentRouteState& state) {
  const auto path = routing::currentPathOf(state);
  return path ? std::optional<std::string>(path->screenName()) : std::nullopt;
}

// A user without an id identifies nobody and counts as signed out.
std::optional<SignedInUser> signedInUserOf(const CurrentUserState& state) {
  const auto user = currentUserOf(state);
  if (!user || !user->uid) return std::nullopt;
  return SignedInUser{*user->uid, user->username};
}

}  // namespace

RouteChangeTelemetryLogger::RouteChangeTelemetryLogger(std::shared_ptr<routing::CurrentRouteBloc> routes,
                                                       std::shared_ptr<Telemetry> telemetry, QObject* parent)
    : QObject(parent), telemetry_(std::move(telemetry)), logger_(*telemetry_, screenNameOf(routes->state())) {
  subscription_ = routes->listen([this](const routing::CurrentRouteState& state) {
    logger_.onRouteState(screenNameOf(state));
  });
}

UserChangeTelemetryLogger::UserChangeTelemetryLogger(std::shared_ptr<CurrentUserBloc> users,
                                                     std::shared_ptr<Telemetry> telemetry,
                                                     ostrel_telemetry::OstrelTelemetry& crashReporting,
                                                     QObject* parent)
    : QObject(parent), users_(std::move(users)), telemetry_(std::move(telemetry)), logger_(*telemetry_, crashReporting) {
  subscription_ = users_->listen([this](const CurrentUserState& state) { logger_.onUserState(signedInUserOf(state)); });
  QTimer::singleShot(0, this, [this] { logger_.onFirstFrame(signedInUserOf(users_->state())); });
}

TelemetryInfoSetter::TelemetryInfoSetter(platform::Registry& registry, QObject* parent) : QObject(parent) {
  const auto telemetry = registry.read<Telemetry>();
  telemetry->onAppOpened();
  routeLogger_ = new RouteChangeTelemetryLogger(registry.read<routing::CurrentRouteBloc>(), telemetry, this);
  userLogger_ = new UserChangeTelemetryLogger(registry.read<CurrentUserBloc>(), telemetry,
                                              ostrel_telemetry::OstrelTelemetry::instance(), this);
}

}  // namespace varnook

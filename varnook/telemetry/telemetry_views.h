#pragma once
// The telemetry listeners at the top of the view tree: the app-open event once, a screen view on
// every change of screen, and the signed-in user for analytics and crash reporting.
#include <QObject>
#include <memory>
#include <optional>

#include "platform/state/subscription.h"
#include "varnook/telemetry/telemetry.h"

namespace platform {
class Registry;
}

namespace varnook {

class CurrentUserBloc;
namespace routing {
class CurrentRouteBloc;
}

// Screen name of the current route; none while no route is known.
class RouteChangeTelemetryLogger : public QObject {
  Q_OBJECT
 public:
  RouteChangeTelemetryLogger(std::shared_ptr<routing::CurrentRouteBloc> routes, std::shared_ptr<Telemetry> telemetry,
                             QObject* parent = nullptr);

 private:
  std::shared_ptr<Telemetry> telemetry_;
  ScreenChangeLogger logger_;
  platform::Subscription subscription_;
};

class UserChangeTelemetryLogger : public QObject {
  Q_OBJECT
 public:
  // The user is first reported once the event loop runs after creation (the first frame).
  UserChangeTelemetryLogger(std::shared_ptr<CurrentUserBloc> users, std::shared_ptr<Telemetry> telemetry,
                            ostrel_telemetry::OstrelTelemetry& crashReporting, QObject* parent = nullptr);

 private:
  std::shared_ptr<CurrentUserBloc> users_;
  std::shared_ptr<Telemetry> telemetry_;
  UserChangeLogger logger_;
  platform::Subscription subscription_;
};

// Logs the app opening, then runs the route and user loggers as its children.
class TelemetryInfoSetter : public QObject {
  Q_OBJECT
 public:
  TelemetryInfoSetter(platform::Registry& registry, QObject* parent = nullptr);

  RouteChangeTelemetryLogger* routeLogger() const { return routeLogger_; }
  UserChangeTelemetryLogger* userLogger() const { return userLogger_; }

 private:
  RouteChangeTelemetryLogger* routeLogger_ = nullptr;
  UserChangeTelemetryLogger* userLogger_ = nullptr;
};

}  // namespace varnook

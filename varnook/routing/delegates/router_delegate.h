#pragma once
// The thin router of the window: addresses are passed through unchanged to the route state
// holder, and the window always shows one page, the application container.
#include <QObject>
#include <memory>
#include <string>

namespace varnook::routing {

class CurrentRouteBloc;

struct JxRouteInformationParser {
  // The address text, unchanged.
  std::string parseRouteInformation(const std::string& address) const { return address; }
};

class JxRouterDelegate : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kInitialRoute = "/login";

  // Asks for "/login" once the first frame has been drawn.
  explicit JxRouterDelegate(std::shared_ptr<CurrentRouteBloc> currentRouteBloc, QObject* parent = nullptr);

  // A new platform address: popups over the page close first, then the address goes to the route
  // state holder (without a new history entry).
  void setNewRoutePath(const std::string& configuration);
  // The system back request counts as handled and changes nothing.
  bool popRoute() { return true; }

 private:
  std::shared_ptr<CurrentRouteBloc> currentRouteBloc_;
};

// Closes popup menus and dialogs open over the page, topmost first; the main window stays.
void closePopupRoutes();

}  // namespace varnook::routing

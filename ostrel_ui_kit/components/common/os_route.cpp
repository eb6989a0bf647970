#include "ostrel_ui_kit/components/common/os_route.h"

#include <QVariant>

namespace ostrel_ui_kit {
namespace {
constexpr const char* kRoute = "osRoute";
constexpr const char* kClosing = "osRouteClosing";
}  // namespace

void osMarkRoute(QWidget* widget) {
  if (widget) widget->setProperty(kRoute, true);
}

void osMarkRouteClosing(QWidget* route) {
  if (route) route->setProperty(kClosing, true);
}

QPointer<QWidget> osRouteOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->property(kRoute).toBool()) return QPointer<QWidget>(const_cast<QWidget*>(w));
  }
  return {};
}

bool osRouteIsCurrent(const QPointer<QWidget>& route, bool hadRoute) {
  if (!hadRoute) return true;
  if (!route || route->property(kClosing).toBool()) return false;
  QWidget* parent = route->parentWidget();
  if (!parent) return true;
  const auto siblings = parent->children();
  const qsizetype index = siblings.indexOf(route.data());
  for (qsizetype i = index + 1; i < siblings.size(); ++i) {
    auto* w = qobject_cast<QWidget*>(siblings[i]);
    if (w && w->property(kRoute).toBool() && !w->property(kClosing).toBool() && w->isVisible()) {
      return false;
    }
  }
  return true;
}

void osCloseRouteOf(const QWidget* widget) {
  if (QPointer<QWidget> route = osRouteOf(widget)) {
    osMarkRouteClosing(route);
    route->close();
  }
}

}  // namespace ostrel_ui_kit

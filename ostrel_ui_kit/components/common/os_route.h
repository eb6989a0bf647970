#pragma once
// A "route" is a page or dialog layer of a window. Buttons note the route they were pressed in
// and act only while it is still the topmost one, so a closing dialog never runs an action.
#include <QPointer>
#include <QWidget>

namespace ostrel_ui_kit {

void osMarkRoute(QWidget* widget);
// Marks a route as closing: it stops being current at once.
void osMarkRouteClosing(QWidget* route);
QPointer<QWidget> osRouteOf(const QWidget* widget);
// Closes the route `widget` stands in (as a close or back button does); nothing outside a route.
void osCloseRouteOf(const QWidget* widget);
// True when `route` still exists, is not closing and no later sibling route lies above it;
// a null route (a widget outside any route) counts as current.
bool osRouteIsCurrent(const QPointer<QWidget>& route, bool hadRoute);

}  // namespace ostrel_ui_kit

#pragma once
// Colours of the application shell's own surfaces: the maintenance page and the unread badge.
#include <QRgb>

class QWidget;

namespace ostrel_ui_kit {

class UIKitShellColors {
 public:
  using W = const QWidget*;
  // The opaque page that covers the app during maintenance.
  static QRgb getMaintenanceSurface(W w);
  static QRgb getMaintenanceHeading(W w);
  static QRgb getMaintenanceBody(W w);
  static QRgb getMaintenanceCaption(W w);
  // The pill behind an unread count.
  static QRgb getUnreadBadge() { return 0xFFBC2929; }
};

}  // namespace ostrel_ui_kit

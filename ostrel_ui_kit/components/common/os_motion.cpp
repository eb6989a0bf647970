#include "ostrel_ui_kit/components/common/os_motion.h"

#include <QEasingCurve>
#include <QWidget>
#include <exception>

#include "ostrel_telemetry/telemetry.h"

#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

OsMotion& OsMotion::instance() {
  static OsMotion* motion = new OsMotion();  // lives for the process
  return *motion;
}

void OsMotion::setReduced(bool reduced) {
  if (reduced_ == reduced) return;
  reduced_ = reduced;
  Q_EMIT changed(reduced);
}

QEasingCurve osEaseInOut() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
  return curve;
}

void osCallSafely(const std::function<void()>& callback) {
  try {
    if (callback) callback();
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintException(error);
  } catch (...) {
    ostrel_telemetry::debugPrintException(std::current_exception());
  }
}

void osFollowTheme(QWidget* widget) {
  QObject::connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, widget,
                   [widget] { widget->update(); });
}

}  // namespace ostrel_ui_kit

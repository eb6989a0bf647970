#pragma once
// Support shared by the painted components: the reduced-motion setting and theme follow-up.
#include <QObject>
#include <functional>

class QWidget;
class QEasingCurve;

namespace ostrel_ui_kit {

// The platform's reduced-motion setting as the app reports it; animated components hold still
// while it is on.
class OsMotion : public QObject {
  Q_OBJECT
 public:
  static OsMotion& instance();
  static bool reduced() { return instance().reduced_; }
  void setReduced(bool reduced);

 Q_SIGNALS:
  void changed(bool reduced);

 private:
  OsMotion() = default;
  bool reduced_ = false;
};

// The ease-in-out curve of the kit's animations (cubic 0.42, 0, 0.58, 1).
QEasingCurve osEaseInOut();

// Runs a caller's callback; an exception is reported, never let through to the event loop.
void osCallSafely(const std::function<void()>& callback);

// Repaints `widget` (and runs `onChange` when given) whenever the app theme changes.
void osFollowTheme(QWidget* widget);

}  // namespace ostrel_ui_kit

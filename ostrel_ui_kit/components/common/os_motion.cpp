#include "ostrel_ui_kit/components/common/os_motion.h"

#include <QWidget>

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

void osFollowTheme(QWidget* widget) {
  QObject::connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, widget,
                   [widget] { widget->update(); });
}

}  // namespace ostrel_ui_kit

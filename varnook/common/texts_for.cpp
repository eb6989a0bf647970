#include "varnook/common/texts_for.h"

#include <stdexcept>

namespace varnook {

const i18n::S& textsFor(const QObject* context) {
  if (const i18n::S* s = i18n::S::maybeOf(context)) return *s;
  try {
    return i18n::S::lastLoaded();
  } catch (const std::logic_error&) {
    i18n::S::load(i18n::Locale(QStringLiteral("en")));
    return i18n::S::lastLoaded();
  }
}

}  // namespace varnook

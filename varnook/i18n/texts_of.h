#pragma once
// The texts for a view: those of its localisation scope, else those of the current locale, so a
// view shown outside a scope (a pop-up, a picture tool) still reads its texts.
#include "varnook/i18n/generated/l10n.h"

namespace varnook::i18n {

inline const S& textsOf(const QObject* context) {
  if (const S* s = S::maybeOf(context)) return *s;
  static const S current;
  return current;
}

}  // namespace varnook::i18n

#pragma once
// The loader of `S` for the application's localisation scope.
#include "varnook/i18n/generated/l10n.h"
#include "varnook/i18n/locale.h"

namespace varnook::i18n {

class AppLocalizationDelegate {
 public:
  // True when the locale's language (retired codes replaced) is one of the ten with catalogues;
  // script and country play no part.
  bool isSupported(const Locale& locale) const;
  // S::load; complete on return.
  S load(const Locale& locale) const { return S::load(locale); }
  // A new delegate object alone never reloads `S`.
  bool shouldReload(const AppLocalizationDelegate&) const { return false; }
};

}  // namespace varnook::i18n

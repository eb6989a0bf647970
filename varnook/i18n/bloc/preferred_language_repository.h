#pragma once
// What the locale state holder needs of the settings repository: the saved language.
#include <qcoro/qcorotask.h>

#include <optional>

#include "varnook/i18n/locale.h"

namespace varnook::i18n {

class PreferredLanguageRepository {
 public:
  virtual ~PreferredLanguageRepository() = default;
  // The saved locale, or nothing when no language is saved. May throw.
  virtual QCoro::Task<std::optional<Locale>> getPreferredLanguage() = 0;
  // Saves the locale's language and country codes; throws when a write fails.
  virtual QCoro::Task<> savePreferredLanguage(Locale locale) = 0;
};

}  // namespace varnook::i18n

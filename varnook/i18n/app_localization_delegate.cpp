#include "varnook/i18n/app_localization_delegate.h"

namespace varnook::i18n {

bool AppLocalizationDelegate::isSupported(const Locale& locale) const {
  return supportedLanguageCodes().contains(locale.languageCode());
}

}  // namespace varnook::i18n

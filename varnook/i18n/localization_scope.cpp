#include "varnook/i18n/localization_scope.h"

#include "varnook/i18n/app_localization_delegate.h"

namespace varnook::i18n {

LocalizationScope::LocalizationScope(QObject* host) : QObject(host) {
  setObjectName(QStringLiteral("LocalizationScope"));
}

void LocalizationScope::setLocale(const Locale& locale) {
  const AppLocalizationDelegate delegate;
  const Locale resolved = delegate.isSupported(locale) ? locale : supportedLocales().front();
  locale_ = resolved;
  s_ = delegate.load(resolved);
}

}  // namespace varnook::i18n

#include "varnook/i18n/bloc/preferences_language_repository.h"

namespace varnook::i18n {

PreferencesLanguageRepository::PreferencesLanguageRepository(std::shared_ptr<platform::AsyncPreferenceStore> store)
    : store_(std::move(store)) {}

QCoro::Task<std::optional<Locale>> PreferencesLanguageRepository::getPreferredLanguage() {
  const auto store = store_;
  const std::optional<std::string> language = co_await store->getString(kLanguageCodeKey);
  if (!language || language->empty()) co_return std::nullopt;
  const std::optional<std::string> country = co_await store->getString(kCountryCodeKey);
  std::optional<QString> countryCode;
  if (country) countryCode = QString::fromStdString(*country);
  co_return Locale(QString::fromStdString(*language), countryCode);
}

QCoro::Task<> PreferencesLanguageRepository::savePreferredLanguage(Locale locale) {
  const auto store = store_;
  if (!co_await store->setString(kLanguageCodeKey, locale.languageCode().toStdString())) {
    throw PreferenceWriteError("the preferred language could not be saved");
  }
  const std::string country = locale.countryCode().value_or(QString()).toStdString();
  if (!co_await store->setString(kCountryCodeKey, country)) {
    throw PreferenceWriteError("the preferred country could not be saved");
  }
}

}  // namespace varnook::i18n

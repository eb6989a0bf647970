#pragma once
// The saved language in the preference store, under "localeLanguageCode" and
// "localeCountryCode".
#include <memory>
#include <stdexcept>

#include "platform/preferences/async_preference_store.h"
#include "varnook/i18n/bloc/preferred_language_repository.h"

namespace varnook::i18n {

// A preference write that did not reach the store.
class PreferenceWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PreferencesLanguageRepository final : public PreferredLanguageRepository {
 public:
  static constexpr const char* kLanguageCodeKey = "localeLanguageCode";
  static constexpr const char* kCountryCodeKey = "localeCountryCode";

  explicit PreferencesLanguageRepository(std::shared_ptr<platform::AsyncPreferenceStore> store);

  // Nothing when no language text is saved; the country is absent when its key holds nothing.
  // Throws platform::PreferenceError for a value of another type.
  QCoro::Task<std::optional<Locale>> getPreferredLanguage() override;
  // Writes the language code, then the country code ("" when absent), retired codes replaced.
  // Throws PreferenceWriteError when a write fails; the first write is not undone.
  QCoro::Task<> savePreferredLanguage(Locale locale) override;

 private:
  std::shared_ptr<platform::AsyncPreferenceStore> store_;
};

}  // namespace varnook::i18n

#pragma once
// The language of the application: restored from the saved choice at start, changed by the
// language pickers. Only the ten languages with catalogues are taken; anything else is English.
#include <memory>
#include <optional>
#include <variant>

#include "platform/state/bloc.h"
#include "varnook/i18n/bloc/preferred_language_repository.h"
#include "varnook/i18n/locale.h"

namespace varnook::i18n {

struct I18nAppStarted {
  bool operator==(const I18nAppStarted&) const = default;
};

struct I18nLanguageChanged {
  std::optional<Locale> locale;
  bool operator==(const I18nLanguageChanged&) const = default;
};

using I18nEvent = std::variant<I18nAppStarted, I18nLanguageChanged>;

struct I18nState {
  Locale locale;
  bool operator==(const I18nState&) const = default;
};

class I18nBloc : public platform::Bloc<I18nEvent, I18nState> {
 public:
  // Starts in `defaultLocale`; the creator adds I18nAppStarted right after construction.
  I18nBloc(Locale defaultLocale, std::shared_ptr<PreferredLanguageRepository> settingsRepository);

  const Locale& defaultLocale() const { return defaultLocale_; }

 private:
  Locale supportedLocaleOrDefault_(const std::optional<Locale>& locale) const;
  QCoro::Task<> onAppStarted_(platform::Emitter<I18nState>& emit);
  QCoro::Task<> onLanguageChanged_(I18nLanguageChanged event, platform::Emitter<I18nState>& emit);

  Locale defaultLocale_;
  std::shared_ptr<PreferredLanguageRepository> settingsRepository_;
};

}  // namespace varnook::i18n

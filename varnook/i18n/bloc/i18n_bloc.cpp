#include "varnook/i18n/bloc/i18n_bloc.h"

#include <exception>

#include "ostrel_telemetry/telemetry.h"

namespace varnook::i18n {

I18nBloc::I18nBloc(Locale defaultLocale, std::shared_ptr<PreferredLanguageRepository> settingsRepository)
    : Bloc(I18nState{defaultLocale}),
      defaultLocale_(std::move(defaultLocale)),
      settingsRepository_(std::move(settingsRepository)) {
  on<I18nAppStarted>([this](const I18nAppStarted&, platform::Emitter<I18nState>& emit) { return onAppStarted_(emit); });
  on<I18nLanguageChanged>([this](const I18nLanguageChanged& event, platform::Emitter<I18nState>& emit) {
    return onLanguageChanged_(event, emit);
  });
}

Locale I18nBloc::supportedLocaleOrDefault_(const std::optional<Locale>& locale) const {
  if (!locale) return defaultLocale_;
  // Country and script never decide; a retired code is read as its replacement (iw -> he).
  if (supportedLanguageCodes().contains(locale->languageCode())) return *locale;
  return defaultLocale_;
}

QCoro::Task<> I18nBloc::onAppStarted_(platform::Emitter<I18nState>& emit) {
  // The repository outlives no bloc: keep it while this handler waits.
  const auto repository = settingsRepository_;
  const Locale fallback = defaultLocale_;
  std::optional<Locale> chosen;
  try {
    const std::optional<Locale> saved = co_await repository->getPreferredLanguage();
    if (emit.isDone()) co_return;
    chosen = supportedLocaleOrDefault_(saved);
    if (saved && saved->languageCode() != chosen->languageCode()) {
      co_await repository->savePreferredLanguage(*chosen);
    }
  } catch (...) {
    // An unreadable or unwritable choice starts the app in the default language, silently.
    chosen.reset();
  }
  if (emit.isDone()) co_return;
  emit(I18nState{chosen ? *chosen : fallback});
}

QCoro::Task<> I18nBloc::onLanguageChanged_(I18nLanguageChanged event, platform::Emitter<I18nState>& emit) {
  const auto repository = settingsRepository_;
  const Locale chosen = supportedLocaleOrDefault_(event.locale);
  try {
    co_await repository->savePreferredLanguage(chosen);
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintAndCaptureException(error);
    co_return;
  } catch (...) {
    ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
    co_return;
  }
  if (emit.isDone()) co_return;
  emit(I18nState{chosen});
}

}  // namespace varnook::i18n

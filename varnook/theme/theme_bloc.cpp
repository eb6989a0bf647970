#include "varnook/theme/theme_bloc.h"

#include <exception>

#include "ostrel_telemetry/telemetry.h"

namespace varnook {

std::string themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::dark:
      return "dark";
    case ThemeMode::light:
      return "light";
    case ThemeMode::system:
      break;
  }
  return "system";
}

ThemeMode themeModeFromName(const std::string& name) {
  if (name == "dark") return ThemeMode::dark;
  if (name == "light") return ThemeMode::light;
  return ThemeMode::system;
}

ThemeBloc::ThemeBloc(std::shared_ptr<platform::SyncPreferenceStore> preferences)
    : Bloc(ThemeState{}), preferences_(std::move(preferences)) {
  on<ThemeInited>([this](const ThemeInited&, platform::Emitter<ThemeState>& emit) {
    try {
      const auto stored = preferences_->getString(kThemeModeKey);
      emit(ThemeState{themeModeFromName(stored.value_or(""))});
    } catch (const std::exception& error) {
      ostrel_telemetry::debugPrintAndCaptureException(error);
    }
  });
  on<ThemeChanged>([this](const ThemeChanged& event, platform::Emitter<ThemeState>& emit) {
    emit(ThemeState{event.themeMode});
    if (!preferences_->setString(kThemeModeKey, themeModeName(event.themeMode))) {
      ostrel_telemetry::debugPrintAndCaptureException(
          platform::PreferenceError("the theme mode could not be stored"));
    }
  });
}

}  // namespace varnook

#pragma once
// The chosen theme mode (system, light or dark), kept in the preference store.
#include <memory>
#include <string>
#include <variant>

#include "platform/preferences/preference_store.h"
#include "platform/state/bloc.h"

namespace varnook {

enum class ThemeMode { system, light, dark };

inline constexpr const char* kThemeModeKey = "themeMode";

// "dark", "light" or "system".
std::string themeModeName(ThemeMode mode);
// "dark" and "light" as named; anything else is system.
ThemeMode themeModeFromName(const std::string& name);

struct ThemeState {
  ThemeMode themeMode = ThemeMode::system;
  bool operator==(const ThemeState&) const = default;
};

// Reads the stored mode; the creator posts it right after construction.
struct ThemeInited {};
// Sets and stores a mode.
struct ThemeChanged {
  ThemeMode themeMode;
};
using ThemeEvent = std::variant<ThemeInited, ThemeChanged>;

class ThemeBloc : public platform::Bloc<ThemeEvent, ThemeState> {
 public:
  explicit ThemeBloc(std::shared_ptr<platform::SyncPreferenceStore> preferences);

 private:
  std::shared_ptr<platform::SyncPreferenceStore> preferences_;
};

}  // namespace varnook

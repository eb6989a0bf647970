#pragma once
// Keeps the application's theme in step with the chosen theme mode and, in system mode, with
// the platform's colour scheme.
#include "varnook/theme/theme_bloc.h"

class QObject;

namespace varnook {

// The platform's colour scheme where Qt can tell it; light otherwise.
bool platformPrefersDark();
// Whether `mode` draws dark when the platform prefers dark or not.
bool themeModeIsDark(ThemeMode mode, bool platformDark);
// Applies the brand theme for `mode` app-wide (palette, font, design tokens).
void applyThemeMode(ThemeMode mode);
// Applies the theme now and again on every change of `bloc` and of the platform's colour
// scheme, for as long as `owner` lives.
void applyThemeFollowing(ThemeBloc& bloc, QObject* owner);

}  // namespace varnook

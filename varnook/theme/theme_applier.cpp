#include "varnook/theme/theme_applier.h"

#include <QApplication>
#include <QGuiApplication>
#include <QObject>
#include <QStyleHints>

#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/state/subscription.h"
#include "varnook/theme/varnook_brand.h"

namespace varnook {

namespace {

// Lives as a child of the owner, so the subscription ends with it.
class ThemeFollower : public QObject {
 public:
  ThemeFollower(ThemeBloc& bloc, QObject* owner) : QObject(owner) {
    const auto mode = std::make_shared<ThemeMode>(bloc.state().themeMode);
    subscription_ = bloc.listen([mode](const ThemeState& state) {
      *mode = state.themeMode;
      applyThemeMode(*mode);
    });
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (auto* hints = QGuiApplication::styleHints()) {
      connect(hints, &QStyleHints::colorSchemeChanged, this, [mode] {
        if (*mode == ThemeMode::system) applyThemeMode(*mode);
      });
    }
#endif
  }

 private:
  platform::Subscription subscription_;
};

}  // namespace

bool platformPrefersDark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (auto* hints = QGuiApplication::styleHints()) return hints->colorScheme() == Qt::ColorScheme::Dark;
  }
#endif
  return false;
}

bool themeModeIsDark(ThemeMode mode, bool platformDark) {
  switch (mode) {
    case ThemeMode::dark: return true;
    case ThemeMode::light: return false;
    case ThemeMode::system: return platformDark;
  }
  return false;
}

void applyThemeMode(ThemeMode mode) {
  const bool dark = themeModeIsDark(mode, platformPrefersDark());
  const auto theme = VarnookBrand::themeFor(dark);
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    ostrel_ui_kit::UIKitTheme::applyToApplication(theme);
  }
  ostrel_ui_kit::OstrelTokenTheme::instance().setCurrent(
      VarnookBrand::tokens(VarnookBrand::platformHighContrast(), dark), theme);
}

void applyThemeFollowing(ThemeBloc& bloc, QObject* owner) {
  applyThemeMode(bloc.state().themeMode);
  if (owner) new ThemeFollower(bloc, owner);
}

}  // namespace varnook

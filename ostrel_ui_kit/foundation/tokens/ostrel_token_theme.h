#pragma once
// Where widgets read the current tokens: the nearest scope set on a widget or one of its
// ancestors, else the process-wide current tokens, else tokens resolved on the spot.
#include <QObject>
#include <memory>

#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

class QWidget;

namespace ostrel_ui_kit {

struct UIKitAppTheme;

class OstrelTokenTheme : public QObject {
  Q_OBJECT
 public:
  static OstrelTokenTheme& instance();

  // The tokens for `widget`; never fails.
  static OstrelTokens of(const QWidget* widget);

  // Places a scope on `widget` (and its descendants). Returns whether the tokens changed;
  // only then is the sub-tree repainted.
  static bool setScope(QWidget* widget, const OstrelTokens& tokens);
  static void clearScope(QWidget* widget);

  // The app-wide tokens and theme; `changed` fires only when either really changed.
  void setCurrent(const OstrelTokens& tokens, const UIKitAppTheme& theme);
  bool hasCurrent() const { return tokens_ != nullptr; }
  const OstrelTokens* currentTokens() const { return tokens_.get(); }
  const UIKitAppTheme* currentTheme() const { return theme_.get(); }
  void resetForTesting();

 Q_SIGNALS:
  void changed();

 private:
  OstrelTokenTheme() = default;
  std::unique_ptr<OstrelTokens> tokens_;
  std::shared_ptr<UIKitAppTheme> theme_;
};

// Applies the app's dark or light theme with the product palette and compact density, the
// way the app shell does at start and on every theme change.
void applyOstrelAppTheme(bool dark, bool highContrast = false);

// Registers the kit's font files (Lexend Deca, Roboto Mono) found in the font folders; the
// Noto fallbacks come from the system. Returns the families that loaded; a missing file
// only falls back.
QStringList loadOstrelFonts(const QStringList& extraDirs = {});

}  // namespace ostrel_ui_kit

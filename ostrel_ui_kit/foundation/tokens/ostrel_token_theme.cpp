#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QWidget>
#include <unordered_map>

#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {
namespace {

std::unordered_map<const QObject*, OstrelTokens>& scopes() {
  static std::unordered_map<const QObject*, OstrelTokens> map;
  return map;
}

}  // namespace

OstrelTokenTheme& OstrelTokenTheme::instance() {
  static OstrelTokenTheme* theme = new OstrelTokenTheme();  // lives for the process
  return *theme;
}

OstrelTokens OstrelTokenTheme::of(const QWidget* widget) {
  const auto& map = scopes();
  if (!map.empty()) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
      auto it = map.find(w);
      if (it != map.end()) return it->second;
    }
  }
  const auto& self = instance();
  if (self.tokens_) return *self.tokens_;
  return OstrelTokens::resolve(false, UIKitTheme::isDarkMode(widget));
}

bool OstrelTokenTheme::setScope(QWidget* widget, const OstrelTokens& tokens) {
  if (!widget) return false;
  auto& map = scopes();
  auto it = map.find(widget);
  if (it != map.end()) {
    if (it->second == tokens) {
      it->second = tokens;
      return false;
    }
    it->second = tokens;
  } else {
    map.emplace(widget, tokens);
    QObject::connect(widget, &QObject::destroyed, [widget] { scopes().erase(widget); });
  }
  widget->update();
  for (QWidget* child : widget->findChildren<QWidget*>()) child->update();
  return true;
}

void OstrelTokenTheme::clearScope(QWidget* widget) {
  if (scopes().erase(widget) > 0 && widget) widget->update();
}

void OstrelTokenTheme::setCurrent(const OstrelTokens& tokens, const UIKitAppTheme& theme) {
  const bool same = tokens_ && theme_ && *tokens_ == tokens && *theme_ == theme;
  tokens_ = std::make_unique<OstrelTokens>(tokens);
  theme_ = std::make_shared<UIKitAppTheme>(theme);
  if (!same) Q_EMIT changed();
}

void OstrelTokenTheme::resetForTesting() {
  tokens_.reset();
  theme_.reset();
  scopes().clear();
}

void applyOstrelAppTheme(bool dark, bool highContrast) {
  const UIKitAppTheme theme = dark ? UIKitTheme::getDarkTheme(OstrelBrandPalette::product())
                                   : UIKitTheme::getLightTheme();
  const OstrelTokens tokens = OstrelTokens::resolve(highContrast, dark, OstrelDensity::compact,
                                                    OstrelBrandPalette::product());
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    UIKitTheme::applyToApplication(theme);
  }
  OstrelTokenTheme::instance().setCurrent(tokens, theme);
}

QStringList loadOstrelFonts(const QStringList& extraDirs) {
  QStringList dirs = extraDirs;
  const QString env = qEnvironmentVariable("OSTREL_FONTS_DIR");
  if (!env.isEmpty()) dirs << env;
  if (QCoreApplication::instance()) dirs << QCoreApplication::applicationDirPath() + "/fonts";
#ifdef OSTREL_FONTS_DIR
  dirs << QStringLiteral(OSTREL_FONTS_DIR);
#endif
  QStringList families;
  QStringList seenFiles;
  for (const QString& path : dirs) {
    QDir dir(path);
    if (!dir.exists()) continue;
    for (const QString& name : dir.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name)) {
      if (seenFiles.contains(name)) continue;  // the first folder holding a file wins
      const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
      if (id < 0) continue;
      seenFiles << name;
      for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
        if (!families.contains(family)) families << family;
      }
    }
  }
  return families;
}

}  // namespace ostrel_ui_kit

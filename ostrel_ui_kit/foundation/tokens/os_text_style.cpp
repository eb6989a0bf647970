#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

#include <QFont>
#include <QFontMetricsF>

namespace ostrel_ui_kit {

const QStringList& osFontFallbacks() {
  static const QStringList list{"Noto Sans",        "Noto Sans Sinhala",   "Noto Sans Tamil",
                                "Noto Sans CJK SC", "Noto Sans CJK KR",    "Droid Sans Fallback",
                                "Arial Unicode MS"};
  return list;
}

QString installedFamilyFor(const QString& family) {
  if (family == QLatin1String(kOsPrimaryFont)) return QStringLiteral("Lexend Deca");
  if (family == QLatin1String(kOsMonoFont)) return QStringLiteral("Roboto Mono");
  return family;
}

QFont OsTextStyle::toFont() const {
  QFont font;
  QStringList families;
  if (!fontFamily.isEmpty()) families << installedFamilyFor(fontFamily);
  for (const QString& f : fontFamilyFallback) families << installedFamilyFor(f);
  if (!families.isEmpty()) font.setFamilies(families);
  if (fontFamily == QLatin1String(kOsMonoFont)) font.setStyleHint(QFont::Monospace);
  font.setPixelSize(qMax(1, qRound(fontSize)));
  font.setWeight(QFont::Weight(qBound(1, fontWeight, 1000)));
  if (letterSpacing) font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
  return font;
}

double OsTextStyle::lineHeightPx() const {
  if (height) return fontSize * *height;
  return QFontMetricsF(toFont()).height();
}

}  // namespace ostrel_ui_kit

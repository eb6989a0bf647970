#include "varnook/i18n/locale.h"

#include <QHash>

namespace varnook::i18n {

namespace {

// Deprecated language subtags of the IANA language subtag registry with their preferred values.
const QHash<QString, QString>& languageReplacements() {
  static const QHash<QString, QString> table = {
      {"in", "id"},   {"iw", "he"},   {"ji", "yi"},   {"jw", "jv"},   {"mo", "ro"},
      {"aam", "aas"}, {"adp", "dz"},  {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"},
      {"bjd", "drl"}, {"ccq", "rki"}, {"cjr", "mom"}, {"cka", "cmr"}, {"cmk", "xch"},
      {"coy", "pij"}, {"cqu", "quh"}, {"drh", "khk"}, {"drw", "prs"}, {"gav", "dev"},
      {"gfx", "vaj"}, {"ggn", "gvr"}, {"gti", "nyc"}, {"guv", "duz"}, {"hrr", "jal"},
      {"ibi", "opa"}, {"ilw", "gal"}, {"jeg", "oyb"}, {"kgc", "tdf"}, {"kgh", "kml"},
      {"koj", "kwv"}, {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"}, {"kwq", "yam"},
      {"kxe", "tvd"}, {"kzj", "dtp"}, {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"},
      {"meg", "cir"}, {"mst", "mry"}, {"mwj", "vaj"}, {"myt", "mry"}, {"nad", "xny"},
      {"ncp", "kdz"}, {"nnx", "ngv"}, {"nts", "pij"}, {"oun", "vaj"}, {"pcr", "adx"},
      {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"}, {"pry", "prt"},
      {"puz", "pub"}, {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"},
      {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"}, {"tmp", "tyj"},
      {"tne", "kak"}, {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"},
      {"xia", "acn"}, {"xkh", "waw"}, {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"},
      {"ymt", "mtm"}, {"yos", "zom"}, {"yuu", "yug"},
  };
  return table;
}

const QHash<QString, QString>& countryReplacements() {
  static const QHash<QString, QString> table = {
      {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"},
  };
  return table;
}

QStringList splitName(const QString& name) {
  QString normalized = name;
  normalized.replace(QLatin1Char('-'), QLatin1Char('_'));
  return normalized.split(QLatin1Char('_'), Qt::SkipEmptyParts);
}

bool isRegionSubtag(const QString& part) {
  if (part.size() == 2) return part[0].isLetter() && part[1].isLetter();
  if (part.size() == 3) return part[0].isDigit() && part[1].isDigit() && part[2].isDigit();
  return false;
}

}  // namespace

QString replaceDeprecatedLanguageCode(const QString& code) {
  return languageReplacements().value(code, code);
}

QString replaceDeprecatedCountryCode(const QString& code) {
  return countryReplacements().value(code, code);
}

Locale::Locale(QString languageCode, std::optional<QString> countryCode,
               std::optional<QString> scriptCode)
    : language_(std::move(languageCode)), country_(std::move(countryCode)), script_(std::move(scriptCode)) {}

QString Locale::languageCode() const { return replaceDeprecatedLanguageCode(language_); }

std::optional<QString> Locale::countryCode() const {
  if (!country_) return std::nullopt;
  return replaceDeprecatedCountryCode(*country_);
}

QString Locale::toText() const {
  QString text = languageCode();
  if (script_ && !script_->isEmpty()) text += QLatin1Char('_') + *script_;
  const auto country = countryCode();
  if (country && !country->isEmpty()) text += QLatin1Char('_') + *country;
  return text;
}

bool Locale::operator==(const Locale& other) const {
  return languageCode() == other.languageCode() && countryCode() == other.countryCode() &&
         script_ == other.script_;
}

const std::vector<Locale>& supportedLocales() {
  static const std::vector<Locale> locales = {
      Locale("en"), Locale("de"), Locale("es"), Locale("fr"), Locale("ht"),
      Locale("ja"), Locale("ko"), Locale("ru"), Locale("si"), Locale("zh"),
  };
  return locales;
}

const QStringList& supportedLanguageCodes() {
  static const QStringList codes = [] {
    QStringList list;
    for (const auto& locale : supportedLocales()) list << locale.languageCode();
    return list;
  }();
  return codes;
}

QString localeName(const Locale& locale) {
  const auto country = locale.countryCode();
  if (country && country->isEmpty()) return locale.languageCode();
  return locale.toText();
}

QString canonicalizedLocale(const QString& name) {
  if (name == QLatin1String("C")) return QStringLiteral("en_ISO");
  if (name.size() <= 4) return name;
  const auto isSeparator = [](QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('_'); };
  qsizetype at = -1;
  if (isSeparator(name[2])) {
    at = 2;
  } else if (isSeparator(name[3])) {
    at = 3;
  }
  if (at < 0) return name;
  QString region = name.mid(at + 1);
  if (region.size() <= 3) region = region.toUpper();
  return name.left(at) + QLatin1Char('_') + region;
}

QString languageOfLocaleName(const QString& name) {
  const QStringList parts = splitName(name);
  return parts.isEmpty() ? QString() : parts.front();
}

QString languageAndRegionOfLocaleName(const QString& name) {
  const QStringList parts = splitName(name);
  if (parts.isEmpty()) return {};
  for (qsizetype i = 1; i < parts.size(); ++i) {
    if (isRegionSubtag(parts[i])) return parts.front() + QLatin1Char('_') + parts[i].toUpper();
  }
  return parts.front();
}

QStringList catalogueCandidates(const QString& name) {
  QStringList names;
  const auto add = [&names](const QString& candidate) {
    if (!candidate.isEmpty() && !names.contains(candidate)) names << candidate;
  };
  add(name);
  add(canonicalizedLocale(name));
  add(languageAndRegionOfLocaleName(name));
  const QString language = languageOfLocaleName(name);
  add(language);
  static const QHash<QString, QString> alternatives = {
      {"he", "iw"}, {"iw", "he"}, {"fil", "tl"}, {"tl", "fil"},
      {"id", "in"}, {"in", "id"}, {"nb", "no"}, {"no", "nb"},
  };
  if (alternatives.contains(language)) add(alternatives.value(language));
  return names;
}

}  // namespace varnook::i18n

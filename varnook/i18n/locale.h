#pragma once
// Locale values as the app names them: a language code, an optional script and an optional
// country, with retired ISO/IANA codes read as their current replacements.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace varnook::i18n {

// The replacement of a retired language subtag (iw -> he, in -> id, ...); other codes unchanged.
QString replaceDeprecatedLanguageCode(const QString& code);
// The replacement of a retired region code (DD -> DE, BU -> MM, ...); other codes unchanged.
QString replaceDeprecatedCountryCode(const QString& code);

class Locale {
 public:
  Locale() = default;
  explicit Locale(QString languageCode, std::optional<QString> countryCode = std::nullopt,
                  std::optional<QString> scriptCode = std::nullopt);

  // Codes as read: deprecated codes come back replaced.
  QString languageCode() const;
  std::optional<QString> countryCode() const;
  std::optional<QString> scriptCode() const { return script_; }

  // language, then "_script" and "_country" where present and not empty (zh_Hans_CN, de_AT, fr).
  QString toText() const;

  // Equal when the codes as read are equal; absent and empty countries differ.
  bool operator==(const Locale& other) const;

 private:
  QString language_;
  std::optional<QString> country_;
  std::optional<QString> script_;
};

// The ten locales that have catalogues, English first.
const std::vector<Locale>& supportedLocales();
// Their language codes, in the same order.
const QStringList& supportedLanguageCodes();

// The name under which texts of `locale` are looked up: the language alone when the country is
// present but empty, otherwise the locale's text form.
QString localeName(const Locale& locale);

// Canonical form of a locale name: "C" -> "en_ISO"; names of four characters or fewer stay;
// otherwise the separator at index 2 or 3 ("-" or "_") becomes "_" and a region part of up to
// three characters is upper-cased (de-at -> de_AT, en_us -> en_US, zh_Hans_CN unchanged).
QString canonicalizedLocale(const QString& name);

// The language part of a locale name (before the first "_" or "-").
QString languageOfLocaleName(const QString& name);

// Language and region of a locale name with any script dropped (zh_Hans_CN -> zh_CN); the
// language alone when the name carries no region.
QString languageAndRegionOfLocaleName(const QString& name);

// Names to try, in order, when resolving a catalogue for `name`: the name, its canonical form,
// its language and region, its language, and the language's alternative codes (he/iw, ...).
QStringList catalogueCandidates(const QString& name);

}  // namespace varnook::i18n

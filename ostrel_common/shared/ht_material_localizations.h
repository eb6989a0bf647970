#pragma once
// Dates and numbers of the standard components in Haitian Creole, which the system locale
// tables lack: the delegate that loads them for an "ht" locale and the formats it makes. The
// components' own texts (buttons, tooltips) stay those of the default language.
#include <QDate>
#include <QString>

#include "ostrel_common/shared/date_locale_data.h"

namespace ostrel_common {

const DateSymbols& haitianCreoleDateSymbols();
const DatePatterns& haitianCreoleDatePatterns();

class HtMaterialLocalizations {
 public:
  // Formats read from the locale's registered skeletons.
  explicit HtMaterialLocalizations(QString localeName);
  const QString& localeName() const { return localeName_; }
  // The patterns behind the formats.
  const QString& fullYearPattern() const { return fullYear_; }
  const QString& compactDatePattern() const { return compactDate_; }
  const QString& shortDatePattern() const { return shortDate_; }
  const QString& mediumDatePattern() const { return mediumDate_; }
  const QString& longDatePattern() const { return longDate_; }
  const QString& yearMonthPattern() const { return yearMonth_; }
  const QString& shortMonthDayPattern() const { return shortMonthDay_; }

  QString formatYear(const QDate& date) const;
  QString formatCompactDate(const QDate& date) const;
  QString formatShortDate(const QDate& date) const;
  QString formatMediumDate(const QDate& date) const;
  QString formatFullDate(const QDate& date) const;
  QString formatMonthYear(const QDate& date) const;
  QString formatShortMonthDay(const QDate& date) const;
  // "#,##0.###" and "00" with the number conventions of en_US.
  QString formatDecimal(double number) const;
  QString formatTwoDigitZeroPadded(int number) const;

 private:
  QString format(const QString& pattern, const QDate& date) const;
  QString localeName_;
  QString fullYear_, compactDate_, shortDate_, mediumDate_, longDate_, yearMonth_, shortMonthDay_;
};

class HtMaterialLocalizationsDelegate {
 public:
  // True exactly for the language "ht" (retired codes already mapped by the caller).
  bool isSupported(const QString& languageCode) const { return languageCode == QStringLiteral("ht"); }
  // Registers the Haitian Creole date data under the locale's name ("ht" or "ht_HT") and makes
  // the localisations at once.
  HtMaterialLocalizations load(const QString& languageCode, const QString& countryCode = {}) const;
  bool shouldReload(const HtMaterialLocalizationsDelegate&) const { return false; }
};

}  // namespace ostrel_common

#include "ostrel_common/shared/ht_material_localizations.h"

#include <QLocale>

namespace ostrel_common {

namespace {

QStringList list(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* item : items) out << QString::fromUtf8(item);
  return out;
}

}  // namespace

const DateSymbols& haitianCreoleDateSymbols() {
  static const DateSymbols symbols = [] {
    DateSymbols s;
    s.name = QStringLiteral("ht");
    s.eras = list({"f.Kr.", "e.Kr."});
    s.eraNames = list({"anvan Kris", "apre Kris"});
    s.narrowMonths = s.standaloneNarrowMonths = list({"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"});
    s.months = s.standaloneMonths = list({"janvye", "fevriye", "mas", "avril", "me", "jen", "jiye", "out", "septanm",
                                          "oktob", "novanm", "desanm"});
    s.shortMonths =
        list({"jan.", "fev.", "mas", "avr.", "me", "jen", "jiy.", "out", "sep.", "okt.", "nov.", "des."});
    s.standaloneShortMonths = list({"jan", "fev", "mas", "avr", "me", "jen", "jiy", "out", "sep", "okt", "nov", "des"});
    s.weekdays = s.standaloneWeekdays = list({"dimanch", "lendi", "madi", "mekredi", "jedi", "vandredi", "samdi"});
    s.shortWeekdays = s.standaloneShortWeekdays = list({"dim.", "len.", "mad.", "mek.", "jed.", "van.", "sam."});
    s.narrowWeekdays = s.standaloneNarrowWeekdays = list({"D", "L", "M", "M", "J", "V", "S"});
    s.shortQuarters = list({"T1", "T2", "T3", "T4"});
    s.quarters = list({"1ye trimès", "2yèm trimès", "3yèm trimès", "4yèm trimès"});
    s.ampms = list({"AM", "PM"});
    s.dateFormats = list({"EEEE d MMMM y", "d MMMM y", "d MMM y", "dd/MM/y"});
    s.timeFormats = list({"HH:mm:ss zzzz", "HH:mm:ss z", "HH:mm:ss", "HH:mm"});
    s.dateTimeFormats = list({"{1} {0}", "{1} 'a' {0}", "{1}, {0}", "{1}, {0}"});
    s.firstDayOfWeek = 0;
    s.weekendRange = {5, 6};
    s.firstWeekCutoffDay = 3;
    return s;
  }();
  return symbols;
}

const DatePatterns& haitianCreoleDatePatterns() {
  static const DatePatterns patterns = {
      {"d", "d."},           {"E", "ccc"},
      {"EEEE", "cccc"},      {"LLL", "LLL"},
      {"LLLL", "LLLL"},      {"M", "L."},
      {"Md", "d.M."},        {"MEd", "EEE d.M."},
      {"MMM", "LLL"},        {"MMMd", "d. MMM"},
      {"MMMEd", "EEE d. MMM"}, {"MMMM", "LLLL"},
      {"MMMMd", "d. MMMM"},  {"MMMMEEEEd", "EEEE d. MMMM"},
      {"QQQ", "QQQ"},        {"QQQQ", "QQQQ"},
      {"y", "y"},            {"yM", "M.y"},
      {"yMd", "d.M.y"},      {"yMEd", "EEE d.MM.y"},
      {"yMMM", "MMM y"},     {"yMMMd", "d. MMM y"},
      {"yMMMEd", "EEE d. MMM y"}, {"yMMMM", "MMMM y"},
      {"yMMMMd", "d. MMMM y"}, {"yMMMMEEEEd", "EEEE d. MMMM y"},
      {"yQQQ", "QQQ y"},     {"yQQQQ", "QQQQ y"},
      {"H", "HH"},           {"Hm", "HH:mm"},
      {"Hms", "HH:mm:ss"},   {"j", "HH"},
      {"jm", "HH:mm"},       {"jms", "HH:mm:ss"},
      {"jmv", "HH:mm v"},    {"jmz", "HH:mm z"},
      {"jz", "HH z"},        {"m", "m"},
      {"ms", "mm:ss"},       {"s", "s"},
      {"v", "v"},            {"z", "z"},
      {"zzzz", "zzzz"},      {"ZZZZ", "ZZZZ"},
  };
  return patterns;
}

HtMaterialLocalizations::HtMaterialLocalizations(QString localeName)
    : localeName_(std::move(localeName)),
      fullYear_(datePatternFor(localeName_, QStringLiteral("y"))),
      compactDate_(datePatternFor(localeName_, QStringLiteral("yMd"))),
      shortDate_(datePatternFor(localeName_, QStringLiteral("yMMMd"))),
      mediumDate_(datePatternFor(localeName_, QStringLiteral("EEE, MMM d"))),
      longDate_(datePatternFor(localeName_, QStringLiteral("EEEE, MMMM d, y"))),
      yearMonth_(datePatternFor(localeName_, QStringLiteral("MMMM y"))),
      shortMonthDay_(datePatternFor(localeName_, QStringLiteral("MMM d"))) {}

QString HtMaterialLocalizations::format(const QString& pattern, const QDate& date) const {
  const DateSymbols* symbols = DateLocaleRegistry::symbols(localeName_);
  return formatDatePattern(pattern, QDateTime(date, QTime(0, 0)), symbols ? *symbols : haitianCreoleDateSymbols());
}

QString HtMaterialLocalizations::formatYear(const QDate& date) const { return format(fullYear_, date); }
QString HtMaterialLocalizations::formatCompactDate(const QDate& date) const { return format(compactDate_, date); }
QString HtMaterialLocalizations::formatShortDate(const QDate& date) const { return format(shortDate_, date); }
QString HtMaterialLocalizations::formatMediumDate(const QDate& date) const { return format(mediumDate_, date); }
QString HtMaterialLocalizations::formatFullDate(const QDate& date) const { return format(longDate_, date); }
QString HtMaterialLocalizations::formatMonthYear(const QDate& date) const { return format(yearMonth_, date); }
QString HtMaterialLocalizations::formatShortMonthDay(const QDate& date) const { return format(shortMonthDay_, date); }

QString HtMaterialLocalizations::formatDecimal(double number) const {
  QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(number, 'f', 3);
  // At most three fraction digits, none shown when they are zero.
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString HtMaterialLocalizations::formatTwoDigitZeroPadded(int number) const {
  const QString digits = QString::number(std::abs(number)).rightJustified(2, QLatin1Char('0'));
  return number < 0 ? QStringLiteral("-") + digits : digits;
}

HtMaterialLocalizations HtMaterialLocalizationsDelegate::load(const QString& languageCode,
                                                              const QString& countryCode) const {
  const QString localeName = countryCode.isEmpty() ? languageCode : languageCode + QLatin1Char('_') + countryCode;
  DateLocaleRegistry::registerLocale(localeName, haitianCreoleDateSymbols(), haitianCreoleDatePatterns());
  return HtMaterialLocalizations(localeName);
}

}  // namespace ostrel_common

#pragma once
// Locale data for date formatting that the system locale tables do not carry: the names of
// months, weekdays, quarters and eras and the skeleton-to-pattern table of a locale, registered
// by locale name, and the formatter of date patterns ("d.M.y", "EEEE d. MMMM", quoted text
// between single quotes) over them.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace ostrel_common {

struct DateSymbols {
  QString name;
  QStringList eras, eraNames;
  QStringList narrowMonths, standaloneNarrowMonths, months, standaloneMonths, shortMonths, standaloneShortMonths;
  // Weekday lists start with Sunday.
  QStringList weekdays, standaloneWeekdays, shortWeekdays, standaloneShortWeekdays, narrowWeekdays,
      standaloneNarrowWeekdays;
  QStringList shortQuarters, quarters, ampms;
  QStringList dateFormats, timeFormats, dateTimeFormats;
  int firstDayOfWeek = 0;  // 0 is Monday
  std::vector<int> weekendRange;
  int firstWeekCutoffDay = 3;
};

// Skeleton ("yMd") to pattern ("d.M.y").
using DatePatterns = std::map<QString, QString>;

class DateLocaleRegistry {
 public:
  // Registers (or replaces) the data of a locale name such as "ht" or "ht_HT".
  static void registerLocale(const QString& localeName, DateSymbols symbols, DatePatterns patterns);
  static const DateSymbols* symbols(const QString& localeName);
  static const DatePatterns* patterns(const QString& localeName);
};

// The pattern of `skeletonOrPattern` in the locale's table; a text that is no skeleton there is
// itself the pattern.
QString datePatternFor(const QString& localeName, const QString& skeletonOrPattern);

// Formats `dateTime` with `pattern` and the names of `symbols`.
QString formatDatePattern(const QString& pattern, const QDateTime& dateTime, const DateSymbols& symbols);

}  // namespace ostrel_common

#include "ostrel_common/shared/date_locale_data.h"

#include <QTimeZone>

namespace ostrel_common {

namespace {

struct LocaleData {
  DateSymbols symbols;
  DatePatterns patterns;
};

std::map<QString, LocaleData>& registry() {
  static std::map<QString, LocaleData> data;
  return data;
}

QString padded(int value, int width) { return QString::number(value).rightJustified(width, QLatin1Char('0')); }

// The name at `index`, or the number when the table lacks it.
QString nameAt(const QStringList& names, int index, int fallback) {
  return index >= 0 && index < names.size() ? names[index] : QString::number(fallback);
}

QString offsetText(int seconds, bool gmtForm) {
  const QChar sign = seconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
  const int minutes = std::abs(seconds) / 60;
  const QString hh = padded(minutes / 60, 2), mm = padded(minutes % 60, 2);
  if (gmtForm) return seconds == 0 ? QStringLiteral("GMT") : QStringLiteral("GMT") + sign + hh + QLatin1Char(':') + mm;
  return sign + hh + mm;
}

// A month as a number (one or two letters) or by its short, full or narrow name.
QString monthField(int count, int month, const QStringList& shortNames, const QStringList& names,
                   const QStringList& narrowNames) {
  if (count <= 2) return padded(month, count);
  return nameAt(count == 3 ? shortNames : count == 4 ? names : narrowNames, month - 1, month);
}

// One run of a pattern letter, `count` long.
QString field(QChar letter, int count, const QDateTime& at, const DateSymbols& s) {
  const QDate date = at.date();
  const QTime time = at.time();
  const int weekday = date.dayOfWeek() % 7;  // the lists start with Sunday
  const int quarter = (date.month() - 1) / 3;
  switch (letter.unicode()) {
    case 'G': return nameAt(count >= 4 ? s.eraNames : s.eras, date.year() > 0 ? 1 : 0, date.year() > 0 ? 1 : 0);
    case 'y': {
      const int year = std::abs(date.year());
      return count == 2 ? padded(year % 100, 2) : padded(year, count);
    }
    case 'M': return monthField(count, date.month(), s.shortMonths, s.months, s.narrowMonths);
    case 'L': return monthField(count, date.month(), s.standaloneShortMonths, s.standaloneMonths, s.standaloneNarrowMonths);
    case 'd': return padded(date.day(), count);
    case 'E':
      if (count <= 3) return nameAt(s.shortWeekdays, weekday, date.dayOfWeek());
      if (count == 4) return nameAt(s.weekdays, weekday, date.dayOfWeek());
      return nameAt(s.narrowWeekdays, weekday, date.dayOfWeek());
    case 'c':
      if (count <= 2) return padded(date.day(), count);
      if (count == 3) return nameAt(s.standaloneShortWeekdays, weekday, date.dayOfWeek());
      if (count == 4) return nameAt(s.standaloneWeekdays, weekday, date.dayOfWeek());
      return nameAt(s.standaloneNarrowWeekdays, weekday, date.dayOfWeek());
    case 'Q':
      if (count <= 2) return padded(quarter + 1, count);
      if (count == 3) return nameAt(s.shortQuarters, quarter, quarter + 1);
      return nameAt(s.quarters, quarter, quarter + 1);
    case 'a': return nameAt(s.ampms, time.hour() < 12 ? 0 : 1, time.hour() < 12 ? 0 : 1);
    case 'H': return padded(time.hour(), count);
    case 'k': return padded(time.hour() == 0 ? 24 : time.hour(), count);
    case 'h': return padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, count);
    case 'K': return padded(time.hour() % 12, count);
    case 'm': return padded(time.minute(), count);
    case 's': return padded(time.second(), count);
    case 'S': return padded(time.msec(), 3).left(count).leftJustified(count, QLatin1Char('0'));
    case 'z':
      return count >= 4 ? at.timeZone().displayName(at, QTimeZone::LongName) : at.timeZoneAbbreviation();
    case 'v': return at.timeZone().displayName(QTimeZone::GenericTime, count >= 4 ? QTimeZone::LongName : QTimeZone::ShortName);
    case 'Z': return offsetText(at.offsetFromUtc(), count == 4);
    default: return QString(count, letter);
  }
}

bool isPatternLetter(QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')); }

}  // namespace

void DateLocaleRegistry::registerLocale(const QString& localeName, DateSymbols symbols, DatePatterns patterns) {
  registry()[localeName] = {std::move(symbols), std::move(patterns)};
}

const DateSymbols* DateLocaleRegistry::symbols(const QString& localeName) {
  const auto it = registry().find(localeName);
  return it == registry().end() ? nullptr : &it->second.symbols;
}

const DatePatterns* DateLocaleRegistry::patterns(const QString& localeName) {
  const auto it = registry().find(localeName);
  return it == registry().end() ? nullptr : &it->second.patterns;
}

QString datePatternFor(const QString& localeName, const QString& skeletonOrPattern) {
  if (const DatePatterns* table = DateLocaleRegistry::patterns(localeName)) {
    if (const auto it = table->find(skeletonOrPattern); it != table->end()) return it->second;
  }
  return skeletonOrPattern;
}

QString formatDatePattern(const QString& pattern, const QDateTime& dateTime, const DateSymbols& symbols) {
  QString out;
  for (int i = 0; i < pattern.size();) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('\'')) {
      // '' is a quote; otherwise the text up to the next quote stands as it is.
      if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('\'')) {
        out += QLatin1Char('\'');
        i += 2;
        continue;
      }
      int end = i + 1;
      while (end < pattern.size()) {
        if (pattern[end] == QLatin1Char('\'')) {
          if (end + 1 < pattern.size() && pattern[end + 1] == QLatin1Char('\'')) {
            out += QLatin1Char('\'');
            end += 2;
            continue;
          }
          break;
        }
        out += pattern[end++];
      }
      i = end + 1;
      continue;
    }
    if (!isPatternLetter(c)) {
      out += c;
      ++i;
      continue;
    }
    int count = 1;
    while (i + count < pattern.size() && pattern[i + count] == c) ++count;
    out += field(c, count, dateTime, symbols);
    i += count;
  }
  return out;
}

}  // namespace ostrel_common

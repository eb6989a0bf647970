#include "ostrel_api/date_time.h"

#include <ctime>
#include <functional>

#include "ostrel_api/api_exception.h"

namespace ostrel_api {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;
// The range of instants the readers accept: 100,000,000 days either side of the epoch.
constexpr std::int64_t kMaxDays = 100'000'000;

std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(std::int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t composeMicros(std::int64_t year, int month, int day, int hour, int minute, int second,
                           int micro) {
  const std::int64_t days = daysFromCivil(year, month, day);
  return days * kMicrosPerDay + ((hour * 60LL + minute) * 60LL + second) * kMicrosPerSecond + micro;
}

DateFields splitMicros(std::int64_t micros) {
  DateFields f;
  const std::int64_t days = floorDiv(micros, kMicrosPerDay);
  std::int64_t rest = micros - days * kMicrosPerDay;
  civilFromDays(days, f.year, f.month, f.day);
  f.microsecond = static_cast<int>(rest % kMicrosPerSecond);
  rest /= kMicrosPerSecond;
  f.second = static_cast<int>(rest % 60);
  rest /= 60;
  f.minute = static_cast<int>(rest % 60);
  f.hour = static_cast<int>(rest / 60);
  return f;
}

// Offset of local time from UTC, in seconds, at the given UTC second.
std::int64_t localOffsetAt(std::int64_t utcSeconds) {
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return 0;
  return tm.tm_gmtoff;
}

void checkFields(std::int64_t year, int month, int day, int hour, int minute, int second, int micro) {
  if (year < -300000 || year > 300000 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || micro < 0 || micro > 999999) {
    throw ApiFormatError("date-time field out of range");
  }
}

// Values the reader would reject are not built either, so that every written value reads back.
std::int64_t checkedMicros(std::int64_t year, int month, int day, int hour, int minute, int second, int micro) {
  const std::int64_t micros = composeMicros(year, month, day, hour, minute, second, micro);
  if (micros / kMicrosPerDay > kMaxDays || micros / kMicrosPerDay < -kMaxDays) {
    throw ApiFormatError("date-time out of range");
  }
  return micros;
}

std::string pad(std::int64_t value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

[[noreturn]] void bad(std::string_view text) {
  std::string shown(text.substr(0, 64));
  throw ApiFormatError("Invalid date format: \"" + shown + "\"");
}

}  // namespace

DateTime DateTime::utc(std::int64_t year, int month, int day, int hour, int minute, int second,
                       int microsecond) {
  checkFields(year, month, day, hour, minute, second, microsecond);
  return DateTime(checkedMicros(year, month, day, hour, minute, second, microsecond), true);
}

DateTime DateTime::local(std::int64_t year, int month, int day, int hour, int minute, int second,
                         int microsecond) {
  checkFields(year, month, day, hour, minute, second, microsecond);
  return DateTime(checkedMicros(year, month, day, hour, minute, second, microsecond), false);
}

std::int64_t DateTime::utcMicros() const {
  if (utc_) return micros_;
  // Wall clock to instant: subtract the zone's offset, found by two refinements so that the
  // offset is the one in force at the resulting instant.
  const std::int64_t wallSeconds = floorDiv(micros_, kMicrosPerSecond);
  std::int64_t offset = localOffsetAt(wallSeconds);
  offset = localOffsetAt(wallSeconds - offset);
  return micros_ - offset * kMicrosPerSecond;
}

DateFields DateTime::fields() const { return splitMicros(micros_); }

std::string DateTime::toIso8601Utc() const {
  const DateFields f = splitMicros(utcMicros());
  std::string out;
  out.reserve(32);
  if (f.year >= 0 && f.year <= 9999) {
    out += pad(f.year, 4);
  } else if (f.year < 0 && f.year >= -9999) {
    out += '-';
    out += pad(-f.year, 4);
  } else {
    out += f.year < 0 ? '-' : '+';
    out += pad(f.year < 0 ? -f.year : f.year, 6);
  }
  out += '-' + pad(f.month, 2) + '-' + pad(f.day, 2) + 'T' + pad(f.hour, 2) + ':' + pad(f.minute, 2) +
         ':' + pad(f.second, 2) + '.' + pad(f.microsecond / 1000, 3);
  if (f.microsecond % 1000 != 0) out += pad(f.microsecond % 1000, 3);
  out += 'Z';
  return out;
}

std::string DateTime::toDateText() const {
  const DateFields f = fields();
  return std::to_string(f.year) + '-' + pad(f.month, 2) + '-' + pad(f.day, 2);
}

DateTime DateTime::parse(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto digits = [&](std::size_t minCount, std::size_t maxCount, std::int64_t& value) {
    std::size_t start = i;
    value = 0;
    while (i < n && i - start < maxCount && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + (text[i] - '0');
      ++i;
    }
    if (i - start < minCount) bad(text);
  };
  auto expect = [&](char c) {
    if (i >= n || text[i] != c) bad(text);
    ++i;
  };

  bool negativeYear = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negativeYear = text[i] == '-';
    ++i;
  }
  std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micro = 0;
  digits(1, 6, year);
  if (negativeYear) year = -year;
  expect('-');
  digits(1, 2, month);
  expect('-');
  digits(1, 2, day);

  bool hasZone = false;
  std::int64_t offsetMinutes = 0;
  if (i < n && (text[i] == 'T' || text[i] == 't' || text[i] == ' ')) {
    ++i;
    digits(2, 2, hour);
    expect(':');
    digits(2, 2, minute);
    if (i < n && text[i] == ':') {
      ++i;
      digits(2, 2, second);
      if (i < n && (text[i] == '.' || text[i] == ',')) {
        ++i;
        const std::size_t start = i;
        std::int64_t scale = 100000;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
          if (scale > 0) {
            micro += (text[i] - '0') * scale;
            scale /= 10;
          }
          ++i;
        }
        if (i == start) bad(text);
      }
    }
    if (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == 'Z' || text[i] == 'z')) {
      ++i;
      hasZone = true;
    } else if (i < n && (text[i] == '+' || text[i] == '-')) {
      const bool negative = text[i] == '-';
      ++i;
      std::int64_t oh = 0, om = 0;
      digits(2, 2, oh);
      if (i < n && text[i] == ':') ++i;
      if (i < n) digits(2, 2, om);
      if (oh > 23 || om > 59) bad(text);
      offsetMinutes = (oh * 60 + om) * (negative ? -1 : 1);
      hasZone = true;
    }
  }
  if (i != n) bad(text);
  if (year < -300000 || year > 300000 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, static_cast<int>(month)) || hour > 23 || minute > 59 || second > 59) {
    bad(text);
  }
  std::int64_t micros = composeMicros(year, static_cast<int>(month), static_cast<int>(day),
                                      static_cast<int>(hour), static_cast<int>(minute),
                                      static_cast<int>(second), static_cast<int>(micro));
  if (hasZone) micros -= offsetMinutes * 60 * kMicrosPerSecond;
  if (micros / kMicrosPerDay > kMaxDays || micros / kMicrosPerDay < -kMaxDays) bad(text);
  return DateTime(micros, hasZone);
}

std::size_t hashOf(const DateTime& value) {
  return std::hash<std::int64_t>()(value.micros_) * 31 + (value.utc_ ? 1 : 0);
}

}  // namespace ostrel_api

#pragma once
// Durations, calendar boundaries and money in their fixed forms. Duration arithmetic is integer
// division of the microseconds: total hours, minutes and seconds, with the parts of the hour
// and of the minute left after the larger unit.
#include <QDateTime>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace ostrel_common {

using Duration = std::chrono::microseconds;

// Unit texts ("h", "m", "s" and the seconds with their fraction digits in English).
struct DurationUnitTexts {
  std::string hoursShort = "h";
  std::string minutesShort = "m";
  std::string secondsShort = "s";
  std::function<std::string(const std::string& seconds, const std::string& fraction)> secondsWithFraction =
      [](const std::string& s, const std::string& f) { return s + "." + f + "s"; };
};

// The application's own unit texts (its text accessor), for the application form.
struct AppDurationTexts {
  DurationUnitTexts units;
};

std::string twoDigitsString(std::int64_t value);
// 05:07, 01:02:03, 100:00:00.
std::string formatDuration(Duration duration);
// 2h 5m, 2h, 0m.
std::string formatApproximateDurationText(Duration duration);
// Shared form: 1d 2h 0m 5s, 1m 30s, 0s, 0.50s. Without texts a zero duration is "0s".
std::string formatDurationText(const DurationUnitTexts* texts, Duration duration, int secondsFractionDigits = 0);
// Application form: 01h 02m 03s, 02m, 0.25s.
std::string formatDurationText(const AppDurationTexts& texts, Duration duration, int secondsFractionDigits = 0);

// Local midnight starting the next calendar day.
QDateTime tomorrow(const QDateTime& dateTime);
// Local midnight of the most recent Sunday (the day itself on a Sunday).
QDateTime lastSunday(const QDateTime& dateTime);

struct Money;

struct MoneyFormatter {
  static std::string format(const std::string& currency, const std::string& amount) {
    return currency.empty() ? amount : currency + " " + amount;
  }
  // "S#,###.00": the symbol, thousands separators and exactly two decimals. An unknown
  // currency is written with its code in place of a symbol (money.cpp).
  static std::string formatWithGroupingSeparator(const Money& money);
};

}  // namespace ostrel_common

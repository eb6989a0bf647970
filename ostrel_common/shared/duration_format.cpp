#include "ostrel_common/shared/duration_format.h"

#include <cstdio>
#include <vector>

namespace ostrel_common {

namespace {

struct Parts {
  std::int64_t totalHours, hoursOfDay, days, minutesOfHour, secondsOfMinute, millisOfSecond, totalMillis;
};

Parts partsOf(Duration d) {
  const std::int64_t us = d.count();
  Parts p{};
  p.totalHours = us / 3'600'000'000LL;
  const std::int64_t totalMinutes = us / 60'000'000LL;
  const std::int64_t totalSeconds = us / 1'000'000LL;
  p.totalMillis = us / 1000;
  p.days = p.totalHours / 24;
  p.hoursOfDay = p.totalHours - p.days * 24;
  p.minutesOfHour = totalMinutes - p.totalHours * 60;
  p.secondsOfMinute = totalSeconds - totalMinutes * 60;
  p.millisOfSecond = p.totalMillis - totalSeconds * 1000;
  return p;
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

// The digits after the point of (milliseconds ÷ 1000) with `digits` decimals.
std::string fractionDigits(std::int64_t millis, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, double(millis) / 1000);
  const std::string text = buffer;
  const auto dot = text.find('.');
  return dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

}  // namespace

std::string twoDigitsString(std::int64_t value) {
  const std::string text = std::to_string(value);
  return text.size() >= 2 ? text : std::string(2 - text.size(), '0') + text;
}

std::string formatDuration(Duration d) {
  const Parts p = partsOf(d);
  std::string out = p.totalHours > 0 ? twoDigitsString(p.totalHours) + ":" : "";
  return out + twoDigitsString(p.minutesOfHour) + ":" + twoDigitsString(p.secondsOfMinute);
}

std::string formatApproximateDurationText(Duration d) {
  const Parts p = partsOf(d);
  std::string out;
  if (p.totalHours > 0) out = std::to_string(p.totalHours) + "h";
  if (p.minutesOfHour > 0 || out.empty()) out += (out.empty() ? "" : " ") + std::to_string(p.minutesOfHour) + "m";
  return out;
}

std::string formatDurationText(const DurationUnitTexts* texts, Duration d, int secondsFractionDigits) {
  if (d.count() == 0) return "0" + (texts ? texts->secondsShort : std::string("s"));
  const DurationUnitTexts fallback;
  const DurationUnitTexts& t = texts ? *texts : fallback;
  const Parts p = partsOf(d);
  std::vector<std::string> parts;
  if (p.days > 0) parts.push_back(std::to_string(p.days) + "d");
  if (p.hoursOfDay > 0) parts.push_back(std::to_string(p.hoursOfDay) + t.hoursShort);
  if (p.minutesOfHour > 0 || p.hoursOfDay > 0) parts.push_back(std::to_string(p.minutesOfHour) + t.minutesShort);
  if (p.secondsOfMinute > 0 || secondsFractionDigits > 0 || parts.empty()) {
    parts.push_back(secondsFractionDigits > 0
                        ? t.secondsWithFraction(std::to_string(p.secondsOfMinute),
                                                fractionDigits(p.millisOfSecond, secondsFractionDigits))
                        : std::to_string(p.secondsOfMinute) + t.secondsShort);
  }
  return join(parts);
}

std::string formatDurationText(const AppDurationTexts& texts, Duration d, int secondsFractionDigits) {
  const DurationUnitTexts& t = texts.units;
  const Parts p = partsOf(d);
  std::vector<std::string> parts;
  if (p.totalHours > 0) parts.push_back(twoDigitsString(p.totalHours) + t.hoursShort);
  if (p.minutesOfHour > 0) parts.push_back(twoDigitsString(p.minutesOfHour) + t.minutesShort);
  if (p.secondsOfMinute > 0) {
    parts.push_back(secondsFractionDigits > 0
                        ? t.secondsWithFraction(twoDigitsString(p.secondsOfMinute),
                                                fractionDigits(p.millisOfSecond, secondsFractionDigits))
                        : twoDigitsString(p.secondsOfMinute) + t.secondsShort);
  } else if (parts.empty()) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", double(p.totalMillis) / 1000);
    parts.push_back(buffer + t.secondsShort);
  }
  return join(parts);
}

QDateTime tomorrow(const QDateTime& dateTime) {
  const QDateTime local = dateTime.toLocalTime();
  return QDateTime(local.date().addDays(1), QTime(0, 0));
}

QDateTime lastSunday(const QDateTime& dateTime) {
  const QDateTime local = dateTime.toLocalTime();
  const int weekday = local.date().dayOfWeek();  // Monday 1 … Sunday 7
  const QDateTime back = local.addSecs(-std::int64_t(weekday % 7) * 24 * 3600);
  return QDateTime(back.date(), QTime(0, 0));
}

}  // namespace ostrel_common

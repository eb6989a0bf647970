#pragma once
// The instant type of the API records: microsecond resolution, marked UTC or local time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel_api {

struct DateFields {
  std::int64_t year = 1970;
  int month = 1, day = 1, hour = 0, minute = 0, second = 0, microsecond = 0;
};

class DateTime {
 public:
  DateTime() = default;
  static DateTime utc(std::int64_t year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int microsecond = 0);
  static DateTime local(std::int64_t year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int microsecond = 0);
  static DateTime fromUtcMicros(std::int64_t micros) { return DateTime(micros, true); }

  // ISO 8601: date, optional "T" or blank and a time of day with optional fraction, optional
  // "Z" or offset. With a zone the result is UTC, without one it is local. Throws ApiFormatError.
  static DateTime parse(std::string_view text);

  bool isUtc() const { return utc_; }
  // Microseconds since the epoch of the instant (local values go through the current zone).
  std::int64_t utcMicros() const;
  // The calendar fields in the value's own zone (UTC fields for UTC, wall clock for local).
  DateFields fields() const;
  DateTime toUtc() const { return fromUtcMicros(utcMicros()); }

  // 2024-05-01T08:30:00.000Z, microseconds only when not zero; years outside 0..9999 signed.
  std::string toIso8601Utc() const;
  // 2024-05-01 in the value's own zone; year without leading zeros.
  std::string toDateText() const;

  // Same instant and same marking.
  bool operator==(const DateTime& other) const = default;
  friend std::size_t hashOf(const DateTime& value);

 private:
  DateTime(std::int64_t micros, bool utc) : micros_(micros), utc_(utc) {}
  // UTC: the instant. Local: the wall-clock fields counted as if they were UTC, so that the
  // value's own calendar date never depends on the zone in force when it is written.
  std::int64_t micros_ = 0;
  bool utc_ = true;
};

std::size_t hashOf(const DateTime& value);

}  // namespace ostrel_api

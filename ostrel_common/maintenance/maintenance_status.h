#pragma once
// The server's maintenance status document: whether maintenance runs now, when the next one is
// planned, the operator's message (with translations) and the expected downtime.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "ostrel_api/json_value.h"

namespace ostrel_common {

// Messages by normalised locale tag ("pt-br"). Reading never fails: bad entries are skipped.
class MaintenanceMessageTranslations {
 public:
  static constexpr std::size_t kMaxEntries = 32;
  static constexpr std::size_t kMaxKeyLength = 35;
  static constexpr std::size_t kMaxValueCodePoints = 4096;

  MaintenanceMessageTranslations() = default;
  static MaintenanceMessageTranslations fromJson(const ostrel_api::Json& json);

  const std::map<std::string, std::string>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  std::optional<std::string> messageFor(const std::string& tag) const;

  bool operator==(const MaintenanceMessageTranslations&) const = default;

 private:
  std::map<std::string, std::string> entries_;
};

struct MaintenanceStatus {
  bool isActive = false;
  // Planned start, microseconds since the epoch (UTC).
  std::optional<std::int64_t> scheduledAtUtcMicros;
  std::optional<std::string> message;
  MaintenanceMessageTranslations messageTranslations;
  bool dryRun = false;
  std::optional<std::int64_t> estimatedDurationMinutes;

  // Throws ostrel_api::ApiTypeError when the document is not an object or a key holds a value
  // of the wrong JSON type. An unreadable "scheduled_at" counts as no schedule.
  static MaintenanceStatus fromJson(const ostrel_api::Json& json);

  bool operator==(const MaintenanceStatus&) const = default;
};

// ISO-8601 date-time as UTC microseconds; a text without a zone is read as UTC, not local
// time. None for text that does not parse.
std::optional<std::int64_t> parseUtcDateTimeMicros(const std::string& text);

}  // namespace ostrel_common

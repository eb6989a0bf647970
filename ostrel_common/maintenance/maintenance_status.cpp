#include "ostrel_common/maintenance/maintenance_status.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "ostrel_api/api_exception.h"
#include "ostrel_api/date_time.h"

namespace ostrel_common {

namespace {

using ostrel_api::ApiTypeError;
using ostrel_api::Json;

std::string normalizeLocale(std::string tag) {
  for (char& c : tag) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return tag;
}

bool isLocaleTag(const std::string& tag) {
  static const std::regex pattern("^[a-z]{2,8}(?:-[a-z0-9]{1,8})*$");
  return std::regex_match(tag, pattern);
}

// Well-formed UTF-8 of at most `maxCodePoints` code points, without NUL and without encoded
// surrogates.
bool isAcceptableText(const std::string& text, std::size_t maxCodePoints) {
  std::size_t count = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char lead = *p;
    std::uint32_t cp = 0;
    int extra = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07;
      extra = 3;
    } else {
      return false;
    }
    if (end - p < extra + 1) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    static constexpr std::uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[extra] || cp > 0x10FFFF) return false;  // overlong or out of range
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
    if (++count > maxCodePoints) return false;
  }
  return true;
}

bool isBlank(const std::string& text) { return QString::fromStdString(text).trimmed().isEmpty(); }

[[noreturn]] void wrongType(const char* key, const char* expected) {
  throw ApiTypeError(std::string("MaintenanceStatus: \"") + key + "\" is not " + expected);
}

std::optional<std::string> optText(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) wrongType(key, "a text");
  return it->get<std::string>();
}

bool flag(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return false;
  if (!it->is_boolean()) wrongType(key, "a boolean");
  return it->get<bool>();
}

std::optional<std::int64_t> optInteger(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<std::int64_t>();
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(value);
  }
  wrongType(key, "an integer");
}

}  // namespace

std::optional<std::int64_t> parseUtcDateTimeMicros(const std::string& text) {
  try {
    const auto parsed = ostrel_api::DateTime::parse(text);
    if (parsed.isUtc()) return parsed.utcMicros();
    // No zone designator: the wall-clock fields name a UTC time.
    const auto f = parsed.fields();
    return ostrel_api::DateTime::utc(f.year, f.month, f.day, f.hour, f.minute, f.second, f.microsecond)
        .utcMicros();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

MaintenanceMessageTranslations MaintenanceMessageTranslations::fromJson(const Json& json) {
  MaintenanceMessageTranslations out;
  if (!json.is_object() || json.size() > kMaxEntries) return out;
  std::set<std::string> seen;
  for (const auto& [rawKey, value] : json.items()) {
    if (rawKey.size() > kMaxKeyLength) continue;
    const std::string key = normalizeLocale(rawKey);
    if (!isLocaleTag(key)) continue;
    // A tag given twice (pt_BR and pt-br) is ambiguous: drop it altogether.
    if (!seen.insert(key).second) {
      out.entries_.erase(key);
      continue;
    }
    if (!value.is_string()) continue;
    const auto& text = value.get_ref<const std::string&>();
    if (!isAcceptableText(text, kMaxValueCodePoints) || isBlank(text)) continue;
    out.entries_.emplace(key, text);
  }
  return out;
}

std::optional<std::string> MaintenanceMessageTranslations::messageFor(const std::string& tag) const {
  const auto it = entries_.find(normalizeLocale(tag));
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

MaintenanceStatus MaintenanceStatus::fromJson(const Json& json) {
  if (!json.is_object()) throw ApiTypeError("MaintenanceStatus: the document is not a JSON object");
  MaintenanceStatus status;
  status.message = optText(json, "message");
  status.isActive = flag(json, "is_active");
  if (const auto scheduled = optText(json, "scheduled_at")) {
    status.scheduledAtUtcMicros = parseUtcDateTimeMicros(*scheduled);
  }
  if (status.message && !isBlank(*status.message)) {
    const auto it = json.find("message_translations");
    if (it != json.end()) status.messageTranslations = MaintenanceMessageTranslations::fromJson(*it);
  }
  status.dryRun = flag(json, "dry_run");
  status.estimatedDurationMinutes = optInteger(json, "estimated_duration_minutes");
  return status;
}

}  // namespace ostrel_common

#include "annotation_editor/src/editor_3d/user_settings/intensity_mode_user_setting_serializer.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "ostrel_common/models/support/double_parser.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string hexWithoutHashtag(const RendererColor& c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%06x", colorHex24(c) & 0xFFFFFF);
  return buffer;
}

std::string fixed2(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

double parseNumber(std::string_view text) {
  const auto v = ostrel_common::tryParseDouble(text);
  if (!v) throw std::invalid_argument("Invalid double: " + std::string(text));
  return *v;
}

RendererColor parseColor(std::string_view text) {
  if (text.empty() || text.size() > 16) throw std::invalid_argument("Invalid radix-16 number: " + std::string(text));
  std::uint64_t value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      throw std::invalid_argument("Invalid radix-16 number: " + std::string(text));
    }
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return rendererColorFromHex24(static_cast<std::uint32_t>(value & 0xFFFFFF));
}

}  // namespace

std::string IntensityModeUserSettingSerializer::encodeToString(const std::vector<LidarIntensityRange>& ranges) {
  std::string text;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const auto& r = ranges[i];
    if (i > 0) text += ":";
    text += fixed2(r.minIntensity / 255 * 100) + "|" + fixed2(r.maxIntensity / 255 * 100) + "|" +
            hexWithoutHashtag(r.minColor) + "|" + hexWithoutHashtag(r.maxColor) + "|" +
            std::to_string(static_cast<std::int64_t>(std::round(r.minLightness))) + "|" +
            std::to_string(static_cast<std::int64_t>(std::round(r.maxLightness)));
  }
  return text;
}

std::optional<std::vector<LidarIntensityRange>> IntensityModeUserSettingSerializer::decodeRangesFromString(
    std::string_view text) {
  try {
    std::vector<LidarIntensityRange> ranges;
    for (const auto rangeText : split(text, ':')) {
      const auto parts = split(rangeText, '|');
      if (parts.size() != 4 && parts.size() != 6) {
        throw std::invalid_argument("Cannot parse range (parts length is not 4 or 6): " + std::string(rangeText));
      }
      const double minIntensity = parseNumber(parts[0]) / 100 * 255;
      const double maxIntensity = parseNumber(parts[1]) / 100 * 255;
      const RendererColor minColor = parseColor(parts[2]);
      const RendererColor maxColor = parseColor(parts[3]);
      const double minLightness = parts.size() == 6 ? parseNumber(parts[4])
                                                    : RainbowVisualizationMode::fallbackLightness100MaxFromColor(minColor, true);
      const double maxLightness = parts.size() == 6 ? parseNumber(parts[5])
                                                    : RainbowVisualizationMode::fallbackLightness100MaxFromColor(maxColor, false);
      ranges.emplace_back(minColor, maxColor, minIntensity, minLightness, maxLightness, maxIntensity);
    }
    return ranges;
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrintException(e);
    return std::nullopt;
  }
}

std::optional<std::vector<LidarIntensityRange>> IntensityModeUserSettingSerializer::readFromPrefs(
    const platform::SyncPreferenceStore& prefs) {
  const auto text = getStringTypeSafe(prefs, kKey);
  if (!text) return std::nullopt;
  return decodeRangesFromString(*text);
}

void IntensityModeUserSettingSerializer::storeToPrefs(platform::SyncPreferenceStore& prefs,
                                                      const std::vector<LidarIntensityRange>& ranges) {
  prefs.setString(kKey, encodeToString(ranges));
}

namespace {
std::optional<platform::PreferenceValue> rawValue(const platform::SyncPreferenceStore& prefs, std::string_view key) {
  try {
    return prefs.get(key);
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrintException(e);
    return std::nullopt;
  }
}
}  // namespace

std::optional<double> getDoubleTypeSafe(const platform::SyncPreferenceStore& prefs, std::string_view key) {
  const auto value = rawValue(prefs, key);
  if (!value) return std::nullopt;
  if (const auto* d = std::get_if<double>(&*value)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&*value)) return static_cast<double>(*i);
  if (const auto* s = std::get_if<std::string>(&*value)) return ostrel_common::tryParseDouble(*s);
  return std::nullopt;
}

std::optional<std::string> getStringTypeSafe(const platform::SyncPreferenceStore& prefs, std::string_view key) {
  const auto value = rawValue(prefs, key);
  if (!value) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&*value)) return *s;
  return std::nullopt;
}

std::optional<bool> getBoolTypeSafe(const platform::SyncPreferenceStore& prefs, std::string_view key) {
  const auto value = rawValue(prefs, key);
  if (!value) return std::nullopt;
  if (const auto* b = std::get_if<bool>(&*value)) return *b;
  return std::nullopt;
}

}  // namespace annotation_editor

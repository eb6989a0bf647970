#pragma once
// Intensity heat-map ranges as text: ranges joined by ":", each
// "minPercent|maxPercent|minColor|maxColor|minLightness|maxLightness" (percentages of 255 with two
// decimals, colours as six lower-case hex digits, lightness values as integers). Four-part ranges
// are read too, their lightness values derived from the colours.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annotation_editor/src/editor_3d/models/visualization_mode.h"

namespace platform {
class SyncPreferenceStore;
}

namespace annotation_editor {

struct IntensityModeUserSettingSerializer {
  static constexpr const char* kKey = "_prefKey_intensityModeUserSettings_ranges_1";
  static std::string encodeToString(const std::vector<LidarIntensityRange>& ranges);
  // None when the text does not decode (the reason is printed to the debug log).
  static std::optional<std::vector<LidarIntensityRange>> decodeRangesFromString(std::string_view text);
  static std::optional<std::vector<LidarIntensityRange>> readFromPrefs(const platform::SyncPreferenceStore& prefs);
  static void storeToPrefs(platform::SyncPreferenceStore& prefs, const std::vector<LidarIntensityRange>& ranges);
};

// A stored double as is, an integer as the equal double, a text parsed as a decimal number; none
// for anything else, a text that is not a number, or a missing key.
std::optional<double> getDoubleTypeSafe(const platform::SyncPreferenceStore& prefs, std::string_view key);
// The stored text, or none for a missing key or a value of another kind.
std::optional<std::string> getStringTypeSafe(const platform::SyncPreferenceStore& prefs, std::string_view key);
std::optional<bool> getBoolTypeSafe(const platform::SyncPreferenceStore& prefs, std::string_view key);

}  // namespace annotation_editor

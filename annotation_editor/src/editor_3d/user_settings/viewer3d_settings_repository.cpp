#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"

#include <algorithm>
#include <cmath>

#include "platform/preferences/preference_store.h"

namespace annotation_editor {

namespace {

constexpr const char* kWallToggle = "_prefKey_viewer3dUserSettings_polyline3d_wallToggle";
constexpr const char* kWallHeight = "_prefKey_viewer3dUserSettings_polyline3d_wallHeight";
constexpr const char* kWallOpacity = "_prefKey_viewer3dUserSettings_polyline3d_wallOpacity";
constexpr const char* kCloseAreaFill = "_prefKey_viewer3dUserSettings_polyline3d_closeAreaFillToggle";
constexpr const char* kHidePointsUnder = "_prefKey_viewer3dUserSettings_polyline3d_hidePointsUnderPolylines";
constexpr const char* kAngularEnabled = "_prefKey_viewer3dUserSettings_angularHide_enabled";
constexpr const char* kAngularCenter = "_prefKey_viewer3dUserSettings_angularHide_centerDeg";
constexpr const char* kAngularOpening = "_prefKey_viewer3dUserSettings_angularHide_openingDeg";
constexpr const char* kEqCompStrength = "_prefKey_viewer3dUserSettings_eqComp_strength_v3";
constexpr const char* kEqCompOverrides = "_prefKey_viewer3dUserSettings_eqComp_cameraOverrides_v3";

// Member names in declaration order; exact, case-sensitive matches only.
template <class E, std::size_t N>
std::optional<E> enumByName(const platform::SyncPreferenceStore& prefs, const char* key, const char* const (&names)[N]) {
  const auto text = getStringTypeSafe(prefs, key);
  if (!text) return std::nullopt;
  for (std::size_t i = 0; i < N; ++i) {
    if (*text == names[i]) return static_cast<E>(i);
  }
  return std::nullopt;
}

constexpr const char* kScrollNames[] = {"natural", "reverse"};
constexpr const char* kControlNames[] = {"mouseAndKeyboard", "joystick", "touch"};
constexpr const char* kEgoNames[] = {"hidden", "heading", "sphere", "model"};

}  // namespace

ScrollTypeUserSetting ScrollTypeUserSettingSerializer::readFromPrefs(const platform::SyncPreferenceStore& prefs) {
  return enumByName<ScrollTypeUserSetting>(prefs, kKey, kScrollNames).value_or(ScrollTypeUserSetting::natural);
}
void ScrollTypeUserSettingSerializer::storeScrollTypeToPrefs(platform::SyncPreferenceStore& prefs, ScrollTypeUserSetting v) {
  prefs.setString(kKey, kScrollNames[static_cast<int>(v)]);
}

std::optional<CameraControlType> CameraControlTypeUserSettingSerializer::readFromPrefs(const platform::SyncPreferenceStore& prefs) {
  return enumByName<CameraControlType>(prefs, kKey, kControlNames);
}
void CameraControlTypeUserSettingSerializer::storeToPrefs(platform::SyncPreferenceStore& prefs, CameraControlType v) {
  prefs.setString(kKey, kControlNames[static_cast<int>(v)]);
}

std::optional<EgoVisualizationMode> EgoVisualizationModeUserSettingSerializer::readFromPrefs(
    const platform::SyncPreferenceStore& prefs) {
  return enumByName<EgoVisualizationMode>(prefs, kKey, kEgoNames);
}
void EgoVisualizationModeUserSettingSerializer::storeToPrefs(platform::SyncPreferenceStore& prefs, EgoVisualizationMode v) {
  prefs.setString(kKey, kEgoNames[static_cast<int>(v)]);
}

PointCloudPolylineRenderingSettingsCubitState Polyline3dRenderingUserSettingSerializer::readFromPrefs(
    const platform::SyncPreferenceStore& prefs) {
  return {{getBoolTypeSafe(prefs, kWallToggle).value_or(true), getDoubleTypeSafe(prefs, kWallHeight).value_or(0.2),
           getDoubleTypeSafe(prefs, kWallOpacity).value_or(0.5), getBoolTypeSafe(prefs, kCloseAreaFill).value_or(false),
           getBoolTypeSafe(prefs, kHidePointsUnder).value_or(false)}};
}
void Polyline3dRenderingUserSettingSerializer::storeToPrefs(platform::SyncPreferenceStore& prefs,
                                                            const PointCloudPolylineRenderingSettingsCubitState& v) {
  prefs.setBool(kWallToggle, v.wallConfig.enabled);
  prefs.setDouble(kWallHeight, v.wallConfig.height);
  prefs.setDouble(kWallOpacity, v.wallConfig.opacity);
  prefs.setBool(kCloseAreaFill, v.wallConfig.closeAreaFillEnabled);
  prefs.setBool(kHidePointsUnder, v.wallConfig.hidePointsUnderPolylines);
}

AngularHideFilterState AngularHideFilterUserSettingSerializer::readFromPrefs(const platform::SyncPreferenceStore& prefs) {
  return {getBoolTypeSafe(prefs, kAngularEnabled).value_or(false), getDoubleTypeSafe(prefs, kAngularCenter).value_or(180),
          getDoubleTypeSafe(prefs, kAngularOpening).value_or(180)};
}
void AngularHideFilterUserSettingSerializer::storeToPrefs(platform::SyncPreferenceStore& prefs, const AngularHideFilterState& v) {
  prefs.setBool(kAngularEnabled, v.enabled);
  prefs.setDouble(kAngularCenter, v.centerAngleDeg);
  prefs.setDouble(kAngularOpening, v.openingAngleDeg);
}

std::string EquidistantCompressionUserSettingSerializer::encodeOverrides(
    const std::vector<std::pair<std::string, bool>>& overrides) {
  std::string text;
  for (std::size_t i = 0; i < overrides.size(); ++i) {
    if (i > 0) text += "|";
    text += overrides[i].first + (overrides[i].second ? ":1" : ":0");
  }
  return text;
}

std::vector<std::pair<std::string, bool>> EquidistantCompressionUserSettingSerializer::decodeOverrides(std::string_view text) {
  std::vector<std::pair<std::string, bool>> overrides;
  if (text.empty()) return overrides;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = std::min(text.find('|', start), text.size());
    const auto entry = text.substr(start, end - start);
    const auto colon = entry.find(':');
    if (colon != std::string_view::npos && entry.find(':', colon + 1) == std::string_view::npos) {
      const std::string name(entry.substr(0, colon));
      const bool on = entry.substr(colon + 1) == "1";
      const auto it = std::find_if(overrides.begin(), overrides.end(), [&name](const auto& e) { return e.first == name; });
      if (it == overrides.end()) {
        overrides.emplace_back(name, on);
      } else {
        it->second = on;
      }
    }
    start = end + 1;
  }
  return overrides;
}

EquidistantCompressionSettingsCubitState EquidistantCompressionUserSettingSerializer::readFromPrefs(
    const platform::SyncPreferenceStore& prefs) {
  return {decodeOverrides(getStringTypeSafe(prefs, kEqCompOverrides).value_or("")),
          getDoubleTypeSafe(prefs, kEqCompStrength).value_or(0.5)};
}
void EquidistantCompressionUserSettingSerializer::storeToPrefs(platform::SyncPreferenceStore& prefs,
                                                               const EquidistantCompressionSettingsCubitState& v) {
  prefs.setDouble(kEqCompStrength, v.strength);
  prefs.setString(kEqCompOverrides, encodeOverrides(v.cameraOverrides));
}

std::array<double, 4> AngularHideFilterState::toShaderUniform() const {
  constexpr double kDegToRad = 3.14159265358979323846 / 180;
  const double opening = std::clamp(openingAngleDeg, 0.0, 360.0);
  return {std::cos(centerAngleDeg * kDegToRad), std::sin(centerAngleDeg * kDegToRad), std::cos(opening / 2 * kDegToRad),
          enabled ? 1.0 : 0.0};
}

double Viewer3dSettingsRepository::getCameraCuboidFrontFaceOpacity() const {
  return std::clamp(getDoubleTypeSafe(prefs_, kCuboidFrontFaceOpacityKey).value_or(0.0), 0.0, 1.0);
}

void Viewer3dSettingsRepository::saveCameraCuboidFrontFaceOpacity(double opacity) {
  prefs_.setDouble(kCuboidFrontFaceOpacityKey, std::clamp(opacity, 0.0, 1.0));
}

}  // namespace annotation_editor

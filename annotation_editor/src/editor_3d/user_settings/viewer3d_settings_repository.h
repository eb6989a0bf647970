#pragma once
// The saved choices of the 3D views, one small serializer per setting over the application's
// preference store. Readers never fail: missing or foreign values read as the defaults.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/editor_3d/user_settings/intensity_mode_user_setting_serializer.h"
#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"

namespace annotation_editor {

enum class ScrollTypeUserSetting { natural, reverse };
enum class CameraControlType { mouseAndKeyboard, joystick, touch };
enum class EgoVisualizationMode { hidden, heading, sphere, model };

// A wedge of directions around the ego vehicle whose points are hidden. Angles in degrees in the
// vehicle's frame: 0 is forward, counter-clockwise seen from above.
struct AngularHideFilterState {
  bool enabled = false;
  double centerAngleDeg = 180;
  double openingAngleDeg = 180;

  struct CopyArgs {
    std::optional<double> centerAngleDeg;
    std::optional<bool> enabled;
    std::optional<double> openingAngleDeg;
  };
  AngularHideFilterState copyWith(const CopyArgs& a) const {
    return {a.enabled.value_or(enabled), a.centerAngleDeg.value_or(centerAngleDeg), a.openingAngleDeg.value_or(openingAngleDeg)};
  }
  // (cos centre, sin centre, cos of half the opening clamped to [0, 360], 1 when enabled else 0).
  std::array<double, 4> toShaderUniform() const;
  bool operator==(const AngularHideFilterState&) const = default;
};

struct PointCloudPolylineRenderingSettingsCubitState {
  ostrel_common::PointCloudPolylineRenderingSettingsWallConfig wallConfig;
  bool operator==(const PointCloudPolylineRenderingSettingsCubitState&) const = default;
};

struct EquidistantCompressionSettingsCubitState {
  std::vector<std::pair<std::string, bool>> cameraOverrides;  // in order
  double strength = 0.5;

  // False for a camera not in the overrides.
  bool isEnabledForCamera(const std::string& camera) const {
    for (const auto& [name, on] : cameraOverrides) {
      if (name == camera) return on;
    }
    return false;
  }
  // The cameras of the overrides, sorted by plain string comparison.
  std::vector<std::string> knownCameraIds() const {
    std::vector<std::string> names;
    for (const auto& entry : cameraOverrides) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
  }
  bool operator==(const EquidistantCompressionSettingsCubitState&) const = default;
};

struct ScrollTypeUserSettingSerializer {
  static constexpr const char* kKey = "_prefKey_viewer3dUserSettings_scrollTypeUserSetting";
  static ScrollTypeUserSetting readFromPrefs(const platform::SyncPreferenceStore& prefs);
  static void storeScrollTypeToPrefs(platform::SyncPreferenceStore& prefs, ScrollTypeUserSetting value);
};

struct CameraControlTypeUserSettingSerializer {
  static constexpr const char* kKey = "_prefKey_viewer3dUserSettings_cameraControlTypeUserSetting";
  static std::optional<CameraControlType> readFromPrefs(const platform::SyncPreferenceStore& prefs);
  static void storeToPrefs(platform::SyncPreferenceStore& prefs, CameraControlType value);
};

struct EgoVisualizationModeUserSettingSerializer {
  static constexpr const char* kKey = "_prefKey_viewer3dUserSettings_egoVisualizationMode";
  static std::optional<EgoVisualizationMode> readFromPrefs(const platform::SyncPreferenceStore& prefs);
  static void storeToPrefs(platform::SyncPreferenceStore& prefs, EgoVisualizationMode value);
};

struct Polyline3dRenderingUserSettingSerializer {
  static PointCloudPolylineRenderingSettingsCubitState readFromPrefs(const platform::SyncPreferenceStore& prefs);
  static void storeToPrefs(platform::SyncPreferenceStore& prefs, const PointCloudPolylineRenderingSettingsCubitState& value);
};

struct AngularHideFilterUserSettingSerializer {
  static AngularHideFilterState readFromPrefs(const platform::SyncPreferenceStore& prefs);
  static void storeToPrefs(platform::SyncPreferenceStore& prefs, const AngularHideFilterState& value);
};

struct EquidistantCompressionUserSettingSerializer {
  static EquidistantCompressionSettingsCubitState readFromPrefs(const platform::SyncPreferenceStore& prefs);
  static void storeToPrefs(platform::SyncPreferenceStore& prefs, const EquidistantCompressionSettingsCubitState& value);
  // "name:1|name:0", in order; entries without exactly one ":" are skipped when read.
  static std::string encodeOverrides(const std::vector<std::pair<std::string, bool>>& overrides);
  static std::vector<std::pair<std::string, bool>> decodeOverrides(std::string_view text);
};

class Viewer3dSettingsRepository {
 public:
  static constexpr const char* kCuboidFrontFaceOpacityKey = "_prefKey_viewer3dUserSettings_cameraCuboidFrontFaceOpacity";

  explicit Viewer3dSettingsRepository(platform::SyncPreferenceStore& prefs) : prefs_(prefs) {}

  ScrollTypeUserSetting getScrollTypeUserSetting() const { return ScrollTypeUserSettingSerializer::readFromPrefs(prefs_); }
  void saveScrollTypeUserSetting(ScrollTypeUserSetting v) { ScrollTypeUserSettingSerializer::storeScrollTypeToPrefs(prefs_, v); }
  std::optional<CameraControlType> getCameraControlTypeUserSetting() const {
    return CameraControlTypeUserSettingSerializer::readFromPrefs(prefs_);
  }
  void saveCameraControlTypeUserSetting(CameraControlType v) { CameraControlTypeUserSettingSerializer::storeToPrefs(prefs_, v); }
  // Clamped to [0, 1] when read and when saved.
  double getCameraCuboidFrontFaceOpacity() const;
  void saveCameraCuboidFrontFaceOpacity(double opacity);
  std::optional<std::vector<LidarIntensityRange>> getIntensityRanges() const {
    return IntensityModeUserSettingSerializer::readFromPrefs(prefs_);
  }
  // Virtual so tests can observe the delayed saves of the viewer controller.
  virtual void saveIntensityModeSettings(const std::vector<LidarIntensityRange>& ranges) {
    IntensityModeUserSettingSerializer::storeToPrefs(prefs_, ranges);
  }
  std::optional<EgoVisualizationMode> getEgoVisualizationMode() const {
    return EgoVisualizationModeUserSettingSerializer::readFromPrefs(prefs_);
  }
  void saveEgoVisualizationMode(EgoVisualizationMode v) { EgoVisualizationModeUserSettingSerializer::storeToPrefs(prefs_, v); }
  PointCloudPolylineRenderingSettingsCubitState getPointCloudPolylineRenderingSettings() const {
    return Polyline3dRenderingUserSettingSerializer::readFromPrefs(prefs_);
  }
  void savePointCloudPolylineRenderingSettings(const PointCloudPolylineRenderingSettingsCubitState& v) {
    Polyline3dRenderingUserSettingSerializer::storeToPrefs(prefs_, v);
  }
  AngularHideFilterState getAngularHideFilterSettings() const { return AngularHideFilterUserSettingSerializer::readFromPrefs(prefs_); }
  void saveAngularHideFilterSettings(const AngularHideFilterState& v) { AngularHideFilterUserSettingSerializer::storeToPrefs(prefs_, v); }
  EquidistantCompressionSettingsCubitState getEquidistantCompressionSettings() const {
    return EquidistantCompressionUserSettingSerializer::readFromPrefs(prefs_);
  }
  void saveEquidistantCompressionSettings(const EquidistantCompressionSettingsCubitState& v) {
    EquidistantCompressionUserSettingSerializer::storeToPrefs(prefs_, v);
  }
  virtual ~Viewer3dSettingsRepository() = default;

 private:
  platform::SyncPreferenceStore& prefs_;
};

}  // namespace annotation_editor

#pragma once
// Per camera, whether the 3D content projected onto its images gets the equidistant (fisheye)
// compression, with one global strength. Cameras are learnt as their images are shown; the
// choices survive restarts through the viewer settings, saved once a burst of toggles settles.
#include <chrono>
#include <string>

#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"
#include "ostrel_common/models/camera_sensor_id/camera_sensor_id.h"
#include "annotation_editor/src/lidar/bloc/debounced_settings_save.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

// The name a camera is known by here: its string code, or its index in decimal.
inline std::string equidistantCompressionCameraName(const ostrel_common::CameraSensorId& id) { return id.strUid(); }

class EquidistantCompressionSettingsCubit : public platform::Cubit<EquidistantCompressionSettingsCubitState> {
 public:
  static constexpr std::chrono::milliseconds kSaveDelay{500};
  // Cameras that start with the compression on.
  static bool isOnByDefault(const std::string& camera) { return camera == "FWC_C"; }

  // `timers` defaults to the Qt timers.
  explicit EquidistantCompressionSettingsCubit(Viewer3dSettingsRepository& repository,
                                               platform::TimerService* timers = nullptr);

  // Learns a camera (on for the built-in ones, else off); a known camera keeps its choice. Not saved.
  void registerCamera(const std::string& camera);
  // Flips the camera's choice (an unknown camera becomes on) and saves it after a pause.
  void toggleCamera(const std::string& camera);
  // Once anything was toggled, writes the current choices at once (a pending save included).
  void close() override;

 private:
  Viewer3dSettingsRepository& repository_;
  DebouncedSettingsSave save_;
};

}  // namespace annotation_editor

#pragma once
// How polylines are drawn in the 3D scene: wall bands (shown, height, opacity), the fill of
// closed polylines and whether points under polylines are hidden. Starts from the saved viewer
// settings and saves them back once a burst of changes (a slider drag) has settled.
#include <chrono>
#include <functional>

#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"
#include "annotation_editor/src/lidar/bloc/debounced_settings_save.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

class PointCloudPolylineRenderingSettingsCubit : public platform::Cubit<PointCloudPolylineRenderingSettingsCubitState> {
 public:
  static constexpr std::chrono::milliseconds kSaveDelay{500};
  static constexpr double kMinWallHeight = 0.1;

  // `timers` defaults to the Qt timers.
  explicit PointCloudPolylineRenderingSettingsCubit(Viewer3dSettingsRepository& repository,
                                                    platform::TimerService* timers = nullptr);

  void toggleWallVisibility();
  void toggleCloseAreaFill();
  void toggleHidePointsUnderPolylines();
  // The toggles as callbacks for buttons and quick actions.
  std::function<void()> toggleWallVisibilityCallback() { return [this] { toggleWallVisibility(); }; }
  std::function<void()> toggleCloseAreaFillCallback() { return [this] { toggleCloseAreaFill(); }; }
  std::function<void()> toggleHidePointsUnderPolylinesCallback() { return [this] { toggleHidePointsUnderPolylines(); }; }
  // Raised to at least kMinWallHeight; no upper limit.
  void setWallHeight(double height);
  // Clamped to [0, 1].
  void setWallOpacity(double opacity);
  // Once anything was changed, writes the current settings at once (a pending save included).
  void close() override;

 private:
  void change(const ostrel_common::PointCloudPolylineRenderingSettingsWallConfig::CopyArgs& args);

  Viewer3dSettingsRepository& repository_;
  DebouncedSettingsSave save_;
};

}  // namespace annotation_editor

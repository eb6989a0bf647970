#include "annotation_editor/src/lidar/bloc/point_cloud_polyline_rendering_settings_cubit.h"

#include <algorithm>

namespace annotation_editor {

PointCloudPolylineRenderingSettingsCubit::PointCloudPolylineRenderingSettingsCubit(Viewer3dSettingsRepository& repository,
                                                                                   platform::TimerService* timers)
    : Cubit(repository.getPointCloudPolylineRenderingSettings()),
      repository_(repository),
      save_(timers, kSaveDelay, [this] { repository_.savePointCloudPolylineRenderingSettings(state()); }) {}

void PointCloudPolylineRenderingSettingsCubit::toggleWallVisibility() {
  change({.enabled = !state().wallConfig.enabled});
}

void PointCloudPolylineRenderingSettingsCubit::toggleCloseAreaFill() {
  change({.closeAreaFillEnabled = !state().wallConfig.closeAreaFillEnabled});
}

void PointCloudPolylineRenderingSettingsCubit::toggleHidePointsUnderPolylines() {
  change({.hidePointsUnderPolylines = !state().wallConfig.hidePointsUnderPolylines});
}

void PointCloudPolylineRenderingSettingsCubit::setWallHeight(double height) {
  change({.height = std::max(height, kMinWallHeight)});
}

void PointCloudPolylineRenderingSettingsCubit::setWallOpacity(double opacity) {
  change({.opacity = std::clamp(opacity, 0.0, 1.0)});
}

void PointCloudPolylineRenderingSettingsCubit::change(
    const ostrel_common::PointCloudPolylineRenderingSettingsWallConfig::CopyArgs& args) {
  if (isClosed()) return;
  emit({state().wallConfig.copyWith(args)});
  // An unchanged state is not announced, but still saved.
  save_.schedule();
}

void PointCloudPolylineRenderingSettingsCubit::close() {
  if (isClosed()) return;
  save_.flush();
  Cubit::close();
}

}  // namespace annotation_editor

#include "annotation_editor/src/lidar/bloc/equidistant_compression_settings_cubit.h"

#include <algorithm>

namespace annotation_editor {

EquidistantCompressionSettingsCubit::EquidistantCompressionSettingsCubit(Viewer3dSettingsRepository& repository,
                                                                         platform::TimerService* timers)
    : Cubit(repository.getEquidistantCompressionSettings()),
      repository_(repository),
      save_(timers, kSaveDelay, [this] { repository_.saveEquidistantCompressionSettings(state()); }) {}

void EquidistantCompressionSettingsCubit::registerCamera(const std::string& camera) {
  const auto& overrides = state().cameraOverrides;
  if (std::any_of(overrides.begin(), overrides.end(), [&camera](const auto& e) { return e.first == camera; })) return;
  auto next = state();
  next.cameraOverrides.emplace_back(camera, isOnByDefault(camera));
  emit(std::move(next));
}

void EquidistantCompressionSettingsCubit::toggleCamera(const std::string& camera) {
  if (isClosed()) return;
  auto next = state();
  const bool on = !next.isEnabledForCamera(camera);
  auto it = std::find_if(next.cameraOverrides.begin(), next.cameraOverrides.end(),
                         [&camera](const auto& e) { return e.first == camera; });
  if (it == next.cameraOverrides.end()) {
    next.cameraOverrides.emplace_back(camera, on);
  } else {
    it->second = on;
  }
  emit(std::move(next));
  save_.schedule();
}

void EquidistantCompressionSettingsCubit::close() {
  if (isClosed()) return;
  save_.flush();
  Cubit::close();
}

}  // namespace annotation_editor

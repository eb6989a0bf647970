#include "annotation_editor/src/editor_3d/user_settings/angular_hide_filter_cubit.h"

#include <algorithm>
#include <cmath>

namespace annotation_editor {

AngularHideFilterCubit::AngularHideFilterCubit(Viewer3dSettingsRepository& repository, platform::TimerService* timers)
    : Cubit(repository.getAngularHideFilterSettings()),
      repository_(repository),
      timers_(timers ? *timers : platform::QtTimerService::instance()) {}

AngularHideFilterCubit::~AngularHideFilterCubit() { close(); }

void AngularHideFilterCubit::emitAndSave(const AngularHideFilterState& next) {
  emit(next);
  save_ = timers_.singleShot(std::chrono::milliseconds(500), [this] { repository_.saveAngularHideFilterSettings(state()); });
}

void AngularHideFilterCubit::toggleEnabled() { emitAndSave(state().copyWith({.enabled = !state().enabled})); }

void AngularHideFilterCubit::setCenterAngle(double degrees) {
  double reduced = std::fmod(degrees, 360.0);
  if (reduced < 0) reduced += 360;
  if (reduced >= 360) reduced = 0;
  emitAndSave(state().copyWith({.centerAngleDeg = reduced}));
}

void AngularHideFilterCubit::setOpeningAngle(double degrees) {
  emitAndSave(state().copyWith({.openingAngleDeg = std::clamp(degrees, 0.0, 360.0)}));
}

void AngularHideFilterCubit::applyPreset(AngularHidePreset preset) {
  static constexpr double kCentres[] = {180, 0, 90, 270};
  emitAndSave({true, kCentres[static_cast<int>(preset)], 180});
}

void AngularHideFilterCubit::close() {
  if (isClosed()) return;
  if (save_.isActive()) {
    save_.cancel();
    repository_.saveAngularHideFilterSettings(state());
  }
  Cubit::close();
}

}  // namespace annotation_editor

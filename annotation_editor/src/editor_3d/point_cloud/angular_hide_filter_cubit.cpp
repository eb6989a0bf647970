#include "annotation_editor/src/editor_3d/point_cloud/angular_hide_filter_cubit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace annotation_editor {

namespace {
double toRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double clampOpening(double degrees) { return std::clamp(degrees, 0.0, 360.0); }
}  // namespace

std::array<double, 4> toShaderUniform(const AngularHideFilterState& state) {
  const double centre = toRadians(state.centerAngleDeg);
  const double halfOpening = toRadians(clampOpening(state.openingAngleDeg)) / 2.0;
  return {std::cos(centre), std::sin(centre), std::cos(halfOpening), state.enabled ? 1.0 : 0.0};
}

AngularHideFilterCubit::AngularHideFilterCubit(Viewer3dSettingsRepository& repository, platform::TimerService* timers)
    : Cubit(repository.getAngularHideFilterSettings()),
      repository_(repository),
      timers_(timers ? *timers : platform::QtTimerService::instance()) {}

void AngularHideFilterCubit::toggleEnabled() {
  auto next = state();
  next.enabled = !next.enabled;
  emitAndScheduleSave(next);
}

void AngularHideFilterCubit::setCenterAngle(double degrees) {
  double reduced = std::fmod(degrees, 360.0);
  if (reduced < 0) reduced += 360.0;
  // fmod of a tiny negative value plus 360 can round up to 360 itself.
  if (reduced >= 360.0) reduced = 0.0;
  auto next = state();
  next.centerAngleDeg = reduced;
  emitAndScheduleSave(next);
}

void AngularHideFilterCubit::setOpeningAngle(double degrees) {
  auto next = state();
  next.openingAngleDeg = clampOpening(degrees);
  emitAndScheduleSave(next);
}

void AngularHideFilterCubit::applyPreset(AngularHidePreset preset) {
  double centre = 180;
  switch (preset) {
    case AngularHidePreset::showFrontHalf: centre = 180; break;
    case AngularHidePreset::showRearHalf: centre = 0; break;
    case AngularHidePreset::showRightHalf: centre = 90; break;
    case AngularHidePreset::showLeftHalf: centre = 270; break;
  }
  emitAndScheduleSave({true, centre, 180});
}

void AngularHideFilterCubit::emitAndScheduleSave(AngularHideFilterState next) {
  emit(std::move(next));
  if (isClosed()) return;
  pendingSave_ = timers_.singleShot(kSaveDelay, [this] { repository_.saveAngularHideFilterSettings(state()); });
}

void AngularHideFilterCubit::close() {
  if (pendingSave_.isActive()) {
    pendingSave_.cancel();
    repository_.saveAngularHideFilterSettings(state());
  }
  Cubit::close();
}

}  // namespace annotation_editor

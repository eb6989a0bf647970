#pragma once
// Hides the points in a wedge of directions around the ego vehicle, so an annotator can look at
// one side of it only. One holder serves the whole application; its state survives restarts
// through the viewer settings, saved once per pause of the sliders rather than per move.
#include <array>

#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"
#include "platform/async/timer_service.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

enum class AngularHidePreset { showFrontHalf, showRearHalf, showRightHalf, showLeftHalf };

// The four floats the point shader reads: the wedge direction (cos, sin of the centre), the
// cosine limit of half the opening, and 1 when the filter is on.
std::array<double, 4> toShaderUniform(const AngularHideFilterState& state);

class AngularHideFilterCubit : public platform::Cubit<AngularHideFilterState> {
 public:
  static constexpr std::chrono::milliseconds kSaveDelay{500};

  // `timers` defaults to the Qt timers.
  explicit AngularHideFilterCubit(Viewer3dSettingsRepository& repository, platform::TimerService* timers = nullptr);

  void toggleEnabled();
  // Reduced to [0, 360).
  void setCenterAngle(double degrees);
  // Clamped to [0, 360].
  void setOpeningAngle(double degrees);
  void applyPreset(AngularHidePreset preset);
  // Writes a pending change at once, so a change made just before closing is kept.
  void close() override;

 private:
  void emitAndScheduleSave(AngularHideFilterState next);

  Viewer3dSettingsRepository& repository_;
  platform::TimerService& timers_;
  platform::TimerHandle pendingSave_;
};

}  // namespace annotation_editor

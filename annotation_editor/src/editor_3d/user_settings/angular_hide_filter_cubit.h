#pragma once
// The application-wide angular hide filter: its state, four half-view presets, and a save that
// waits for a 500 ms pause (slider drags emit a state per move).
#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"
#include "platform/async/timer_service.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

enum class AngularHidePreset { showFrontHalf, showRearHalf, showRightHalf, showLeftHalf };

class AngularHideFilterCubit : public platform::Cubit<AngularHideFilterState> {
 public:
  explicit AngularHideFilterCubit(Viewer3dSettingsRepository& repository, platform::TimerService* timers = nullptr);
  ~AngularHideFilterCubit() override;

  void toggleEnabled();
  // Reduced to [0, 360).
  void setCenterAngle(double degrees);
  // Clamped to [0, 360].
  void setOpeningAngle(double degrees);
  void applyPreset(AngularHidePreset preset);
  // Writes a pending change at once.
  void close() override;

 private:
  void emitAndSave(const AngularHideFilterState& next);
  Viewer3dSettingsRepository& repository_;
  platform::TimerService& timers_;
  platform::TimerHandle save_;
};

}  // namespace annotation_editor

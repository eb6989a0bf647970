#pragma once
// How the 3D views are steered: the application-wide scroll type (direction of drag-to-rotate)
// and each viewer host's camera control scheme. Both load from the settings repository and save
// every change there at once.
#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

struct Viewer3dUserSettingsCubitState {
  ScrollTypeUserSetting scrollType = ScrollTypeUserSetting::natural;
  bool operator==(const Viewer3dUserSettingsCubitState&) const = default;
};

class Viewer3dUserSettingsCubit : public platform::Cubit<Viewer3dUserSettingsCubitState> {
 public:
  explicit Viewer3dUserSettingsCubit(Viewer3dSettingsRepository& repository)
      : Cubit({repository.getScrollTypeUserSetting()}), repository_(repository) {}
  void changeScrollType(ScrollTypeUserSetting type) {
    repository_.saveScrollTypeUserSetting(type);
    emit({type});
  }

 private:
  Viewer3dSettingsRepository& repository_;
};

struct CameraControlTypeCubitState {
  CameraControlType controlType = CameraControlType::mouseAndKeyboard;
  bool operator==(const CameraControlTypeCubitState&) const = default;
};

class CameraControlTypeCubit : public platform::Cubit<CameraControlTypeCubitState> {
 public:
  CameraControlTypeCubit(Viewer3dSettingsRepository& repository, CameraControlType initial)
      : Cubit({initial}), repository_(repository) {}
  // The saved scheme; without one, touch for windows narrower than 600 logical pixels and mouse
  // and keyboard otherwise (a width that is not a number counts as wide). Nothing is saved then.
  static std::unique_ptr<CameraControlTypeCubit> create(Viewer3dSettingsRepository& repository, double windowWidth) {
    const auto saved = repository.getCameraControlTypeUserSetting();
    const auto type = saved ? *saved : (windowWidth < 600 ? CameraControlType::touch : CameraControlType::mouseAndKeyboard);
    return std::make_unique<CameraControlTypeCubit>(repository, type);
  }
  void changeControlType(CameraControlType type) {
    repository_.saveCameraControlTypeUserSetting(type);
    emit({type});
  }

 private:
  Viewer3dSettingsRepository& repository_;
};

}  // namespace annotation_editor

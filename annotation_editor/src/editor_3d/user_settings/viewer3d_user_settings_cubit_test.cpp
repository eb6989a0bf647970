#include <gtest/gtest.h>

#include <cmath>

#include "annotation_editor/src/editor_3d/user_settings/viewer3d_user_settings_cubit.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor {
namespace {

TEST(CameraControlTypeCubit, SavedTypeOrWindowWidthDecides) {
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repository(prefs);
  const std::pair<double, CameraControlType> widths[] = {{599, CameraControlType::touch},
                                                         {600, CameraControlType::mouseAndKeyboard},
                                                         {std::nan(""), CameraControlType::mouseAndKeyboard}};
  for (const auto& [width, expected] : widths) {
    EXPECT_EQ(CameraControlTypeCubit::create(repository, width)->state().controlType, expected) << width;
  }
  EXPECT_FALSE(repository.getCameraControlTypeUserSetting());  // nothing saved by the width rule
  prefs.setString(CameraControlTypeUserSettingSerializer::kKey, "joystick");
  EXPECT_EQ(CameraControlTypeCubit::create(repository, 300)->state().controlType, CameraControlType::joystick);
  CameraControlTypeCubit::create(repository, 300)->changeControlType(CameraControlType::touch);
  EXPECT_EQ(repository.getCameraControlTypeUserSetting(), CameraControlType::touch);
}

TEST(Viewer3dUserSettingsCubit, ScrollTypeIsSavedAndRestored) {
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repository(prefs);
  Viewer3dUserSettingsCubit first(repository);
  EXPECT_EQ(first.state().scrollType, ScrollTypeUserSetting::natural);
  first.changeScrollType(ScrollTypeUserSetting::reverse);
  EXPECT_EQ(first.state().scrollType, ScrollTypeUserSetting::reverse);
  EXPECT_EQ(Viewer3dUserSettingsCubit(repository).state().scrollType, ScrollTypeUserSetting::reverse);
}

}  // namespace
}  // namespace annotation_editor

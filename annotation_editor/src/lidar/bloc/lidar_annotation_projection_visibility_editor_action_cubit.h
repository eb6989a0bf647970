#pragma once
// The camera image popup's switch between showing and hiding the projection of the 3D
// annotations on the image. Always available; the popup follows its state.
#include <memory>

#include "annotation_editor/src/editor_actions/editor_action_config.h"

namespace annotation_editor {

class LidarAnnotationProjectionVisibilityEditorActionCubitState : public EditorActionCubitState {
 public:
  // The editor layout places the element with this key in the undo/redo area.
  static constexpr const char* kId = "_LidarAnnotationProjectionVisibilityEditorActionCubitState";
  explicit LidarAnnotationProjectionVisibilityEditorActionCubitState(bool isAvailable = true,
                                                                     bool isProjectionShown = true)
      : EditorActionCubitState(kId, isAvailable), isProjectionShown_(isProjectionShown) {}
  bool isProjectionShown() const { return isProjectionShown_; }

 protected:
  std::shared_ptr<EditorActionCubitState> clone() const override {
    return std::make_shared<LidarAnnotationProjectionVisibilityEditorActionCubitState>(*this);
  }
  bool sameFields(const ValueObject& other) const override {
    return EditorActionCubitState::sameFields(other) &&
           isProjectionShown_ == sameClass<LidarAnnotationProjectionVisibilityEditorActionCubitState>(other).isProjectionShown_;
  }

 private:
  bool isProjectionShown_;
};

class LidarAnnotationProjectionVisibilityEditorActionCubit : public EditorActionCubit {
 public:
  LidarAnnotationProjectionVisibilityEditorActionCubit();
  QCoro::Task<> onTriggered() override;
  bool isProjectionShown() const {
    return stateAs<LidarAnnotationProjectionVisibilityEditorActionCubitState>(state()).isProjectionShown();
  }
  // Cubes icon with "Hide 3d annotations projection" while shown; "Show …" with a slash over the
  // icon while hidden.
  static EditorActionConfig buildEditorActionConfig(std::shared_ptr<LidarAnnotationProjectionVisibilityEditorActionCubit> cubit);
};

}  // namespace annotation_editor

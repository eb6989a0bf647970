#pragma once
// The 3D objects that pointer interactions of one scene may hit: the active tool's handles, the
// cuboids, the point-cloud polylines and the multi-frame 3D polylines. Scene layers write the
// lists as they add and remove objects; the interaction layer casts rays against them only.
#include <memory>
#include <vector>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

// A scene object that can be hit; scene objects derive from it. Compared by identity.
class InteractionSubject3d {
 public:
  virtual ~InteractionSubject3d() = default;
};

using InteractionSubjects = std::shared_ptr<const std::vector<std::shared_ptr<const InteractionSubject3d>>>;

struct Editor3dContentInteractionsCubitState {
  InteractionSubjects handlesInteractionSubjects = empty();
  InteractionSubjects cuboidsInteractionSubjects = empty();
  InteractionSubjects polylinesInteractionSubjects = empty();
  InteractionSubjects polyline3dInteractionSubjects = empty();

  // By identity of the four lists: a state carrying a newly built list is always new.
  bool operator==(const Editor3dContentInteractionsCubitState&) const = default;

 private:
  static InteractionSubjects empty() {
    return std::make_shared<const std::vector<std::shared_ptr<const InteractionSubject3d>>>();
  }
};

class Editor3dContentInteractionsCubit : public platform::Cubit<Editor3dContentInteractionsCubitState> {
 public:
  using Subjects = std::vector<std::shared_ptr<const InteractionSubject3d>>;

  Editor3dContentInteractionsCubit() : Cubit({}) {}

  // Removes each removed object once (first occurrence), then appends the added ones.
  void updateHandlesInteractionSubjects(const Subjects& added, const Subjects& removed);
  void replaceCuboidsInteractionSubjects(const Subjects& subjects);
  void replacePolylinesInteractionSubjects(const Subjects& subjects);
  void replacePolyline3dInteractionSubjects(const Subjects& subjects);
};

// Camera gestures are free exactly when the tool that handles user actions does not want
// screen pans for itself.
inline bool touchControlsEnabled(const EditorCubitState& state) { return !state.toolListensScreenPan(); }

}  // namespace annotation_editor

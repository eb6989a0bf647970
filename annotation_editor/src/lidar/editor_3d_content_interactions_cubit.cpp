#include "annotation_editor/src/lidar/editor_3d_content_interactions_cubit.h"

#include <algorithm>

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

namespace {
InteractionSubjects copyOf(Editor3dContentInteractionsCubit::Subjects subjects) {
  return std::make_shared<const Editor3dContentInteractionsCubit::Subjects>(std::move(subjects));
}
}  // namespace

void Editor3dContentInteractionsCubit::updateHandlesInteractionSubjects(const Subjects& added, const Subjects& removed) {
  Subjects handles = *state().handlesInteractionSubjects;
  for (const auto& object : removed) {
    auto it = std::find(handles.begin(), handles.end(), object);
    if (it == handles.end()) {
      ostrel_telemetry::debugPrint("Removing interaction subject that was not previously added");
      continue;
    }
    handles.erase(it);
  }
  handles.insert(handles.end(), added.begin(), added.end());
  auto next = state();
  next.handlesInteractionSubjects = copyOf(std::move(handles));
  emit(std::move(next));
}

void Editor3dContentInteractionsCubit::replaceCuboidsInteractionSubjects(const Subjects& subjects) {
  auto next = state();
  next.cuboidsInteractionSubjects = copyOf(subjects);
  emit(std::move(next));
}

void Editor3dContentInteractionsCubit::replacePolylinesInteractionSubjects(const Subjects& subjects) {
  auto next = state();
  next.polylinesInteractionSubjects = copyOf(subjects);
  emit(std::move(next));
}

void Editor3dContentInteractionsCubit::replacePolyline3dInteractionSubjects(const Subjects& subjects) {
  auto next = state();
  next.polyline3dInteractionSubjects = copyOf(subjects);
  emit(std::move(next));
}

}  // namespace annotation_editor

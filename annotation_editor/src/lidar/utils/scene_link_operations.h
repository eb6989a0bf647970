#pragma once
// A manager's additions to and removals from its scene: through the scene link it was bound
// with, and nothing at all while it is not bound (its own lists stay current regardless).
#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"

namespace annotation_editor {

inline void addObjectsToScene(const ThreeMeshManager& manager, const Object3DList& objects) {
  const auto& link = manager.sceneInteractionsProvider();
  if (link && !objects.empty()) link->addToScene(objects);
}

inline void removeObjectsFromScene(const ThreeMeshManager& manager, const Object3DList& objects) {
  const auto& link = manager.sceneInteractionsProvider();
  if (link && !objects.empty()) link->removeFromScene(objects);
}

// The objects as a scene object list.
template <typename T>
Object3DList asObjectList(const std::vector<std::shared_ptr<T>>& objects) {
  return Object3DList(objects.begin(), objects.end());
}

}  // namespace annotation_editor

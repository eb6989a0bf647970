#pragma once
// Test helpers for the lidar scene managers: binds a manager to a fresh scene.
#include <memory>

#include "annotation_editor/src/editor_3d/models/visualization_mode.h"
#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"

namespace annotation_editor::testing {

inline VisualizationSettings anyVisualizationSettings() {
  auto mode = std::make_shared<RecordedRgbVisualizationMode>();
  return VisualizationSettings({mode}, std::nullopt, mode);
}

// Binds the manager to a new scene holding the manager's initial objects.
inline std::shared_ptr<platform::scene3d::Scene> bindToNewScene(ThreeMeshManager& manager) {
  auto scene = std::make_shared<platform::scene3d::Scene>();
  const auto initial = manager.bindToScene(SceneInteractionsProvider::forScene(scene), anyVisualizationSettings());
  for (const auto& o : initial) scene->add(o);
  return scene;
}

inline bool isChildOf(const std::shared_ptr<platform::scene3d::Object3D>& object,
                      const std::shared_ptr<platform::scene3d::Scene>& scene) {
  return object && object->parent() == scene.get();
}

}  // namespace annotation_editor::testing

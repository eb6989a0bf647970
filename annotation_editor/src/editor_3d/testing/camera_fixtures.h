#pragma once
// A camera 10 units above the origin looking down, seen through a 100 x 100 viewport at the
// global origin: the centre of the viewport looks straight down the z axis.
#include <memory>

#include "annotation_editor/src/editor_3d/view/cameras_manager.h"

namespace annotation_editor::testing {

inline std::shared_ptr<CameraRenderingInfo> cameraLookingDown() {
  using platform::scene3d::vec3;
  auto camera = std::make_shared<platform::scene3d::PerspectiveCamera>(60, 1, 0.1, 1000);
  camera->position = vec3(0, 0, 10);
  camera->up = vec3(0, 1, 0);
  camera->lookAt(vec3(0, 0, 0));
  camera->updateMatrixWorld(true);
  auto viewport = std::make_shared<ScreenSpaceViewportInfo>();
  viewport->updateFromPointAndSize(0, 0, 100, 100);
  return std::make_shared<CameraRenderingInfo>(viewport, camera);
}

}  // namespace annotation_editor::testing

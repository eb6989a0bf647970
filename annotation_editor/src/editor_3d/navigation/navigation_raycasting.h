#pragma once
// Which world point lies under a screen position, for camera navigation (orbit pivot, pan anchor,
// cursor ray). Each viewer picks the strategy that suits its content.
#include <QPointF>
#include <optional>

#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"

namespace annotation_editor {

class NavigationRaycasting {
 public:
  virtual ~NavigationRaycasting() = default;
  // A fresh point the caller may keep, or none when nothing is hit.
  virtual std::optional<platform::scene3d::Vec3> raycast(EditorRaycaster& raycaster, const QPointF& screenPosition) = 0;
  virtual void dispose() {}
};

// The ground plane z = 0.
class XYPlaneNavigationRaycasting final : public NavigationRaycasting {
 public:
  std::optional<platform::scene3d::Vec3> raycast(EditorRaycaster& raycaster, const QPointF& screenPosition) override;

 private:
  Plane plane_{platform::scene3d::vec3(0, 0, -1), 0};
};

// The point of the ray nearest to the centre of the scene bounds, when it lies ahead.
class SceneBoundsNavigationRaycasting final : public NavigationRaycasting {
 public:
  void setBounds(const platform::scene3d::Vec3& centre) { centre_ = centre; }
  void clear() { centre_.reset(); }
  void dispose() override { clear(); }
  std::optional<platform::scene3d::Vec3> raycast(EditorRaycaster& raycaster, const QPointF& screenPosition) override;

 private:
  std::optional<platform::scene3d::Vec3> centre_;
};

// The navigation strategy's hit under the pointer; what the camera orbits around.
class CameraFocusPointFinder {
 public:
  void onSceneInitialized(const CamerasManager* camerasManager, NavigationRaycasting* navigation) {
    raycaster_.setCameraProvider(camerasManager);
    navigation_ = navigation;
  }
  std::optional<platform::scene3d::Vec3> getFocusPoint(const QPointF& screenPosition) {
    return navigation_ ? navigation_->raycast(raycaster_, screenPosition) : std::nullopt;
  }

 private:
  EditorRaycaster raycaster_;
  NavigationRaycasting* navigation_ = nullptr;
};

}  // namespace annotation_editor

#pragma once
// Thin links from the viewer's state holder to the renderer side: camera pose and projection to
// the cameras manager, point scale to whoever draws the points, colouring settings to the mesh
// managers, and touch gestures to camera operations.
#include <QPointF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <vector>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"

namespace annotation_editor {

// Applies the current camera at once, then every camera or projection change.
class CameraModificationsListener {
 public:
  CameraModificationsListener(Viewer3dControllerCubit& controller, CamerasManager& cameras);

 private:
  CamerasManager& cameras_;
  Viewer3dControllerCubitState previous_;
  platform::Subscription subscription_;
};

// Reports the point scale now and on every change of it.
class LidarPointScaleChangesListener {
 public:
  LidarPointScaleChangesListener(Viewer3dControllerCubit& controller, std::function<void(double)> onScale);

 private:
  double previous_;
  platform::Subscription subscription_;
};

// Hands every change of the colouring settings to the mesh managers, in order.
class VisualizationModeChangesListener {
 public:
  VisualizationModeChangesListener(Viewer3dControllerCubit& controller, std::vector<ThreeMeshManager*> managers);

 private:
  VisualizationSettings previous_;
  platform::Subscription subscription_;
};

// Touch steering: one finger moves (or pans the screen when profiled), two turn and pinch.
class CameraControlTouchesListener {
 public:
  explicit CameraControlTouchesListener(Viewer3dControllerCubit& controller, std::function<bool()> reverse = {})
      : controller_(controller), reverse_(std::move(reverse)) {}
  void setViewSize(const QSizeF& size) { viewSize_ = size; }
  void onScaleStart(int pointerCount, const QPointF& focalPoint);
  void onScaleUpdate(int pointerCount, const QPointF& focalPointDelta, double scale);
  void onScaleEnd(int pointerCount);

 private:
  double longestSide() const { return std::max(viewSize_.width(), viewSize_.height()); }
  Viewer3dControllerCubit& controller_;
  std::function<bool()> reverse_;
  QSizeF viewSize_;
  double lastUpdateScale_ = 1;
};

}  // namespace annotation_editor

#pragma once
// The cameras of one 3D viewer: the primary view (perspective or orthographic, following the
// projection mode) and three orthographic side views of the selected cuboid stacked on the right,
// each paired with the screen rectangle it renders into. Screen quantities are logical pixels in
// global (window) coordinates.
#include <QPointF>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/editor_3d/models/camera_pose.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/raycaster.h"
#include "platform/state/value_notifier.h"

class QWidget;

namespace ostrel_common {
class PointCloudCuboid;
}

namespace platform::scene3d {
class GlRenderer;
}

namespace annotation_editor {

using platform::scene3d::Camera;
using platform::scene3d::OrthographicCamera;
using platform::scene3d::PerspectiveCamera;
using platform::scene3d::Scene;

class ViewportInfo {
 public:
  virtual ~ViewportInfo() = default;
  // x = (x - left) / width * 2 - 1; y = (top - y) / height * 2 + 1 (y grows upwards).
  virtual void getNormalizedDeviceCoordinatesToVector2(const QPointF& point, platform::scene3d::Vec2& out) const = 0;
};

class ScreenSpaceViewportInfo final : public ViewportInfo {
 public:
  double left = 0, top = 0, width = 0, height = 0;
  // The part its window leaves visible; none outside a window or when set by position and size.
  std::optional<QRectF> visibleRect;
  double aspect() const { return aspect_; }

  void updateFromPointAndSize(double l, double t, double w, double h);
  void updateFromRect(const QRectF& rect, std::optional<QRectF> visible);
  // Both edges count as inside; NaN is outside.
  bool contains(const QPointF& p) const;
  void getNormalizedDeviceCoordinatesToVector2(const QPointF& point, platform::scene3d::Vec2& out) const override;
  std::string toString() const;

 private:
  void recompute() { aspect_ = width / height; }
  double aspect_ = std::numeric_limits<double>::quiet_NaN();
};

class CameraRenderingInfo {
 public:
  CameraRenderingInfo(std::shared_ptr<ScreenSpaceViewportInfo> viewport, std::shared_ptr<Camera> camera)
      : viewport(std::move(viewport)), camera(std::move(camera)) {}
  std::shared_ptr<ScreenSpaceViewportInfo> viewport;
  std::shared_ptr<Camera> camera;  // replaceable: the primary view switches cameras

  // Aims the ray caster through a global point.
  void setupRaycaster(const QPointF& point, platform::scene3d::Raycaster& raycaster);
  // The world point's position measured from the viewport's top-left corner.
  QPointF project(const platform::scene3d::Vec3& worldPoint);
  // Sets the viewport from the rectangle, the visible part from the window rectangle (when the
  // view is inside one) and the camera's view offset.
  void updateFromRect(std::optional<QRectF> windowRect, const QRectF& rect);
  // Fits the camera's projection to the viewport's aspect. Throws std::logic_error
  // "Camera not processed: <type>" for other camera kinds.
  void onCameraAspectChanged();
  bool operator==(const CameraRenderingInfo& o) const { return viewport == o.viewport && camera == o.camera; }

 private:
  platform::scene3d::Vec2 ndc_ = platform::scene3d::Vec2::Zero();
};

struct Reusable3dCanvasClient {
  int priority = 0;
  std::shared_ptr<Scene> scene;
  std::shared_ptr<CameraRenderingInfo> cameraRenderingInfo;
  bool visible = true;
  std::function<void(platform::scene3d::GlRenderer&)> beforeRender;
  std::function<void(platform::scene3d::GlRenderer&, Scene&, Camera&)> customRender;
  std::function<QWidget*()> contextGetter;
};

class ActiveCamerasProvider {
 public:
  virtual ~ActiveCamerasProvider() = default;
  virtual std::vector<std::shared_ptr<CameraRenderingInfo>> getActiveCameras() const = 0;
  virtual std::shared_ptr<CameraRenderingInfo> getPrimaryViewCameraInfo() const = 0;
  // The first active camera whose viewport contains the point.
  std::shared_ptr<CameraRenderingInfo> getCameraThatContainsScreenPoint(const QPointF& point) const;
  bool pointIsInPrimaryCameraViewport(const QPointF& point) const;
};

enum class SideViewType { left, front, top };

struct OrthographicCameraUtils {
  // A new orthographic camera with the renderer's defaults, zoom 1 and the common set-up.
  static std::shared_ptr<OrthographicCamera> createOrthographicCamera();
  // Euler order Z-Y-X, up +z, looking at the world point (1, 0, 0).
  static void setUpCamera(Camera& camera);
  // Places the info's orthographic camera beside the cuboid, turned with it, looking from the
  // named side, framed to the cuboid and the viewport (the cuboid side-view cameras' rules).
  static void positionCuboidCuboidSideView(CameraRenderingInfo& info, const ostrel_common::PointCloudCuboid& cuboid,
                                           SideViewType type);
};

class CamerasManager final : public ActiveCamerasProvider {
 public:
  CamerasManager(std::function<QWidget*()> contextGetter, std::shared_ptr<Scene> scene);

  void onWidgetRectChanged(const QRectF& rect);
  void showCuboidSideViews(const ostrel_common::PointCloudCuboid* cuboid, bool enabled);
  std::vector<std::shared_ptr<CameraRenderingInfo>> getActiveCameras() const override;
  std::shared_ptr<CameraRenderingInfo> getPrimaryViewCameraInfo() const override;
  std::vector<std::shared_ptr<Reusable3dCanvasClient>> getAllReusable3dCanvasClients() const;

  void applyPrimaryCameraState(const CameraState& state);
  void updateRotation(const Rotation& rotation);
  void updatePrimaryCameraPosition(const Eigen::Vector3d& position);
  void updatePrimaryPerspectiveCameraFOV(double degrees);
  void switchCameraForNewProjection(const CameraProjectionMode& mode);

  const platform::ValueNotifier<bool>& sideViewsEnabled() const { return sideViewsEnabled_; }
  PerspectiveCamera& perspectiveCamera() { return *perspective_; }
  OrthographicCamera& orthographicCamera() { return *orthographic_; }

 private:
  void relayout();
  std::shared_ptr<Reusable3dCanvasClient> makeSideViewClient(int index);

  std::function<QWidget*()> contextGetter_;
  std::shared_ptr<Scene> scene_;
  std::shared_ptr<PerspectiveCamera> perspective_;
  std::shared_ptr<OrthographicCamera> orthographic_;
  std::shared_ptr<Reusable3dCanvasClient> primary_;
  std::shared_ptr<Reusable3dCanvasClient> sideViews_[3];
  platform::ValueNotifier<bool> sideViewsEnabled_{false};
  QRectF widgetRect_;
};

}  // namespace annotation_editor

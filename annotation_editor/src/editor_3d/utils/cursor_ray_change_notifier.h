#pragma once
// The cursor ray links the 3D view and the camera images of a lidar sequence: the ray from the
// hovered camera through the pointer, where it first meets the point cloud, and the rays the
// user pinned. Listeners hear about every change at once.
#include <QPointF>
#include <QRgb>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene3d/math.h"
#include "platform/scene3d/object3d.h"
#include "platform/scene3d/raycaster.h"
#include "platform/state/subscription.h"
#include "platform/state/value_notifier.h"

namespace annotation_editor {

class CameraRenderingInfo;
class OctreePointCloudApproximationForNavigationRaycasting;

// The source label of rays cast from the 3D viewer itself (camera images use their sensor id).
inline constexpr const char* kViewer3dRaySource = "Viewer3d";

struct CursorRayFeatureConfig {
  bool featureEnabled = true;
  bool showIntersectionOnlyOnImages = true;
};

struct PersistentRay {
  platform::scene3d::Vec3 origin;
  platform::scene3d::Vec3 direction;
  std::string source;
  bool operator==(const PersistentRay&) const = default;
};

class CursorRayChangeNotifier {
 public:
  CursorRayChangeNotifier();

  // The renderer's ray, updated in place on every hover.
  const platform::scene3d::Ray& ray() const { return raycaster_.ray; }
  const std::optional<std::string>& raySource() const { return raySource_; }
  const std::optional<platform::scene3d::Vec3>& intersection() const { return intersection_; }
  const CursorRayFeatureConfig& featureConfig() const { return featureConfig_; }
  int persistentRaysRevision() const { return revision_; }
  // A copy: callers cannot change the pinned rays behind the notifier's back.
  std::vector<PersistentRay> persistentRays() const { return persistentRays_; }

  // Set by the sequence viewer once it has built the point cloud's navigation approximation.
  void setNavigationApproximation(OctreePointCloudApproximationForNavigationRaycasting* approximation) {
    approximation_ = approximation;
  }

  void onMouseHoversCamera(CameraRenderingInfo& camera, const QPointF& globalPosition, const std::string& source);
  // Keeps the last ray and intersection stored; only the source goes.
  void removeRay();
  // False without a current ray.
  bool persistCurrentRay();
  // False for an index outside the list.
  bool removePersistentRayAt(int index);
  void clearAllPersistentRays();

  bool shouldRenderRayIn3d() const { return featureConfig_.featureEnabled && raySource_.has_value(); }
  bool shouldRenderRayOnImages() const {
    return shouldRenderRayIn3d() && !featureConfig_.showIntersectionOnlyOnImages;
  }
  void changeFeatureEnabled(bool enabled);
  void changeShowIntersectionOnlyOnImages(bool value);

  [[nodiscard]] platform::Subscription listen(std::function<void()> onChange) const;

 private:
  void notify() { changes_.set(changes_.value() + 1); }

  platform::scene3d::Raycaster raycaster_;
  std::optional<std::string> raySource_;
  std::optional<platform::scene3d::Vec3> intersection_;
  CursorRayFeatureConfig featureConfig_;
  std::vector<PersistentRay> persistentRays_;
  int revision_ = 0;
  OctreePointCloudApproximationForNavigationRaycasting* approximation_ = nullptr;
  platform::ValueNotifier<int> changes_{0};
};

// A pinned ray drawn as a 500-unit yellow line from its origin along its direction.
class PersistentRayObject3d : public platform::scene3d::Object3D {
 public:
  static constexpr float kLength = 500;
  static constexpr float kLineWidth = 2;
  explicit PersistentRayObject3d(PersistentRay ray);
  const PersistentRay& persistentRay() const { return ray_; }

 private:
  PersistentRay ray_;
};

struct SceneObjectFactory {
  // A 0.2-unit unlit box of the colour (ARGB) at the point.
  static std::shared_ptr<platform::scene3d::Object3D> getPointObject3D(const platform::scene3d::Vec3& point,
                                                                      QRgb color = 0xFFFFFFFF);
};

}  // namespace annotation_editor

// Framing of the top-down map view from the camera the user is looking through.
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "annotation_editor/src/editor_3d/view/cameras_manager.h"

namespace annotation_editor {

TopDownOrthographicCameraProjectionMode TopDownOrthographicCameraProjectionMode::fromActiveCamera(
    const ActiveCamerasProvider& cameras, double groundHeight) {
  using V3 = Eigen::Vector3d;
  constexpr double kPi = std::numbers::pi;
  const Camera& camera = *cameras.getActiveCameras().front()->camera;
  const platform::scene3d::Plane ground{platform::scene3d::vec3(0, 0, 1), static_cast<float>(-groundHeight)};
  platform::scene3d::Raycaster raycaster;
  const auto cast = [&](float ndcY) -> std::optional<V3> {
    raycaster.setFromCamera(platform::scene3d::Vec2(0, ndcY), camera);
    const auto hit = raycaster.ray.intersectPlane(ground);
    return hit ? std::optional<V3>(hit->cast<double>()) : std::nullopt;
  };
  std::optional<V3> bottom = cast(-1), top = cast(1);
  raycaster.setFromCamera(platform::scene3d::Vec2(0, 0), camera);
  const double alpha = std::acos(std::clamp(static_cast<double>(raycaster.ray.direction.z()), -1.0, 1.0));
  const V3 cameraPosition(camera.matrixWorld(0, 3), camera.matrixWorld(1, 3), camera.matrixWorld(2, 3));

  std::optional<V3> centre;
  if (alpha > kPi / 3 && alpha < 2 * kPi / 3) {
    // Within 30 degrees of horizontal: centre the area beyond the near edge's ground point.
    const double e = 2 - std::abs(alpha - kPi / 2) / (kPi / 6);
    std::optional<V3> h;
    if (cameraPosition.z() > groundHeight) {
      h = bottom;
    } else {
      h = top;
      bottom = top;
      top.reset();
    }
    if (h) {
      const V3 offset = V3(h->x() - cameraPosition.x(), h->y() - cameraPosition.y(), h->z()) * e;
      centre = *h + offset;
    }
  } else {
    centre = cast(0);
  }
  if (!centre) return {1, platform::scene3d::vec3(50, 0, 0), platform::scene3d::vec3(-50, 0, 0)};
  if (!bottom && !top) throw std::runtime_error("Bottom and Top poi not found");
  if (!top) {
    top = *centre + 1.5 * (*centre - *bottom);
  } else if (!bottom) {
    bottom = *centre + 1.5 * (*centre - *top);
  } else {
    const V3 vb = *centre - *bottom, vt = *centre - *top;
    if (vt.squaredNorm() / vb.squaredNorm() > 2.25) {
      top = *centre + 1.5 * vb;
    } else if (vb.squaredNorm() / vt.squaredNorm() > 2.25) {
      bottom = *centre + 1.5 * vt;
    }
  }
  return {1, top->cast<float>(), bottom->cast<float>()};
}

}  // namespace annotation_editor

#include "annotation_editor/src/lidar/utils/lidar_to_lidar_calibration_data.h"

#include <cmath>
#include <numbers>

#include "annotation_editor/src/lidar/utils/polyline_object_3d.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

using namespace platform::scene3d;

namespace {

constexpr float kPlaneRadius = 3;
constexpr int kPlaneSegments = 8;

// A disc in the x-y plane facing +z: the centre and the rim, one triangle per segment.
std::shared_ptr<BufferGeometry> circleGeometry(float radius, int segments) {
  std::vector<float> positions{0, 0, 0};
  std::vector<std::uint32_t> indices;
  for (int s = 0; s <= segments; ++s) {
    const double angle = 2 * std::numbers::pi * s / segments;
    positions.insert(positions.end(), {radius * float(std::cos(angle)), radius * float(std::sin(angle)), 0.0f});
  }
  for (int s = 1; s <= segments; ++s) indices.insert(indices.end(), {std::uint32_t(s), std::uint32_t(s + 1), 0});
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", std::make_shared<BufferAttribute>(std::move(positions), 3));
  geometry->setIndex(std::make_shared<BufferAttribute>(std::move(indices), 1));
  return geometry;
}

}  // namespace

LidarToLidarReferenceFigure::LidarToLidarReferenceFigure(std::string uid,
                                                         ostrel_common::FrameIndexInSequenceBasedList<PlaneFigureData> planes,
                                                         std::int64_t version)
    : uid_(std::move(uid)),
      planes_(std::move(planes)),
      version_(version),
      color_(ostrel_ui_kit::UIKitColorsForObjects::getRandomColorUsingHash(QString::fromStdString(uid_))) {}

std::optional<ostrel_common::LidarToLidarFrameCalibrationParams> LidarToLidarCalibrationFigureData::paramsAt(
    std::int64_t frameIndex) const {
  const auto& range = frameParams.indicesRangeInSequence();
  if (frameIndex < range.start() || frameIndex > range.end()) return std::nullopt;
  return frameParams.getAtFrameIndex(frameIndex);
}

PlaneObject3d::PlaneObject3d(QRgb color, const PlaneFigureData& plane) {
  auto material = std::make_shared<BasicMaterial>();
  material->color = polylineRendererColor(color);
  material->side = Side::Double;
  material->transparent = true;
  material->opacity = 0.7f;
  auto mesh = std::make_shared<Mesh>(circleGeometry(kPlaneRadius, kPlaneSegments), material);
  // Facing the normal: looking from the origin at the normal taken as a point.
  mesh->up = Vec3(0, 0, 1);
  mesh->lookAt(plane.normal.cast<float>());
  mesh->position = plane.point.cast<float>();
  add(mesh);
}

}  // namespace annotation_editor

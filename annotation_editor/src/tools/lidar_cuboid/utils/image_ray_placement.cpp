#include "annotation_editor/src/tools/lidar_cuboid/utils/image_ray_placement.h"

#include <algorithm>

#include "annotation_editor/src/tools/lidar_cuboid/utils/sampled_frame_interpolator.h"

namespace annotation_editor {

using ostrel_common::LidarFrameCuboidData;
using ostrel_common::PointCloudCuboid;
namespace three = ostrel_common::three;

std::vector<ImageRayObservation> imageRayObservations(const std::vector<CapturedCuboidImageRay>& rays,
                                                      const PredefinedCuboidDimensions& preset) {
  std::vector<ImageRayObservation> out;
  out.reserve(rays.size());
  for (const auto& ray : rays) {
    out.push_back({ray.landmark.id, ray.landmark.localOffsetFor(preset), ray.origin, ray.direction});
  }
  return out;
}

ImageRayPreviewBuild buildImageRayPreviewCuboid(const LidarCuboidInstanceFigureData& track,
                                                const ImageRaysCuboidFitSuccess& success,
                                                const PredefinedCuboidDimensions& preset,
                                                const std::vector<CapturedCuboidImageRay>& rays,
                                                const ImageRayPlacementContext& context) {
  const auto& frames = track.framesToCuboids;
  const Eigen::Quaterniond q = success.quaternion();
  std::optional<QUuid> trackingUid = track.trackingUid();
  if (!trackingUid) {
    if (const auto* active = frames.find(context.activeFrame)) trackingUid = active->cuboid().objectId();
  }
  if (!trackingUid && context.newTrackingUid) trackingUid = context.newTrackingUid();

  PointCloudCuboid::WorldPose pose;
  if (track.annotationObject) pose.label = track.annotationObject->objectName;
  pose.sensorPosition = cuboidSensorPosition(context.activeSensor);
  pose.sensorQuaternion = cuboidSensorQuaternion(context.activeSensor);
  pose.objectId = trackingUid.value_or(QUuid());
  pose.dx = preset.dimensions.x();
  pose.dy = preset.dimensions.y();
  pose.dz = preset.dimensions.z();
  pose.worldPx = success.position.x();
  pose.worldPy = success.position.y();
  pose.worldPz = success.position.z();
  pose.worldQx = q.x();
  pose.worldQy = q.y();
  pose.worldQz = q.z();
  pose.worldQw = q.w();
  auto cuboid = PointCloudCuboid::fromWorldSpacePositionAndRotation(pose);

  std::optional<ImageRayFitQuality> quality;
  bool seated = false;
  if (context.groundSnap) {
    const auto plane = context.groundSnap->reconstructedGroundPlaneForFootprint(
        success.position, context.activeFrame, q, preset.dimensions.x(), preset.dimensions.y());
    if (plane) {
      const auto [position, rotation] = SurfaceResolver::seatBoxOnPlane(q, *plane, success.position.x(),
                                                                       success.position.y(), preset.dimensions.z());
      cuboid = cuboid.copyWithNewWorldBasedParams({.position = three::toThreeVector3(position), .rotation = rotation});
      quality = ImageRaysCuboidFitter::qualityForPose(imageRayObservations(rays, preset), position, rotation);
      seated = true;
    }
  }

  FramesToCuboids others;
  for (const auto& entry : frames) {
    if (!(entry.first == context.activeFrame)) others.push_back(entry);
  }
  const auto mode = others.empty() ? context.defaultMode : LidarCuboidInstanceFigureData::editingModeOf(others);
  const auto placed = LidarFrameCuboidData(cuboid).copyWithKeyFrameFlag(true).copyWithEditingMode(mode).cuboid();
  return {LidarFrameCuboidData(placed, ostrel_common::DatasetObjectEditionOrigin::preset, placed), quality, seated};
}

ImageRayRefit refitImageRayPlacement(const LidarCuboidInstanceFigureData& track,
                                     const std::vector<CapturedCuboidImageRay>& rays,
                                     const PredefinedCuboidDimensions& preset, const ImageRayPlacementContext& context) {
  ImageRayRefit out{std::nullopt, track.framesToCuboids, std::nullopt, false};
  if (rays.size() >= static_cast<std::size_t>(ImageRaysCuboidFitter::kMinimumRays)) {
    GroundHeightAt groundHeightAt;
    if (const auto* resolver = context.groundSnap) {
      groundHeightAt = [resolver, frame = context.activeFrame](double x, double y) {
        return resolver->reconstructedGroundHeightAt(x, y, frame);
      };
    }
    out.outcome = ImageRaysCuboidFitter::fit(groundHeightAt, imageRayObservations(rays, preset), preset.dimensions.z());
  }
  const auto* success = out.outcome ? std::get_if<ImageRaysCuboidFitSuccess>(&*out.outcome) : nullptr;
  if (!success) {
    out.frames.remove(context.activeFrame);
    return out;
  }
  auto preview = buildImageRayPreviewCuboid(track, *success, preset, rays, context);
  out.frames.set(context.activeFrame, std::move(preview.entry));
  out.seatedQuality = preview.quality;
  out.seatedPoseUnmeasurable = preview.seated && !preview.quality;
  return out;
}

ImageRayPresetChange imageRayPresetChange(const std::vector<CapturedCuboidImageRay>& rays,
                                          const CuboidLandmark& selectedLandmark,
                                          const PredefinedCuboidDimensions& newPreset) {
  const auto offered = DefaultCuboidLandmarks::forPreset(newPreset);
  auto isOffered = [&offered](const CuboidLandmark& landmark) {
    return std::any_of(offered.begin(), offered.end(), [&landmark](const auto& o) { return o.id == landmark.id; });
  };
  ImageRayPresetChange out{{}, {}, isOffered(selectedLandmark) ? selectedLandmark : offered.front()};
  for (std::size_t i = 0; i < rays.size(); ++i) {
    if (isOffered(rays[i].landmark)) {
      out.keptRays.push_back(rays[i]);
    } else {
      out.droppedPositions.push_back(i);
    }
  }
  std::reverse(out.droppedPositions.begin(), out.droppedPositions.end());
  return out;
}

}  // namespace annotation_editor

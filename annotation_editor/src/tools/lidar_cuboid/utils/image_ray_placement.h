#pragma once
// The image-ray placement around the fitter: the marks captured so far become observations of
// the chosen preset's landmarks, every change of marks or preset refits, and a successful fit
// becomes the preview cuboid of the active frame, stood on the reconstructed ground when ground
// snapping is on. The tool keeps the marks in its state and calls these on each change.
#include <QUuid>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "annotation_editor/src/lidar/surface_resolver.h"
#include "annotation_editor/src/tools/lidar_cuboid/models/cuboid_landmarks.h"
#include "annotation_editor/src/tools/lidar_cuboid/models/lidar_cuboid_instance_figure_data.h"
#include "annotation_editor/src/tools/lidar_cuboid/utils/image_rays_cuboid_fitter.h"
#include "ostrel_common/models/lidar_data/lidar_data.h"

namespace annotation_editor {

// One mark: the world-space ray from a camera centre through the pixel marked for a landmark.
struct CapturedCuboidImageRay {
  CuboidLandmark landmark;
  Eigen::Vector3d origin = Eigen::Vector3d::Zero();
  Eigen::Vector3d direction = Eigen::Vector3d::Zero();
  friend bool operator==(const CapturedCuboidImageRay&, const CapturedCuboidImageRay&) = default;
};

std::vector<ImageRayObservation> imageRayObservations(const std::vector<CapturedCuboidImageRay>& rays,
                                                      const PredefinedCuboidDimensions& preset);

// What the placement needs of the tool and the active frame.
struct ImageRayPlacementContext {
  ostrel_common::LidarFrameKey activeFrame;
  ostrel_common::LidarSensor activeSensor;
  // Set while ground snapping is on.
  const SurfaceResolver* groundSnap = nullptr;
  // The tool's editing mode for new tracks.
  ostrel_common::CuboidTrackEditingMode defaultMode = ostrel_common::CuboidTrackEditingMode::legacy;
  // A new tracking uid, for a track that has none yet.
  std::function<QUuid()> newTrackingUid;
};

struct ImageRayPreviewBuild {
  ostrel_common::LidarFrameCuboidData entry;
  // The fit of the seated pose; none when it could not be measured or nothing was seated.
  std::optional<ImageRayFitQuality> quality;
  bool seated = false;
};

ImageRayPreviewBuild buildImageRayPreviewCuboid(const LidarCuboidInstanceFigureData& track,
                                                const ImageRaysCuboidFitSuccess& success,
                                                const PredefinedCuboidDimensions& preset,
                                                const std::vector<CapturedCuboidImageRay>& rays,
                                                const ImageRayPlacementContext& context);

struct ImageRayRefit {
  // None with fewer rays than a fit needs.
  std::optional<ImageRaysCuboidFitOutcome> outcome;
  // The track with the preview in the active frame, or without a cuboid there.
  FramesToCuboids frames;
  std::optional<ImageRayFitQuality> seatedQuality;
  // A preview was stood on the ground but its fit there could not be measured.
  bool seatedPoseUnmeasurable = false;
};

ImageRayRefit refitImageRayPlacement(const LidarCuboidInstanceFigureData& track,
                                     const std::vector<CapturedCuboidImageRay>& rays,
                                     const PredefinedCuboidDimensions& preset, const ImageRayPlacementContext& context);

// Choosing another preset keeps only the marks of landmarks the new preset offers.
struct ImageRayPresetChange {
  std::vector<CapturedCuboidImageRay> keptRays;
  // Positions of the dropped marks, highest first, as the views remove them.
  std::vector<std::size_t> droppedPositions;
  CuboidLandmark selectedLandmark;
};
ImageRayPresetChange imageRayPresetChange(const std::vector<CapturedCuboidImageRay>& rays,
                                          const CuboidLandmark& selectedLandmark,
                                          const PredefinedCuboidDimensions& newPreset);

}  // namespace annotation_editor

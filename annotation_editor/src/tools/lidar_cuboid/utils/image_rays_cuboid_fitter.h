#pragma once
// Places a box of known size from rays marked on camera images: each ray runs from a camera
// centre through the pixel where the annotator marked one landmark of the object. The fitter
// finds the centre and heading (yaw about the world up axis) that bring the landmarks closest
// to their rays, optionally standing on the reconstructed ground, and measures the fit.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace annotation_editor {

struct ImageRayObservation {
  std::string landmarkId;
  // The landmark's offset from the box centre, in box coordinates.
  Eigen::Vector3d localOffset = Eigen::Vector3d::Zero();
  Eigen::Vector3d origin = Eigen::Vector3d::Zero();
  // Need not be of unit length.
  Eigen::Vector3d direction = Eigen::Vector3d::Zero();
};

struct ImageRayFitQuality {
  // Root mean square of the distances between the landmarks and their rays, in metres.
  double rmsDistance = 0;
  // Mean distance from the cameras to the landmarks, in metres.
  double meanRange = 0;
  // Root mean square of the angles between each ray and the direction to its landmark.
  double rmsAngleDegrees = 0;
  friend bool operator==(const ImageRayFitQuality&, const ImageRayFitQuality&) = default;
};

struct ImageRaysCuboidFitSuccess {
  Eigen::Vector3d position = Eigen::Vector3d::Zero();
  // Radians in [0, 2π), counter-clockwise seen from above.
  double yaw = 0;
  double rmsDistance = 0;
  double meanRange = 0;
  double rmsAngleDegrees = 0;
  // How much the RMS distance grows when the heading turns by 10°; none when unmeasurable.
  std::optional<double> yawSensitivity;

  // The turn by `yaw` about the world up axis.
  Eigen::Quaterniond quaternion() const;
  ImageRayFitQuality quality() const { return {rmsDistance, meanRange, rmsAngleDegrees}; }
};

// An expected failure, with the text shown to the annotator.
struct ImageRaysCuboidFitFailure {
  std::string message;
};

using ImageRaysCuboidFitOutcome = std::variant<ImageRaysCuboidFitSuccess, ImageRaysCuboidFitFailure>;

// The reconstructed ground height at a world x, y, or none.
using GroundHeightAt = std::function<std::optional<double>(double x, double y)>;

class ImageRaysCuboidFitter {
 public:
  static constexpr int kMinimumRays = 3;

  static ImageRaysCuboidFitOutcome fit(const GroundHeightAt& groundHeightAt,
                                       const std::vector<ImageRayObservation>& observations, double boxHeight);
  // The fit of a box at a given pose; none when a landmark is behind its camera or the numbers
  // are not finite.
  static std::optional<ImageRayFitQuality> qualityForPose(const std::vector<ImageRayObservation>& observations,
                                                          const Eigen::Vector3d& position,
                                                          const Eigen::Quaterniond& rotation);
};

}  // namespace annotation_editor

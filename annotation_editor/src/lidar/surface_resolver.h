#pragma once
// Answers the 3D tools' questions about the ground: where a pointer ray meets it, how high it is
// under a point, which plane it forms under a box, and how to seat a box on such a plane. It
// prefers the reconstructed ground height grid and falls back to the lowest lidar points near a
// vertical line.
#include <qcoro/qcorotask.h>

#include <Eigen/Geometry>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "annotation_editor/src/lidar/lidar_figures.h"

namespace annotation_editor {

// A ground height grid: heights row by row (not-a-number for unobserved cells).
struct GroundSurface {
  std::int64_t columns = 0;
  std::int64_t rows = 0;
  double originX = 0;
  double originY = 0;
  double cellSize = 1;
  std::vector<float> heights;
  std::vector<std::uint32_t> supportCounts;

  bool isEmpty() const { return columns <= 0 || rows <= 0 || heights.empty(); }
  // Bilinear between the centres of the four surrounding cells, skipping unobserved ones.
  std::optional<double> groundHeightAt(double x, double y) const;
};

struct GroundRay {
  Eigen::Vector3d origin;
  Eigen::Vector3d direction;
  Eigen::Vector3d at(double t) const { return origin + t * direction; }
};

// n·p + c = 0 with a unit normal n.
struct GroundPlane {
  Eigen::Vector3d normal;
  double constant = 0;
};

// The lowest visible lidar point closer than `radius` to a ray (of one frame when filtered).
class GroundPointFinder {
 public:
  virtual ~GroundPointFinder() = default;
  virtual QCoro::Task<std::optional<Eigen::Vector3d>> lowestPointNearRay(std::optional<LidarFrameKey> frameFilter,
                                                                         GroundRay ray, double radius) const = 0;
};

// The reconstructed ground for a frame; without a frame, for the current one.
using GroundSurfaceProvider = std::function<std::optional<GroundSurface>(const std::optional<LidarFrameKey>&)>;

std::optional<Eigen::Vector3d> raycastGroundHeightfield(const GroundRay& ray, const GroundSurface& surface);

class SurfaceResolver {
 public:
  SurfaceResolver(std::shared_ptr<const GroundPointFinder> finder, GroundSurfaceProvider groundSurfaceProvider = {})
      : finder_(std::move(finder)), groundSurfaceProvider_(std::move(groundSurfaceProvider)) {}

  std::optional<Eigen::Vector3d> raycastGround(const GroundRay& ray) const;
  std::optional<double> reconstructedGroundHeightAt(double x, double y,
                                                    const std::optional<LidarFrameKey>& frame = std::nullopt) const;
  std::optional<GroundPlane> reconstructedGroundPlaneForFootprint(const Eigen::Vector3d& center,
                                                                  const std::optional<LidarFrameKey>& frame,
                                                                  const Eigen::Quaterniond& orientation, double length,
                                                                  double width) const;
  QCoro::Task<std::optional<Eigen::Vector3d>> projectToGroundSurface(std::optional<LidarFrameKey> frameFilter,
                                                                     Eigen::Vector3d point) const;
  QCoro::Task<std::optional<GroundPlane>> getPlaneUnderCuboid(ostrel_common::PointCloudCuboid cuboid,
                                                              LidarFrameKey frameKey) const;

  // Position and orientation of a box of `height` resting on the plane above (x, y), heading kept.
  static std::pair<Eigen::Vector3d, Eigen::Quaterniond> seatBoxOnPlane(const Eigen::Quaterniond& orientation,
                                                                       const GroundPlane& plane, double x, double y,
                                                                       double height);
  static Eigen::Quaterniond orientationAlignedToNormalPreservingYaw(const Eigen::Vector3d& normal,
                                                                    const Eigen::Quaterniond& orientation);

 private:
  std::optional<GroundSurface> surfaceFor(const std::optional<LidarFrameKey>& frame) const;
  QCoro::Task<std::optional<Eigen::Vector3d>> closestGroundPointCloudPoint(std::optional<LidarFrameKey> frameFilter,
                                                                           Eigen::Vector3d point, double radius) const;

  std::shared_ptr<const GroundPointFinder> finder_;
  GroundSurfaceProvider groundSurfaceProvider_;
};

}  // namespace annotation_editor

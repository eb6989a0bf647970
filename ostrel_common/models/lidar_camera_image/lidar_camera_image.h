#pragma once
// A camera image of a lidar frame with what is needed to project points into it; a plane given by
// centroid and orientation; and the lidar point segmentation figure with its instance lookup.
#include <QDateTime>
#include <Eigen/Core>
#include <Eigen/Geometry>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ostrel_common/models/camera_image_source_identity/camera_image_source_identity.h"
#include "ostrel_common/models/camera_sensor_id/camera_sensor_id.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "ostrel_common/models/support/figure_data.h"
#include "ostrel_common/models/support/three_math.h"

namespace ostrel_common {

struct LidarCameraImage {
  double fx = 0, fy = 0, cx = 0, cy = 0;
  double k1 = 0, k2 = 0, p1 = 0, p2 = 0, k3 = 0, k4 = 0;
  Eigen::Vector3d position = Eigen::Vector3d::Zero();
  Eigen::Quaterniond heading = Eigen::Quaterniond::Identity();
  CameraModel model = CameraModel::pinhole;
  double xi = 0, alpha = 0;
  std::string imageUrl;
  std::optional<std::string> gpuImageUrl;
  std::optional<CameraImageSourceIdentity> sourceIdentity;
  CameraSensorId sensorId = CameraSensorId::fromCameraIndex(0);
  std::int64_t frameIndex = 0;
  std::optional<QDateTime> timestamp;

  // Media imported from an external hub carry "/hf/hfg_" in their address.
  bool isImported() const;

  struct CopyArgs {
    std::optional<std::string> imageUrl{};
    std::optional<std::string> gpuImageUrl{};
    std::optional<Eigen::Vector3d> position{};
    std::optional<Eigen::Quaterniond> heading{};
  };
  LidarCameraImage copyWith(const CopyArgs& args) const;

  std::string fileName() const;
  std::optional<std::string> sourceImageName() const;
  // Imported media never print their addresses.
  std::string toString() const;

  bool operator==(const LidarCameraImage& other) const;
};

class Plane3dData {
 public:
  static Plane3dData withQuaternion(three::Vec3 centroid, three::Quat quaternion);
  Plane3dData copyWith(std::optional<three::Vec3> centroid = std::nullopt,
                       std::optional<three::Quat> quaternion = std::nullopt) const;

  const three::Vec3& normal() const { return normal_; }
  const three::Quat& quaternion() const { return quaternion_; }
  const three::Vec3& centroid() const { return centroid_; }

  bool operator==(const Plane3dData& o) const {
    return quaternion_.coeffs() == o.quaternion_.coeffs() && centroid_ == o.centroid_;
  }

 private:
  Plane3dData(three::Vec3 normal, three::Quat q, three::Vec3 c) : normal_(normal), quaternion_(q), centroid_(c) {}
  three::Vec3 normal_;
  three::Quat quaternion_;
  three::Vec3 centroid_;
};

// Per-point labels of one frame, in point order.
struct ListBasedSegmentationData {
  std::vector<std::uint8_t> categories;
  std::vector<std::uint16_t> instanceIds;
  bool operator==(const ListBasedSegmentationData&) const = default;
};

struct FrameObjectInstanceSegmentationData {
  LidarFrameKey frameKey;
  ListBasedSegmentationData data;
  bool operator==(const FrameObjectInstanceSegmentationData&) const = default;
};

class LidarObjectInstanceSegmentationFigureData : public FigureData {
 public:
  explicit LidarObjectInstanceSegmentationFigureData(std::vector<FrameObjectInstanceSegmentationData> frames)
      : frames_(std::move(frames)) {}

  const std::vector<FrameObjectInstanceSegmentationData>& frames() const { return frames_; }
  LidarObjectInstanceSegmentationFigureData copyWith(std::vector<FrameObjectInstanceSegmentationData> frames) const {
    return LidarObjectInstanceSegmentationFigureData(std::move(frames));
  }

  // The points of one instance in every frame, in frame order; frames without a match are left
  // out. A frame whose instance array is shorter than its category array fails with IndexError.
  std::vector<std::pair<LidarFrameKey, std::vector<std::int64_t>>> getPointIndices(std::uint8_t category,
                                                                                    std::uint16_t instanceId) const;

 private:
  std::vector<FrameObjectInstanceSegmentationData> frames_;
};

}  // namespace ostrel_common

#pragma once
// One lidar frame apart from its annotations: point positions, the sensor pose as recorded and
// with the sequence's calibration, the camera images and the capture time; and its reader from
// the frame's point payload file.
#include <QCoroTask>
#include <QDateTime>
#include <Eigen/Core>
#include <Eigen/Geometry>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "olf/ostrel_binary.h"
#include "ostrel_binary/native_array.h"
#include "ostrel_common/models/lidar_camera_image/lidar_camera_image.h"
#include "ostrel_common/models/lidar_data/lidar_calibration.h"


namespace ostrel_common {

class LidarSensor {
 public:
  // Normalises both quaternions.
  LidarSensor(Eigen::Vector3d position, Eigen::Quaterniond heading, Eigen::Vector3d positionWithCalibrationDelta,
              Eigen::Quaterniond headingWithCalibrationDelta, std::optional<double> egoGroundOffsetMeters = std::nullopt);

  // Applies the calibration around the sensor's own position: the translation is added and the
  // rotation applied on top of the heading. The calibrated position carries single precision.
  static LidarSensor withCalibrationData(const std::optional<LidarCalibrationValues>& calibration,
                                         const Eigen::Vector3d& position, const Eigen::Quaterniond& heading,
                                         std::optional<double> egoGroundOffsetMeters = std::nullopt);

  const Eigen::Vector3d& position() const { return position_; }
  const Eigen::Quaterniond& heading() const { return heading_; }
  const Eigen::Vector3d& positionWithCalibrationDelta() const { return positionWithCalibrationDelta_; }
  const Eigen::Quaterniond& headingWithCalibrationDelta() const { return headingWithCalibrationDelta_; }
  const std::optional<double>& egoGroundOffsetMeters() const { return egoGroundOffsetMeters_; }
  const three::Quat& threeQuaternionWithCalibrationDelta() const;

  bool operator==(const LidarSensor& o) const;

 private:
  Eigen::Vector3d position_;
  Eigen::Quaterniond heading_;
  Eigen::Vector3d positionWithCalibrationDelta_;
  Eigen::Quaterniond headingWithCalibrationDelta_;
  std::optional<double> egoGroundOffsetMeters_;
  mutable std::optional<three::Quat> threeQuaternion_;
};

struct LidarToLidarFrameCalibrationParams {
  Eigen::Vector3d positionDelta = Eigen::Vector3d::Zero();
  Eigen::Quaterniond rotation = Eigen::Quaterniond::Identity();

  static const LidarToLidarFrameCalibrationParams& emptyParams();
  LidarToLidarFrameCalibrationParams copyWith(const Eigen::Quaterniond& newRotation,
                                              std::optional<Eigen::Vector3d> newPositionDelta = std::nullopt) const;
  // The fixed initial sensor rotation (identity) times `rotation`.
  Eigen::Quaterniond sensorWorldRotationWithCorrection() const;
  bool operator==(const LidarToLidarFrameCalibrationParams& o) const {
    return positionDelta == o.positionDelta && rotation.coeffs() == o.rotation.coeffs();
  }
};

class LidarData {
 public:
  using PointArray = std::shared_ptr<ostrel_binary::NativeTypedArray>;

  LidarData(PointArray pointArray, std::shared_ptr<ostrel_binary::Float32Array> pointArrayFloat32,
            std::shared_ptr<ostrel_binary::Uint8Array> recordedRgb, LidarSensor sensor,
            std::vector<LidarCameraImage> cameraImages, QDateTime timestamp,
            std::optional<std::vector<LidarCameraImage>> allCameraImages = std::nullopt);

  // The factory every reader builds a frame through: with a calibration that is not the
  // identity, each camera keeps its offset from the sensor and turns with the calibration.
  static LidarData applySensorCalibrationToImages(const std::optional<LidarCalibrationValues>& calibration,
                                                  std::vector<LidarCameraImage> cameraImages, QDateTime timestamp,
                                                  PointArray pointArray, LidarSensor sensor,
                                                  std::shared_ptr<ostrel_binary::Float32Array> pointArrayFloat32 = {},
                                                  std::shared_ptr<ostrel_binary::Uint8Array> recordedRgb = {});

  struct CopyArgs {
    std::optional<std::vector<LidarCameraImage>> allCameraImages{};
    std::optional<std::vector<LidarCameraImage>> cameraImages{};
    std::optional<LidarSensor> sensor{};
  };
  LidarData copyWith(const CopyArgs& args) const;

  const PointArray& pointArray() const { return pointArray_; }
  const std::shared_ptr<ostrel_binary::Float32Array>& pointArrayFloat32() const { return pointArrayFloat32_; }
  const std::shared_ptr<ostrel_binary::Uint8Array>& recordedRgb() const { return recordedRgb_; }
  const LidarSensor& sensor() const { return sensor_; }
  const std::vector<LidarCameraImage>& cameraImages() const { return cameraImages_; }
  const QDateTime& timestamp() const { return timestamp_; }
  const std::optional<std::vector<LidarCameraImage>>& allCameraImages() const { return allCameraImages_; }

  // Arrays compare by identity, the rest by value.
  bool operator==(const LidarData& o) const;

 private:
  PointArray pointArray_;
  std::shared_ptr<ostrel_binary::Float32Array> pointArrayFloat32_;
  std::shared_ptr<ostrel_binary::Uint8Array> recordedRgb_;
  LidarSensor sensor_;
  std::vector<LidarCameraImage> cameraImages_;
  QDateTime timestamp_;
  std::optional<std::vector<LidarCameraImage>> allCameraImages_;
};

struct LidarFrameMetadata {
  LidarSensor sensor;
  std::vector<LidarCameraImage> cameraImages;
  QDateTime timestamp;
};

struct LidarDataSerializer {
  // Reads a frame from its point payload: metadata first, then the element array, which must be
  // half-precision positions. Every failure is an error of the returned task. The binary is held
  // by value (its results are shared), so the task never refers to a caller's temporary.
  static QCoro::Task<LidarData> fromOlp(olf::OstrelBinary binary,
                                        std::optional<LidarCalibrationValues> calibration, std::int64_t frameIndex);
  // The metadata part of fromOlp.
  static LidarFrameMetadata readMetadata(const nlohmann::ordered_json& metadata,
                                         const std::optional<LidarCalibrationValues>& calibration,
                                         std::int64_t frameIndex);
  // Seconds from a number in seconds, milliseconds (13 digits), microseconds (16) or
  // nanoseconds (19); anything but a number fails with FormatException "Unknown timestamp type".
  static double convertTimestampToSeconds(const nlohmann::ordered_json& value);
  static LidarCameraImage parseImageJson(const nlohmann::ordered_json& image, std::int64_t positionInList,
                                         std::int64_t frameIndex);

  // Base address of the demonstration media that metadata image names are resolved against.
  static const std::string& demoMediaBaseUrl();
  static void setDemoMediaBaseUrl(std::string url);
};

}  // namespace ostrel_common

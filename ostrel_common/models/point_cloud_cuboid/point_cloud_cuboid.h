#pragma once
// One 3D box of one lidar frame, stored relative to the frame's sensor together with the
// sensor's world pose, so the same box reads and writes in world space.
#include <QUuid>
#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel_common/models/support/nullable.h"
#include "ostrel_common/models/support/three_math.h"

namespace ostrel_common {

enum class PointCloudCuboidReferenceSystem { frame, world };

// "frame" for exactly "frame"; world for every other text and for none.
PointCloudCuboidReferenceSystem referenceSystemFromServerCode(const std::optional<std::string>& code);
std::string serverCode(PointCloudCuboidReferenceSystem system);

enum class CuboidTrackEditingMode { legacy, keyFrames };

std::string serverCode(CuboidTrackEditingMode mode);
std::optional<CuboidTrackEditingMode> cuboidTrackEditingModeFromServerCode(std::string_view code);

struct PointCloudCuboidWorldParams {
  std::optional<three::Vec3> position{};
  std::optional<three::Quat> rotation{};
  std::optional<double> dx{}, dy{}, dz{};
};

class PointCloudCuboid {
 public:
  static constexpr std::int64_t kWriterKeyFrameSchemaVersion = 2;

  struct Fields {
    std::optional<QUuid> uid;
    std::optional<std::string> label;
    QUuid objectId;
    double frameBasedPx = 0, frameBasedPy = 0, frameBasedPz = 0;
    double dx = 0, dy = 0, dz = 0;
    double frameBasedQx = 0, frameBasedQy = 0, frameBasedQz = 0, frameBasedQw = 1;
    std::optional<three::Quat> sensorQuaternion;
    std::optional<three::Vec3> sensorPosition;
    bool offsetFace = false;
    bool uniqueSize = false;
    bool isKeyFrame = false;
    bool continuesBackward = false;
    bool continuesForward = false;
    std::optional<std::int64_t> keyFrameSchemaVersion;
    std::optional<CuboidTrackEditingMode> editingMode;
  };

  explicit PointCloudCuboid(Fields fields);

  struct WorldPose {
    std::optional<std::string> label;
    std::optional<QUuid> uid;
    std::optional<three::Vec3> sensorPosition;
    std::optional<three::Quat> sensorQuaternion;
    QUuid objectId;
    bool uniqueSize = false;
    double dx = 0, dy = 0, dz = 0;
    double worldPx = 0, worldPy = 0, worldPz = 0;
    double worldQx = 0, worldQy = 0, worldQz = 0, worldQw = 1;
    bool continuesBackward = false;
    bool continuesForward = false;
    std::optional<CuboidTrackEditingMode> editingMode;
    bool isKeyFrame = false;
    std::optional<std::int64_t> keyFrameSchemaVersion = kWriterKeyFrameSchemaVersion;
    std::optional<bool> offsetFace;  // none is stored as false
  };
  static PointCloudCuboid fromWorldSpacePositionAndRotation(const WorldPose& pose);

  // Reads the server's JSON form. The frame system needs both sensor inputs.
  static PointCloudCuboid fromJson(const nlohmann::ordered_json& json,
                                   const std::optional<three::Quat>& sensorWorldHeading = std::nullopt,
                                   const std::optional<three::Vec3>& sensorWorldPosition = std::nullopt);
  nlohmann::ordered_json toJson() const;

  struct CopyArgs {
    std::optional<Nullable<QUuid>> resultUid{};
    std::optional<std::string> label{};
    bool clearLabel = false;
    std::optional<QUuid> trackingUid{};
    std::optional<double> dx{}, dy{}, dz{};
    std::optional<double> frameBasedQz{}, frameBasedQw{};
    std::optional<Nullable<three::Vec3>> sensorPosition{};
    std::optional<Nullable<three::Quat>> sensorQuaternion{};
    std::optional<bool> uniqueSize{};
    std::optional<bool> isKeyFrame{};
    std::optional<bool> continuesBackward{};
    std::optional<bool> continuesForward{};
    std::optional<Nullable<std::int64_t>> keyFrameSchemaVersion{};
    std::optional<Nullable<CuboidTrackEditingMode>> editingMode{};
  };
  PointCloudCuboid copyWith(const CopyArgs& args) const;

  using WorldParams = PointCloudCuboidWorldParams;

  PointCloudCuboid copyWithNewWorldBasedParams(const WorldParams& params = {}) const;

  // Field access.
  const std::optional<QUuid>& uid() const { return f_.uid; }
  const std::optional<std::string>& label() const { return f_.label; }
  const QUuid& objectId() const { return f_.objectId; }
  double frameBasedPx() const { return f_.frameBasedPx; }
  double frameBasedPy() const { return f_.frameBasedPy; }
  double frameBasedPz() const { return f_.frameBasedPz; }
  double dx() const { return f_.dx; }
  double dy() const { return f_.dy; }
  double dz() const { return f_.dz; }
  double frameBasedQx() const { return f_.frameBasedQx; }
  double frameBasedQy() const { return f_.frameBasedQy; }
  double frameBasedQz() const { return f_.frameBasedQz; }
  double frameBasedQw() const { return f_.frameBasedQw; }
  const std::optional<three::Quat>& sensorQuaternion() const { return f_.sensorQuaternion; }
  const std::optional<three::Vec3>& sensorPosition() const { return f_.sensorPosition; }
  bool offsetFace() const { return f_.offsetFace; }
  bool uniqueSize() const { return f_.uniqueSize; }
  bool isKeyFrame() const { return f_.isKeyFrame; }
  bool continuesBackward() const { return f_.continuesBackward; }
  bool continuesForward() const { return f_.continuesForward; }
  const std::optional<std::int64_t>& keyFrameSchemaVersion() const { return f_.keyFrameSchemaVersion; }
  const std::optional<CuboidTrackEditingMode>& editingMode() const { return f_.editingMode; }
  const Fields& fields() const { return f_; }

  // World space. The cached forms return the cache itself: copy before changing it.
  three::Vec3 getWorldThreePosition() const { return worldPositionCached(); }
  const three::Vec3& worldPositionCached() const;
  three::Vec3& getWorldThreePosition(three::Vec3& writeTo) const;
  three::Quat getWorldThreeQuaternion() const { return worldRotationCached(); }
  const three::Quat& worldRotationCached() const;
  three::Quat& getWorldThreeQuaternion(three::Quat& writeTo) const;
  double worldPx() const { return worldPositionCached().x(); }
  double worldPy() const { return worldPositionCached().y(); }
  double worldPz() const { return worldPositionCached().z(); }
  double worldQx() const { return worldRotationCached().x(); }
  double worldQy() const { return worldRotationCached().y(); }
  double worldQz() const { return worldRotationCached().z(); }
  double worldQw() const { return worldRotationCached().w(); }
  three::Vec3 frameBasedPosition() const { return three::vec3(f_.frameBasedPx, f_.frameBasedPy, f_.frameBasedPz); }

  void initWorldDirectionVectors() const;
  const three::Vec3& worldForwardVector() const;
  const three::Vec3& worldLeftVector() const;
  const three::Vec3& worldTopVector() const;

  three::Vec3 getPoint(bool forward, bool left, bool top) const;
  void forEachPoint(const std::function<void(const three::Vec3&)>& callback) const;

  double euclideanDistanceTo(const PointCloudCuboid& other) const;
  double quaternionAngleDiff(const PointCloudCuboid& other) const;
  std::array<double, 3> dimensionDifference(const PointCloudCuboid& other) const;
  double biggestDiagonal() const;

  bool operator==(const PointCloudCuboid& other) const;
  std::size_t hash() const;

 private:
  Fields f_;
  mutable std::optional<double> biggestDiagonal_;
  mutable std::optional<three::Vec3> worldPosition_;
  mutable std::optional<three::Quat> worldRotation_;
  mutable std::optional<three::Vec3> forward_, left_, top_;
};

}  // namespace ostrel_common

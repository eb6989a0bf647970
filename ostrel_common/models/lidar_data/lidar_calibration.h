#pragma once
// The sequence's lidar calibration of a frame (translation and rotation) and how it applies to a
// sensor pose. Holds the API record's values; `from` copies them from any record with the wire
// fields dx, dy, dz, qx, qy, qz, qw.
#include <optional>
#include <utility>

#include "ostrel_common/models/support/three_math.h"

namespace ostrel_common {

struct LidarCalibrationValues {
  double dx = 0, dy = 0, dz = 0;
  double qx = 0, qy = 0, qz = 0, qw = 1;

  template <class Record>
  static LidarCalibrationValues from(const Record& r) {
    return {r.dx, r.dy, r.dz, r.qx, r.qy, r.qz, r.qw};
  }

  // Translation and x, y, z of the rotation strictly within ±1e-8 (or 0), w 0 or strictly
  // within ±1.00000001; any NaN gives false.
  bool isIdentity() const;
  // The rotation as a normalised renderer quaternion.
  three::Quat rotationAsThreeQuaternion() const;
  bool operator==(const LidarCalibrationValues&) const = default;
};

// Applies the calibration around `pivot` to a pose: T(pivot) × C × T(−pivot) × P. Without a
// calibration, or with an identity one, the position is copied and the heading normalised.
std::pair<three::Quat, three::Vec3> applyCalibrationDataToPositionAndHeading(
    const std::optional<LidarCalibrationValues>& calibration, const three::Quat& heading, const three::Vec3& position,
    const three::Vec3& pivot);

}  // namespace ostrel_common

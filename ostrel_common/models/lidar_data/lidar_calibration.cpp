#include "ostrel_common/models/lidar_data/lidar_calibration.h"

#include <cmath>

namespace ostrel_common {

bool LidarCalibrationValues::isIdentity() const {
  auto small = [](double v) { return v == 0 || (v > -1e-8 && v < 1e-8); };
  const bool wOk = qw == 0 || (qw > -1.00000001 && qw < 1.00000001);
  return small(dx) && small(dy) && small(dz) && small(qx) && small(qy) && small(qz) && wOk;
}

three::Quat LidarCalibrationValues::rotationAsThreeQuaternion() const {
  return three::normalized(three::quat(qx, qy, qz, qw));
}

namespace {
Eigen::Matrix4d compose(const Eigen::Vector3d& t, const three::Quat& q) {
  Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
  for (int axis = 0; axis < 3; ++axis) {
    const double x = q.x(), y = q.y(), z = q.z(), w = q.w();
    const double x2 = x + x, y2 = y + y, z2 = z + z;
    const double xx = x * x2, xy = x * y2, xz = x * z2, yy = y * y2, yz = y * z2, zz = z * z2;
    const double wx = w * x2, wy = w * y2, wz = w * z2;
    Eigen::Vector3d c;
    if (axis == 0) c = {1 - (yy + zz), xy + wz, xz - wy};
    if (axis == 1) c = {xy - wz, 1 - (xx + zz), yz + wx};
    if (axis == 2) c = {xz + wy, yz - wx, 1 - (xx + yy)};
    m.block<3, 1>(0, axis) = c;
  }
  m.block<3, 1>(0, 3) = t;
  return m;
}

Eigen::Matrix4d translation(const Eigen::Vector3d& t) {
  Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
  m.block<3, 1>(0, 3) = t;
  return m;
}
}  // namespace

std::pair<three::Quat, three::Vec3> applyCalibrationDataToPositionAndHeading(
    const std::optional<LidarCalibrationValues>& calibration, const three::Quat& heading, const three::Vec3& position,
    const three::Vec3& pivot) {
  if (!calibration || calibration->isIdentity()) return {three::normalized(heading), position};
  const Eigen::Vector3d p = three::toMathVector3(position);
  const Eigen::Vector3d v = three::toMathVector3(pivot);
  const Eigen::Matrix4d c = compose({calibration->dx, calibration->dy, calibration->dz},
                                    three::quat(calibration->qx, calibration->qy, calibration->qz, calibration->qw));
  const Eigen::Matrix4d m = translation(v) * c * translation(-v) * compose(p, heading);
  // Decompose: the translation column, and the rotation of the columns divided by their scale.
  Eigen::Matrix3d r = m.block<3, 3>(0, 0);
  for (int i = 0; i < 3; ++i) {
    const double s = r.col(i).norm();
    if (s != 0) r.col(i) /= s;
  }
  if (r.determinant() < 0) r.col(0) = -r.col(0);
  const Eigen::Quaterniond q(r);
  const Eigen::Vector3d t = m.block<3, 1>(0, 3);
  return {three::normalized(three::quat(q.x(), q.y(), q.z(), q.w())), three::vec3(t.x(), t.y(), t.z())};
}

}  // namespace ostrel_common

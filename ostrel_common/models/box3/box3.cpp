#include "ostrel_common/models/box3/box3.h"

#include <cmath>
#include <limits>

#include "platform/number_text.h"

namespace ostrel_common {

namespace {
double minOf(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  if (a == 0 && b == 0) return std::signbit(a) ? a : b;
  return a < b ? a : b;
}
double maxOf(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  if (a == 0 && b == 0) return std::signbit(a) ? b : a;
  return a > b ? a : b;
}
}  // namespace

Box3::Box3(const Eigen::Vector3d& a, const Eigen::Vector3d& b)
    : min_(minOf(a.x(), b.x()), minOf(a.y(), b.y()), minOf(a.z(), b.z())),
      max_(maxOf(a.x(), b.x()), maxOf(a.y(), b.y()), maxOf(a.z(), b.z())) {}

double Box3::sizeX() const {
  if (!sizeX_) sizeX_ = max_.x() - min_.x();
  return *sizeX_;
}
double Box3::sizeY() const {
  if (!sizeY_) sizeY_ = max_.y() - min_.y();
  return *sizeY_;
}
double Box3::sizeZ() const {
  if (!sizeZ_) sizeZ_ = max_.z() - min_.z();
  return *sizeZ_;
}

const Eigen::Vector3d& Box3::center() const {
  if (!center_) center_ = Eigen::Vector3d((min_.x() + max_.x()) / 2, (min_.y() + max_.y()) / 2, (min_.z() + max_.z()) / 2);
  return *center_;
}

double Box3::biggestSide() const { return maxOf(maxOf(sizeX(), sizeY()), sizeZ()); }

bool Box3::contains(double x, double y, double z) const {
  return min_.x() <= x && x <= max_.x() && min_.y() <= y && y <= max_.y() && min_.z() <= z && z <= max_.z();
}

bool Box3::intersects(const Box3& o) const {
  for (int i = 0; i < 3; ++i) {
    if (!(max_[i] >= o.min_[i] && o.max_[i] >= min_[i])) return false;
  }
  return true;
}

bool Box3::isFinite() const {
  for (int i = 0; i < 3; ++i) {
    if (std::isinf(min_[i]) || std::isinf(max_[i])) return false;
  }
  return true;
}

void Box3::translate(const Eigen::Vector3d& offset) {
  min_ += offset;
  max_ += offset;
  center_.reset();
}

std::string Box3::toString() const {
  std::string out;
  const double values[] = {min_.x(), min_.y(), min_.z(), max_.x(), max_.y(), max_.z()};
  for (int i = 0; i < 6; ++i) {
    if (i) out += ':';
    out += platform::doubleToText(values[i]);
  }
  return out;
}

}  // namespace ostrel_common

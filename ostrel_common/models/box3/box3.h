#pragma once
// An axis-aligned box in the lidar world (64-bit corners). Bounds frames, point chunks and octree
// nodes; travels as text "min.x:min.y:min.z:max.x:max.y:max.z".
#include <Eigen/Core>
#include <optional>
#include <string>

namespace ostrel_common {

class Box3 {
 public:
  // Corners in any order; NaN in either input gives NaN, and min(0, -0) is -0.
  Box3(const Eigen::Vector3d& a, const Eigen::Vector3d& b);

  const Eigen::Vector3d& min() const { return min_; }
  const Eigen::Vector3d& max() const { return max_; }
  Box3 clone() const { return Box3(min_, max_); }

  double sizeX() const;
  double sizeY() const;
  double sizeZ() const;
  const Eigen::Vector3d& center() const;
  double biggestSide() const;

  bool contains(double x, double y, double z) const;
  bool intersects(const Box3& other) const;
  // False when a corner component is infinite; NaN does not make a box infinite.
  bool isFinite() const;
  // Moves both corners; sizes stay, the centre follows on its next read.
  void translate(const Eigen::Vector3d& offset);
  std::string toString() const;

 private:
  Eigen::Vector3d min_;
  Eigen::Vector3d max_;
  mutable std::optional<double> sizeX_, sizeY_, sizeZ_;
  mutable std::optional<Eigen::Vector3d> center_;
};

}  // namespace ostrel_common

#pragma once
// A coarse octree that stands in for a frame's points during navigation picking: the deepest
// cells wrap their points in tight boxes (the primary content), and flat rectangles at the mean
// height of larger cells catch rays that miss every point (the fallback boxes). Built once in a
// worker, then only read (and its caches filled) on the UI thread.
#include <Eigen/Core>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ostrel_binary/half_float.h"
#include "ostrel_common/models/box3/box3.h"
#include "platform/scene3d/math.h"

namespace platform::scene3d {
class Raycaster;
}

namespace annotation_editor {

class PointCloudApproximationOctreeNode {
 public:
  PointCloudApproximationOctreeNode(double minX, double minY, double minZ, double maxX, double maxY, double maxZ,
                                    int depth, int maxDepth);

  double minVertexX, minVertexY, minVertexZ;
  double maxVertexX, maxVertexY, maxVertexZ;
  int depth;
  int maxDepth;

  bool isLeaf() const { return depth == maxDepth; }
  PointCloudApproximationOctreeNode* child(int slot) const { return children_[slot].get(); }
  void setChild(int slot, std::unique_ptr<PointCloudApproximationOctreeNode> child) { children_[slot] = std::move(child); }

  double middleX() const;
  double middleY() const;
  double middleZ() const;

  // Inclusive on all six faces; false for a NaN coordinate.
  bool containsPoint(const Eigen::Vector3d& p) const;
  void ensureContentBoxFitsPoint(const Eigen::Vector3d& p);
  // The octant holding p (a coordinate equal to the middle counts as low), created when missing.
  PointCloudApproximationOctreeNode& getOrCreateChildNodeForPoint(const Eigen::Vector3d& p);
  void translate(const Eigen::Vector3d& offset);

  bool hasContentBox() const { return hasContent_; }
  const Eigen::Vector3d& contentMin() const { return contentMin_; }
  const Eigen::Vector3d& contentMax() const { return contentMax_; }
  std::optional<ostrel_common::Box3> contentBox() const;
  void setContentBox(const Eigen::Vector3d& min, const Eigen::Vector3d& max);
  // Grows the content box to hold the box given by its corners (min <= max).
  void expandContentBox(const Eigen::Vector3d& min, const Eigen::Vector3d& max);

  // Leaves: the running height (each new point weighs one half); inner nodes: the mean of the
  // children's values, cached. NaN for an inner node without children.
  double contentAverageZ() const;
  bool hasContentAverageZ() const { return averageZ_.has_value(); }
  void setContentAverageZ(std::optional<double> z) { averageZ_ = z; }

  // The content box grown by 0.1 on every side (cached), or the cube when there is no content.
  ostrel_common::Box3 getContentBoxForIntersection() const;
  // The same box in the renderer's precision, for ray tests.
  platform::scene3d::Box3f intersectionBoxF() const;

 private:
  void ensureIntersectionBox() const;
  std::array<std::unique_ptr<PointCloudApproximationOctreeNode>, 8> children_;
  mutable std::optional<double> middle_[3];
  bool hasContent_ = false;
  Eigen::Vector3d contentMin_ = Eigen::Vector3d::Zero();
  Eigen::Vector3d contentMax_ = Eigen::Vector3d::Zero();
  mutable std::optional<double> averageZ_;
  mutable bool hasIntersectionBox_ = false;
  mutable Eigen::Vector3d intersectionMin_, intersectionMax_;
};

// Yields the finite points of a list of half-float codes (x, y, z per point) through one reused
// vector: a consumer that keeps a point copies it.
class LidarPointsIterator {
 public:
  class Range {
   public:
    explicit Range(std::span<const std::uint16_t> codes) : codes_(codes) {}
    template <class Fn>
    void forEach(Fn&& fn) const {
      const auto table = ostrel_binary::HalfFloatUtils::fastPath();
      const auto decode = [&table](std::uint16_t h) {
        const std::uint32_t bits = table.mantissa[table.offset[h >> 10] + (h & 0x3FF)] + table.exponent[h >> 10];
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
      };
      Eigen::Vector3d point;
      const std::size_t n = codes_.size() / 3;
      for (std::size_t i = 0; i < n; ++i) {
        const float x = decode(codes_[3 * i]), y = decode(codes_[3 * i + 1]), z = decode(codes_[3 * i + 2]);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) continue;
        point = {x, y, z};
        fn(static_cast<const Eigen::Vector3d&>(point));
      }
    }

   private:
    std::span<const std::uint16_t> codes_;
  };
  static Range iterateRelativeToSensorYieldMutable(std::span<const std::uint16_t> codes) { return Range(codes); }
};

// Points given as a list of vectors (tests, splat centres).
class VectorPointsRange {
 public:
  explicit VectorPointsRange(std::span<const Eigen::Vector3d> points) : points_(points) {}
  template <class Fn>
  void forEach(Fn&& fn) const {
    for (const auto& p : points_) fn(p);
  }

 private:
  std::span<const Eigen::Vector3d> points_;
};

class PointCloudToOctreeConverter {
 public:
  static std::unique_ptr<PointCloudApproximationOctreeNode> approximatePointCloudWithOctree(
      int maxDepth, std::span<const std::uint16_t> points, const Eigen::Vector3d& sensorPosition);

  // Walks the points twice: once for the bounds, once to grow the tree. The finished tree is
  // moved by `translation`.
  template <class PointsRange>
  static std::unique_ptr<PointCloudApproximationOctreeNode> approximatePointsWithOctree(
      int maxDepth, const PointsRange& points, const Eigen::Vector3d& translation) {
    Eigen::Vector3d min = Eigen::Vector3d::Constant(std::numeric_limits<double>::infinity());
    Eigen::Vector3d max = -min;
    points.forEach([&](const Eigen::Vector3d& p) {
      min = min.cwiseMin(p);
      max = max.cwiseMax(p);
    });
    auto root = makeRoot(min, max, maxDepth);
    points.forEach([&](const Eigen::Vector3d& p) { addPoint(*root, p); });
    root->translate(translation);
    return root;
  }

 private:
  static std::unique_ptr<PointCloudApproximationOctreeNode> makeRoot(const Eigen::Vector3d& min,
                                                                     const Eigen::Vector3d& max, int maxDepth);
  static void addPoint(PointCloudApproximationOctreeNode& root, const Eigen::Vector3d& p);
  static std::unique_ptr<PointCloudApproximationOctreeNode> buildByLeafRuns(int maxDepth,
                                                                            std::span<const std::uint16_t> points,
                                                                            const Eigen::Vector3d& translation);
};

class PointCloudApproximationOctree {
 public:
  explicit PointCloudApproximationOctree(std::unique_ptr<PointCloudApproximationOctreeNode> root);

  const PointCloudApproximationOctreeNode& root() const { return *root_; }
  // Nearest hit on the leaves' intersection boxes; on equal distances the lower slot wins.
  std::optional<platform::scene3d::Vec3> intersectPrimaryContent(const platform::scene3d::Raycaster& raycaster) const;
  // Flat boxes at the height of the cells at depth 5, one per vertical column; computed once.
  const std::vector<ostrel_common::Box3>& getFallbackInteractionBoxes() const;
  std::optional<platform::scene3d::Vec3> intersectFallbackInteractionBoxes(
      const platform::scene3d::Raycaster& raycaster) const;
  std::vector<ostrel_common::Box3> getPrimaryContentBoxesForDebugging() const;

 private:
  std::unique_ptr<PointCloudApproximationOctreeNode> root_;
  mutable std::optional<std::vector<ostrel_common::Box3>> fallbackBoxes_;
};

}  // namespace annotation_editor

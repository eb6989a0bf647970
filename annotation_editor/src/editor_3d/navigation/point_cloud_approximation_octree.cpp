#include "annotation_editor/src/editor_3d/navigation/point_cloud_approximation_octree.h"

#include <bit>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/number_text.h"
#include "platform/scene3d/raycaster.h"

namespace annotation_editor {

namespace {

constexpr double kRootMargin = 0.001;
constexpr double kIntersectionMargin = 0.1;
constexpr int kFallbackDepth = 5;
// Deepest tree whose leaf codes (3 bits a level) fit the 32-bit sort key.
constexpr int kMaxRunDepth = 11;

using platform::doubleToText;
using platform::scene3d::Box3f;
using platform::scene3d::Ray;
using platform::scene3d::Vec3;

double squaredDistance(const Vec3& a, const Vec3& b) { return (a.cast<double>() - b.cast<double>()).squaredNorm(); }

Box3f toRendererBox(const ostrel_common::Box3& box) { return Box3f(box.min().cast<float>(), box.max().cast<float>()); }

std::optional<Vec3> intersectNode(const PointCloudApproximationOctreeNode& node, const Ray& ray) {
  const Box3f box = node.intersectionBoxF();
  if (node.isLeaf()) return ray.intersectBox(box);
  if (!ray.intersectsBox(box)) return std::nullopt;
  std::optional<Vec3> best;
  double bestDistance = 0;
  for (int slot = 0; slot < 8; ++slot) {
    const auto* child = node.child(slot);
    if (!child) continue;
    const auto hit = intersectNode(*child, ray);
    if (!hit) continue;
    const double d = squaredDistance(*hit, ray.origin);
    if (!best || d < bestDistance) {
      best = hit;
      bestDistance = d;
    }
  }
  return best;
}

template <class Fn>
void forEachNodeAtDepth(const PointCloudApproximationOctreeNode& node, int depth, Fn&& fn) {
  if (node.depth == depth) {
    fn(node);
    return;
  }
  for (int slot = 0; slot < 8; ++slot) {
    if (const auto* child = node.child(slot)) forEachNodeAtDepth(*child, depth, fn);
  }
}

double contentArea(const PointCloudApproximationOctreeNode& node) {
  const auto box = node.getContentBoxForIntersection();
  return std::abs((box.max().x() - box.min().x()) * (box.max().y() - box.min().y()));
}

}  // namespace

PointCloudApproximationOctreeNode::PointCloudApproximationOctreeNode(double minX, double minY, double minZ, double maxX,
                                                                     double maxY, double maxZ, int depth, int maxDepth)
    : minVertexX(minX),
      minVertexY(minY),
      minVertexZ(minZ),
      maxVertexX(maxX),
      maxVertexY(maxY),
      maxVertexZ(maxZ),
      depth(depth),
      maxDepth(maxDepth) {}

double PointCloudApproximationOctreeNode::middleX() const {
  if (!middle_[0]) middle_[0] = (minVertexX + maxVertexX) / 2;
  return *middle_[0];
}
double PointCloudApproximationOctreeNode::middleY() const {
  if (!middle_[1]) middle_[1] = (minVertexY + maxVertexY) / 2;
  return *middle_[1];
}
double PointCloudApproximationOctreeNode::middleZ() const {
  if (!middle_[2]) middle_[2] = (minVertexZ + maxVertexZ) / 2;
  return *middle_[2];
}

bool PointCloudApproximationOctreeNode::containsPoint(const Eigen::Vector3d& p) const {
  return p.x() >= minVertexX && p.x() <= maxVertexX && p.y() >= minVertexY && p.y() <= maxVertexY &&
         p.z() >= minVertexZ && p.z() <= maxVertexZ;
}

void PointCloudApproximationOctreeNode::ensureContentBoxFitsPoint(const Eigen::Vector3d& p) {
  if (isLeaf()) averageZ_ = averageZ_ ? (*averageZ_ + p.z()) / 2 : p.z();
  if (!hasContent_) {
    contentMin_ = p;
    contentMax_ = p;
    hasContent_ = true;
  } else {
    contentMin_ = contentMin_.cwiseMin(p);
    contentMax_ = contentMax_.cwiseMax(p);
  }
  hasIntersectionBox_ = false;
}

PointCloudApproximationOctreeNode& PointCloudApproximationOctreeNode::getOrCreateChildNodeForPoint(
    const Eigen::Vector3d& p) {
  if (isLeaf()) {
    throw std::logic_error("Node cannot have children, Depth: " + std::to_string(depth) +
                           ". Max depth: " + std::to_string(maxDepth));
  }
  const double mx = middleX(), my = middleY(), mz = middleZ();
  const auto side = [](double v, double middle) { return v <= middle ? 0 : v > middle ? 1 : -1; };
  const int hx = side(p.x(), mx), hy = side(p.y(), my), hz = side(p.z(), mz);
  if (hx < 0 || hy < 0 || hz < 0) {
    throw std::logic_error("Unexpected condition.\n    Point: [" + doubleToText(p.x()) + "," + doubleToText(p.y()) +
                           "," + doubleToText(p.z()) + "]" + "\n    minVertexX: " + doubleToText(minVertexX) +
                           "\n    minVertexY: " + doubleToText(minVertexY) + "\n    minVertexZ: " +
                           doubleToText(minVertexZ) + "\n    maxVertexX: " + doubleToText(maxVertexX) +
                           "\n    maxVertexY: " + doubleToText(maxVertexY) + "\n    maxVertexZ: " +
                           doubleToText(maxVertexZ) + "\n    middleX: " + doubleToText(mx) + "\n    middleY: " +
                           doubleToText(my) + "\n    middleZ: " + doubleToText(mz) + "\n      ");
  }
  auto& slot = children_[4 * hx + 2 * hy + hz];
  if (!slot) {
    slot = std::make_unique<PointCloudApproximationOctreeNode>(
        hx ? mx : minVertexX, hy ? my : minVertexY, hz ? mz : minVertexZ, hx ? maxVertexX : mx, hy ? maxVertexY : my,
        hz ? maxVertexZ : mz, depth + 1, maxDepth);
  }
  return *slot;
}

void PointCloudApproximationOctreeNode::translate(const Eigen::Vector3d& offset) {
  minVertexX += offset.x();
  minVertexY += offset.y();
  minVertexZ += offset.z();
  maxVertexX += offset.x();
  maxVertexY += offset.y();
  maxVertexZ += offset.z();
  for (int axis = 0; axis < 3; ++axis) {
    if (middle_[axis]) *middle_[axis] += offset[axis];
  }
  if (averageZ_) *averageZ_ += offset.z();
  if (hasContent_) {
    contentMin_ += offset;
    contentMax_ += offset;
  }
  hasIntersectionBox_ = false;
  for (auto& child : children_) {
    if (child) child->translate(offset);
  }
}

std::optional<ostrel_common::Box3> PointCloudApproximationOctreeNode::contentBox() const {
  if (!hasContent_) return std::nullopt;
  return ostrel_common::Box3(contentMin_, contentMax_);
}

void PointCloudApproximationOctreeNode::expandContentBox(const Eigen::Vector3d& min, const Eigen::Vector3d& max) {
  if (!hasContent_) {
    contentMin_ = min;
    contentMax_ = max;
    hasContent_ = true;
  } else {
    contentMin_ = contentMin_.cwiseMin(min);
    contentMax_ = contentMax_.cwiseMax(max);
  }
  hasIntersectionBox_ = false;
}

void PointCloudApproximationOctreeNode::setContentBox(const Eigen::Vector3d& min, const Eigen::Vector3d& max) {
  contentMin_ = min.cwiseMin(max);
  contentMax_ = min.cwiseMax(max);
  hasContent_ = true;
  hasIntersectionBox_ = false;
}

double PointCloudApproximationOctreeNode::contentAverageZ() const {
  if (averageZ_) return *averageZ_;
  if (isLeaf()) throw std::logic_error("Leaf without a content height");
  double sum = 0;
  int count = 0;
  for (const auto& child : children_) {
    if (!child) continue;
    sum += child->contentAverageZ();
    ++count;
  }
  averageZ_ = sum / count;  // 0 / 0 is NaN for a node without children
  return *averageZ_;
}

void PointCloudApproximationOctreeNode::ensureIntersectionBox() const {
  if (hasIntersectionBox_) return;
  intersectionMin_ = contentMin_.array() - kIntersectionMargin;
  intersectionMax_ = contentMax_.array() + kIntersectionMargin;
  hasIntersectionBox_ = true;
}

ostrel_common::Box3 PointCloudApproximationOctreeNode::getContentBoxForIntersection() const {
  if (!hasContent_) {
    return ostrel_common::Box3({minVertexX, minVertexY, minVertexZ}, {maxVertexX, maxVertexY, maxVertexZ});
  }
  ensureIntersectionBox();
  return ostrel_common::Box3(intersectionMin_, intersectionMax_);
}

Box3f PointCloudApproximationOctreeNode::intersectionBoxF() const {
  if (!hasContent_) {
    return Box3f(platform::scene3d::vec3(minVertexX, minVertexY, minVertexZ),
                 platform::scene3d::vec3(maxVertexX, maxVertexY, maxVertexZ));
  }
  ensureIntersectionBox();
  return Box3f(intersectionMin_.cast<float>(), intersectionMax_.cast<float>());
}

std::unique_ptr<PointCloudApproximationOctreeNode> PointCloudToOctreeConverter::approximatePointCloudWithOctree(
    int maxDepth, std::span<const std::uint16_t> points, const Eigen::Vector3d& sensorPosition) {
  if (maxDepth >= 1 && maxDepth <= kMaxRunDepth) return buildByLeafRuns(maxDepth, points, sensorPosition);
  return approximatePointsWithOctree(maxDepth, LidarPointsIterator::iterateRelativeToSensorYieldMutable(points),
                                     sensorPosition);
}

// The same tree as adding the points one by one, built faster: every point gets the code of the
// leaf it ends in (the same halvings the nodes make), the points are sorted by leaf keeping
// their order within a leaf (a leaf's running height depends on it), and each leaf's run of
// points is applied to its root-to-leaf path once. Content boxes do not depend on order.
std::unique_ptr<PointCloudApproximationOctreeNode> PointCloudToOctreeConverter::buildByLeafRuns(
    int maxDepth, std::span<const std::uint16_t> points, const Eigen::Vector3d& translation) {
  const auto table = ostrel_binary::HalfFloatUtils::fastPath();
  const auto decode = [&table](std::uint16_t h) {
    return std::bit_cast<float>(table.mantissa[table.offset[h >> 10] + (h & 0x3FF)] + table.exponent[h >> 10]);
  };
  const std::size_t n = points.size() / 3;
  const auto pointAt = [&](std::size_t i) {
    return Eigen::Vector3d(decode(points[3 * i]), decode(points[3 * i + 1]), decode(points[3 * i + 2]));
  };

  Eigen::Vector3d min = Eigen::Vector3d::Constant(std::numeric_limits<double>::infinity());
  Eigen::Vector3d max = -min;
  for (std::size_t i = 0; i < n; ++i) {
    const Eigen::Vector3d p = pointAt(i);
    if (!p.allFinite()) continue;
    min = min.cwiseMin(p);
    max = max.cwiseMax(p);
  }
  auto root = makeRoot(min, max, maxDepth);
  const Eigen::Vector3d rootMin(root->minVertexX, root->minVertexY, root->minVertexZ);
  const Eigen::Vector3d rootMax(root->maxVertexX, root->maxVertexY, root->maxVertexZ);

  // Each point travels with its leaf code through the sort, so the runs read memory in order.
  struct Entry {
    std::uint32_t code;
    std::uint16_t h[3];
  };
  std::vector<Entry> entries;
  entries.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Eigen::Vector3d p = pointAt(i);
    if (!p.allFinite() || !root->containsPoint(p)) continue;
    double lo[3] = {rootMin.x(), rootMin.y(), rootMin.z()};
    double hi[3] = {rootMax.x(), rootMax.y(), rootMax.z()};
    std::uint32_t code = 0;
    for (int level = 1; level < maxDepth; ++level) {
      std::uint32_t slot = 0;
      for (int axis = 0; axis < 3; ++axis) {
        // The same halving as the nodes' middles; written without branches.
        const double middle = (lo[axis] + hi[axis]) / 2;
        const bool high = p[axis] > middle;
        lo[axis] = high ? middle : lo[axis];
        hi[axis] = high ? hi[axis] : middle;
        slot |= static_cast<std::uint32_t>(high) << (2 - axis);
      }
      code = code << 3 | slot;
    }
    entries.push_back({code, {points[3 * i], points[3 * i + 1], points[3 * i + 2]}});
  }

  // Stable LSD radix sort on the code bits.
  const int codeBits = 3 * (maxDepth - 1);
  std::vector<Entry> scratch(entries.size());
  constexpr int kDigitBits = 11;
  constexpr std::uint32_t kDigitMask = (1u << kDigitBits) - 1;
  std::vector<std::size_t> counts(kDigitMask + 2);
  for (int shift = 0; shift < codeBits; shift += kDigitBits) {
    std::fill(counts.begin(), counts.end(), 0);
    for (const auto& e : entries) ++counts[((e.code >> shift) & kDigitMask) + 1];
    for (std::uint32_t b = 0; b <= kDigitMask; ++b) counts[b + 1] += counts[b];
    for (const auto& e : entries) scratch[counts[(e.code >> shift) & kDigitMask]++] = e;
    entries.swap(scratch);
  }

  const auto entryPoint = [&decode](const Entry& e) {
    return Eigen::Vector3d(decode(e.h[0]), decode(e.h[1]), decode(e.h[2]));
  };
  std::vector<PointCloudApproximationOctreeNode*> path(static_cast<std::size_t>(maxDepth));
  for (std::size_t a = 0; a < entries.size();) {
    const std::uint32_t code = entries[a].code;
    std::size_t b = a;
    Eigen::Vector3d runMin = Eigen::Vector3d::Constant(std::numeric_limits<double>::infinity());
    Eigen::Vector3d runMax = -runMin;
    std::optional<double> averageZ;
    for (; b < entries.size() && entries[b].code == code; ++b) {
      const Eigen::Vector3d p = entryPoint(entries[b]);
      runMin = runMin.cwiseMin(p);
      runMax = runMax.cwiseMax(p);
      averageZ = averageZ ? (*averageZ + p.z()) / 2 : p.z();
    }
    const Eigen::Vector3d first = entryPoint(entries[a]);
    path[0] = root.get();
    for (int level = 1; level < maxDepth; ++level) path[level] = &path[level - 1]->getOrCreateChildNodeForPoint(first);
    for (auto* node : path) node->expandContentBox(runMin, runMax);
    path.back()->setContentAverageZ(averageZ);
    a = b;
  }
  root->translate(translation);
  return root;
}

std::unique_ptr<PointCloudApproximationOctreeNode> PointCloudToOctreeConverter::makeRoot(const Eigen::Vector3d& min,
                                                                                         const Eigen::Vector3d& max,
                                                                                         int maxDepth) {
  const Eigen::Vector3d extent = max - min;
  const double side = extent.hasNaN() ? std::numeric_limits<double>::quiet_NaN() : extent.maxCoeff();
  const Eigen::Vector3d centre = (min + max) / 2;
  const double half = (side + kRootMargin) / 2;
  return std::make_unique<PointCloudApproximationOctreeNode>(centre.x() - half, centre.y() - half, centre.z() - half,
                                                             centre.x() + half, centre.y() + half, centre.z() + half, 1,
                                                             maxDepth);
}

void PointCloudToOctreeConverter::addPoint(PointCloudApproximationOctreeNode& root, const Eigen::Vector3d& p) {
  if (!root.containsPoint(p)) return;
  root.ensureContentBoxFitsPoint(p);
  if (root.maxDepth == 1) return;
  PointCloudApproximationOctreeNode* node = &root.getOrCreateChildNodeForPoint(p);
  while (node->containsPoint(p)) {
    node->ensureContentBoxFitsPoint(p);
    if (node->isLeaf()) break;
    node = &node->getOrCreateChildNodeForPoint(p);
  }
}

PointCloudApproximationOctree::PointCloudApproximationOctree(std::unique_ptr<PointCloudApproximationOctreeNode> root)
    : root_(std::move(root)) {}

std::optional<Vec3> PointCloudApproximationOctree::intersectPrimaryContent(
    const platform::scene3d::Raycaster& raycaster) const {
  return intersectNode(*root_, raycaster.ray);
}

const std::vector<ostrel_common::Box3>& PointCloudApproximationOctree::getFallbackInteractionBoxes() const {
  if (fallbackBoxes_) return *fallbackBoxes_;
  // One kept cell per vertical column, columns in the order first met.
  std::vector<const PointCloudApproximationOctreeNode*> kept;
  std::map<std::pair<double, double>, std::size_t> columnIndex;
  forEachNodeAtDepth(*root_, kFallbackDepth, [&](const PointCloudApproximationOctreeNode& node) {
    const auto [it, inserted] = columnIndex.try_emplace({node.minVertexX, node.minVertexY}, kept.size());
    if (inserted) {
      kept.push_back(&node);
    } else if (contentArea(node) > contentArea(*kept[it->second])) {
      kept[it->second] = &node;
    }
  });
  std::vector<ostrel_common::Box3> boxes;
  boxes.reserve(kept.size());
  for (const auto* node : kept) {
    const PointCloudApproximationOctreeNode* widest = nullptr;
    double widestArea = 0;
    for (int slot = 0; slot < 8; ++slot) {
      const auto* child = node->child(slot);
      if (!child) continue;
      const double area = contentArea(*child);
      if (std::isnan(area)) continue;
      if (!widest || area > widestArea) {
        widest = child;
        widestArea = area;
      }
    }
    const double z = widest ? widest->contentAverageZ() : node->contentAverageZ();
    boxes.emplace_back(Eigen::Vector3d(node->minVertexX, node->minVertexY, z),
                       Eigen::Vector3d(node->maxVertexX, node->maxVertexY, z));
  }
  fallbackBoxes_ = std::move(boxes);
  return *fallbackBoxes_;
}

std::optional<Vec3> PointCloudApproximationOctree::intersectFallbackInteractionBoxes(
    const platform::scene3d::Raycaster& raycaster) const {
  std::optional<Vec3> best;
  double bestDistance = 0;
  for (const auto& box : getFallbackInteractionBoxes()) {
    const auto hit = raycaster.ray.intersectBox(toRendererBox(box));
    if (!hit) continue;
    const double d = squaredDistance(*hit, raycaster.ray.origin);
    if (!best || d < bestDistance) {
      best = hit;
      bestDistance = d;
    }
  }
  return best;
}

std::vector<ostrel_common::Box3> PointCloudApproximationOctree::getPrimaryContentBoxesForDebugging() const {
  std::vector<ostrel_common::Box3> boxes;
  forEachNodeAtDepth(*root_, root_->maxDepth,
                     [&](const PointCloudApproximationOctreeNode& node) { boxes.push_back(node.getContentBoxForIntersection()); });
  return boxes;
}

}  // namespace annotation_editor

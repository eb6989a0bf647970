#include "annotation_editor/src/tools/v2_image_segmentation/utils/polyline_contour_mask_clipper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "ostrel_common/models/support/polyline_bezier.h"

namespace annotation_editor {
namespace {

using ostrel_common::Offset;
using ostrel_common::Polyline2d;
using Mask = ostrel_common::SegmentationMask2D;

constexpr int kMinScissorsPiece = 4;
constexpr int kGapMinComponentPixels = 4;
constexpr int kNoiseLimit = 3;
constexpr int kReassignRadius = 3;
constexpr double kMarchStep = 0.5;

// Nearest integer, halves away from zero.
int roundPixel(double v) { return static_cast<int>(std::round(v)); }

double length(Offset v) { return std::hypot(v.x, v.y); }

struct Window {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  int area() const { return width() * height(); }
  bool containsLocal(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
  int index(int x, int y) const { return x + y * width(); }
};

std::optional<Window> windowOf(const Mask& mask) {
  const auto box = mask.boundingBox();
  if (!box) return std::nullopt;
  const int w = mask.imageWidth(), h = mask.imageHeight();
  Window window{std::clamp(static_cast<int>(std::floor(box->left)), 0, std::max(0, w - 1)),
                std::clamp(static_cast<int>(std::floor(box->top)), 0, std::max(0, h - 1)),
                std::clamp(static_cast<int>(std::ceil(box->right)), 0, w),
                std::clamp(static_cast<int>(std::ceil(box->bottom)), 0, h)};
  if (window.left >= window.right || window.top >= window.bottom) return std::nullopt;
  return window;
}

// The mask's pixels inside the window, read once.
std::vector<std::uint8_t> windowBits(const Mask& mask, const Window& w) {
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(w.area()), 0);
  for (int y = 0; y < w.height(); ++y) {
    for (int x = 0; x < w.width(); ++x) bits[w.index(x, y)] = mask.isSet(x + w.left, y + w.top) ? 1 : 0;
  }
  return bits;
}

class CutRaster {
 public:
  explicit CutRaster(const Window& w) : w_(w), cells_(static_cast<std::size_t>(w.area()), 0) {}
  const std::vector<std::uint8_t>& cells() const { return cells_; }

  // The pixel and its four edge neighbours; the number of cells newly marked.
  int stamp(int gx, int gy) {
    int marked = 0;
    for (const auto& d : {std::pair{0, 0}, std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
      const int x = gx + d.first - w_.left, y = gy + d.second - w_.top;
      if (!w_.containsLocal(x, y)) continue;
      auto& cell = cells_[w_.index(x, y)];
      if (cell == 0) {
        cell = 1;
        ++marked;
      }
    }
    return marked;
  }

  int line(Offset a, Offset b) {
    int x0 = roundPixel(a.x), y0 = roundPixel(a.y);
    const int x1 = roundPixel(b.x), y1 = roundPixel(b.y);
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int marked = 0;
    while (true) {
      marked += stamp(x0, y0);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
    return marked;
  }

  int curve(Offset p0, Offset c1, Offset c2, Offset p1) {
    const int n = std::max(1, static_cast<int>(std::ceil((length(c1 - p0) + length(c2 - c1) + length(p1 - c2)) / 2)));
    int marked = 0;
    Offset previous = p0;
    for (int i = 1; i <= n; ++i) {
      const Offset sample = ostrel_common::PolylineBezier::evaluate(p0, c1, c2, p1, static_cast<double>(i) / n);
      marked += line(previous, sample);
      previous = sample;
    }
    return marked;
  }

 private:
  Window w_;
  std::vector<std::uint8_t> cells_;
};

struct Bounds {
  double left, top, right, bottom;
};

std::optional<double> distanceToRectAlongDirection(Offset p, Offset u, const Bounds& b) {
  std::optional<double> best;
  const auto accept = [&](double t) {
    if (t > 0 && (!best || t < *best)) best = t;
  };
  if (std::abs(u.x) >= 1e-6) {
    for (double x : {b.left, b.right}) {
      const double t = (x - p.x) / u.x;
      const double y = p.y + t * u.y;
      if (t > 0 && y >= b.top - 0.001 && y <= b.bottom + 0.001) accept(t);
    }
  }
  if (std::abs(u.y) >= 1e-6) {
    for (double y : {b.top, b.bottom}) {
      const double t = (y - p.y) / u.y;
      const double x = p.x + t * u.x;
      if (t > 0 && x >= b.left - 0.001 && x <= b.right + 0.001) accept(t);
    }
  }
  return best;
}

std::optional<Offset> extendPointThroughMaskAlongDirection(Offset p, Offset d, const Mask& mask, const Bounds& bounds) {
  const double len = length(d);
  if (len == 0) return std::nullopt;
  const Offset u{d.x / len, d.y / len};
  const auto tMax = distanceToRectAlongDirection(p, u, bounds);
  if (!tMax || *tMax <= 0) return std::nullopt;
  std::optional<Offset> remembered;
  bool entered = false;
  for (int i = 0;; ++i) {
    const double t = i * kMarchStep;
    if (t > *tMax) break;
    const Offset q{p.x + t * u.x, p.y + t * u.y};
    const int x = roundPixel(q.x), y = roundPixel(q.y);
    const bool inside = x >= 0 && y >= 0 && x < mask.imageWidth() && y < mask.imageHeight() && mask.isSet(x, y);
    if (inside) {
      remembered = q;
      entered = true;
    } else if (entered) {
      break;
    }
  }
  if (!entered) return Offset{p.x + *tMax * u.x, p.y + *tMax * u.y};
  return remembered;
}

int rasterizeOpenBranchExtensions(CutRaster& cut, const Window& w, const Mask& mask, const Polyline2d& polyline) {
  const auto& sides = polyline.sidesList();
  if (sides.empty()) return 0;
  std::map<QUuid, std::vector<Offset>> neighbours;
  for (const auto& side : sides) {
    neighbours[side.from.uid].push_back(side.to.position);
    neighbours[side.to.uid].push_back(side.from.position);
  }
  const Bounds bounds{static_cast<double>(w.left), static_cast<double>(w.top), static_cast<double>(w.right - 1),
                      static_cast<double>(w.bottom - 1)};
  int marked = 0;
  for (const auto& vertex : polyline.vertices()) {
    const auto it = neighbours.find(vertex.uid);
    if (it == neighbours.end() || it->second.size() != 1) continue;
    const Offset d = vertex.position - it->second.front();
    const auto end = extendPointThroughMaskAlongDirection(vertex.position, d, mask, bounds);
    if (end && length(*end - vertex.position) >= 0.5) marked += cut.line(vertex.position, *end);
  }
  return marked;
}

int rasterizePolylineCut(CutRaster& cut, const Window& w, bool extendOpenBranches, const Mask& mask,
                         const Polyline2d& polyline) {
  int marked = 0;
  const auto& sides = polyline.sidesList();
  for (const auto& side : sides) {
    marked += side.curve ? cut.curve(side.from.position, side.curve->cp1, side.curve->cp2, side.to.position)
                         : cut.line(side.from.position, side.to.position);
  }
  if (extendOpenBranches) marked += rasterizeOpenBranchExtensions(cut, w, mask, polyline);
  if (marked > 0) return marked;
  if (!sides.empty()) return 0;
  const auto& vertices = polyline.vertices();
  for (std::size_t i = 1; i < vertices.size(); ++i) marked += cut.line(vertices[i - 1].position, vertices[i].position);
  return marked;
}

struct Labeling {
  Window window;
  std::vector<std::uint8_t> cut;
  std::vector<std::int32_t> labels;
  std::vector<int> sizes;
  int largestLabel = 0;
  int cutPixelCount = 0;
};

// Edge-connected pieces of set pixels off the cut, numbered in row-major discovery order.
void fill(Labeling& l, const std::vector<std::uint8_t>& bits) {
  const Window& w = l.window;
  std::vector<int> queue;
  int largest = 0;
  for (int y = 0; y < w.height(); ++y) {
    for (int x = 0; x < w.width(); ++x) {
      const int i = w.index(x, y);
      if (!bits[i]) continue;
      if (l.cut[i]) {
        ++l.cutPixelCount;
        continue;
      }
      if (l.labels[i] != 0) continue;
      const int label = static_cast<int>(l.sizes.size()) + 1;
      l.labels[i] = label;
      queue.assign(1, i);
      for (std::size_t head = 0; head < queue.size(); ++head) {
        const int at = queue[head];
        const int cx = at % w.width(), cy = at / w.width();
        for (const auto& d : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
          const int nx = cx + d.first, ny = cy + d.second;
          if (!w.containsLocal(nx, ny)) continue;
          const int n = w.index(nx, ny);
          if (!bits[n] || l.cut[n] || l.labels[n] != 0) continue;
          l.labels[n] = label;
          queue.push_back(n);
        }
      }
      const int size = static_cast<int>(queue.size());
      l.sizes.push_back(size);
      if (size > largest) {
        largest = size;
        l.largestLabel = label;
      }
    }
  }
}

bool lineSeparatesComponents(const Labeling& l, const Polyline2d& polyline) {
  const auto& vertices = polyline.vertices();
  if (vertices.size() != 2 || l.sizes.size() < 2) return false;
  const Offset p = vertices[0].position, d = vertices[1].position - vertices[0].position;
  if (length(d) == 0) return false;
  std::vector<int> sideOf(l.sizes.size() + 1, 0);
  const Window& w = l.window;
  for (int y = 0; y < w.height(); ++y) {
    for (int x = 0; x < w.width(); ++x) {
      const int label = l.labels[w.index(x, y)];
      if (label == 0 || l.sizes[label - 1] < kGapMinComponentPixels) continue;
      const double s = (y + w.top - p.y) * d.x - (x + w.left - p.x) * d.y;
      if (s == 0) return false;
      const int side = s > 0 ? 1 : -1;
      if (sideOf[label] == 0) {
        sideOf[label] = side;
      } else if (sideOf[label] != side) {
        return false;
      }
    }
  }
  const bool positive = std::find(sideOf.begin(), sideOf.end(), 1) != sideOf.end();
  const bool negative = std::find(sideOf.begin(), sideOf.end(), -1) != sideOf.end();
  return positive && negative;
}

std::optional<Labeling> labelComponents(const Mask& mask, const Polyline2d* polyline, bool extendOpenBranches,
                                        bool allowGapSplit) {
  const auto window = windowOf(mask);
  if (!window) return std::nullopt;
  Labeling l{*window, {}, std::vector<std::int32_t>(static_cast<std::size_t>(window->area()), 0), {}, 0, 0};
  CutRaster cut(*window);
  if (polyline && rasterizePolylineCut(cut, *window, extendOpenBranches, mask, *polyline) == 0) return std::nullopt;
  l.cut = cut.cells();
  fill(l, windowBits(mask, *window));
  if (polyline && l.cutPixelCount == 0 && (!allowGapSplit || !lineSeparatesComponents(l, *polyline))) {
    return std::nullopt;
  }
  return l;
}

int componentCountWithoutCut(const Mask& mask) {
  const auto window = windowOf(mask);
  if (!window) return 0;
  Labeling l{*window, std::vector<std::uint8_t>(static_cast<std::size_t>(window->area()), 0),
             std::vector<std::int32_t>(static_cast<std::size_t>(window->area()), 0), {}, 0, 0};
  fill(l, windowBits(mask, *window));
  return static_cast<int>(std::count_if(l.sizes.begin(), l.sizes.end(), [](int s) { return s > kNoiseLimit; }));
}

// The kept label nearest to (x, y) within the reassignment square; 0 when none is that near.
int nearestLabel(const Labeling& l, const std::vector<char>& kept, int x, int y) {
  const Window& w = l.window;
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int dy = -kReassignRadius; dy <= kReassignRadius; ++dy) {
    for (int dx = -kReassignRadius; dx <= kReassignRadius; ++dx) {
      if (!w.containsLocal(x + dx, y + dy)) continue;
      const int label = l.labels[w.index(x + dx, y + dy)];
      if (label == 0 || !kept[label]) continue;
      const int distance = dx * dx + dy * dy;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = label;
      }
    }
  }
  return best;
}

std::optional<std::vector<Mask>> buildSplitMasks(const Labeling& l, const Mask& mask, int minPixels) {
  if (l.sizes.size() < 2) return std::nullopt;
  std::vector<int> keptLabels;
  for (std::size_t k = 0; k < l.sizes.size(); ++k) {
    if (l.sizes[k] >= minPixels) keptLabels.push_back(static_cast<int>(k) + 1);
  }
  if (keptLabels.size() < 2) return std::nullopt;
  if (static_cast<int>(keptLabels.size()) > PolylineContourMaskClipper::kSplitLimit) {
    throw MaskSplitLimitExceeded(static_cast<int>(keptLabels.size()));
  }
  std::vector<char> kept(l.sizes.size() + 1, 0);
  std::vector<int> slotOf(l.sizes.size() + 1, -1);
  int fallback = keptLabels.front();
  for (std::size_t i = 0; i < keptLabels.size(); ++i) {
    kept[keptLabels[i]] = 1;
    slotOf[keptLabels[i]] = static_cast<int>(i);
    if (l.sizes[keptLabels[i] - 1] > l.sizes[fallback - 1]) fallback = keptLabels[i];
  }
  std::vector<Mask> masks;
  masks.reserve(keptLabels.size());
  for (std::size_t i = 0; i < keptLabels.size(); ++i) masks.push_back(Mask::empty(mask.imageWidth(), mask.imageHeight()));
  const Window& w = l.window;
  for (int y = 0; y < w.height(); ++y) {
    for (int x = 0; x < w.width(); ++x) {
      const int i = w.index(x, y);
      const int label = l.labels[i];
      const int gx = x + w.left, gy = y + w.top;
      const bool onCut = l.cut[i] && gx < mask.imageWidth() && gy < mask.imageHeight() && mask.isSet(gx, gy);
      if (label == 0 && !onCut) continue;
      int target = label != 0 && kept[label] ? label : nearestLabel(l, kept, x, y);
      if (target == 0) target = fallback;
      masks[slotOf[target]].setPixel(gx, gy, true);
    }
  }
  std::vector<int> order(keptLabels.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return l.sizes[keptLabels[a] - 1] > l.sizes[keptLabels[b] - 1];
  });
  std::vector<Mask> sorted;
  sorted.reserve(order.size());
  for (int i : order) sorted.push_back(std::move(masks[i]));
  return sorted;
}

// A cut pixel joins the kept piece when a kept pixel is within the square and no pixel of
// another piece is strictly nearer.
bool shouldRestoreCutPixelToKeptComponent(const Labeling& l, int x, int y) {
  const Window& w = l.window;
  int keptDistance = std::numeric_limits<int>::max();
  int otherDistance = std::numeric_limits<int>::max();
  for (int dy = -kReassignRadius; dy <= kReassignRadius; ++dy) {
    for (int dx = -kReassignRadius; dx <= kReassignRadius; ++dx) {
      if (!w.containsLocal(x + dx, y + dy)) continue;
      const int label = l.labels[w.index(x + dx, y + dy)];
      if (label == 0) continue;
      int& best = label == l.largestLabel ? keptDistance : otherDistance;
      best = std::min(best, dx * dx + dy * dy);
    }
  }
  return keptDistance != std::numeric_limits<int>::max() && !(otherDistance < keptDistance);
}

}  // namespace

std::optional<std::vector<Mask>> PolylineContourMaskClipper::splitIntoComponents(const Mask& mask,
                                                                                 const Polyline2d& polyline) {
  const auto& vertices = polyline.vertices();
  if (vertices.size() < 2) return std::nullopt;
  const int fx = roundPixel(vertices[0].position.x), fy = roundPixel(vertices[0].position.y);
  const bool samePixel = std::all_of(vertices.begin(), vertices.end(), [&](const auto& v) {
    return roundPixel(v.position.x) == fx && roundPixel(v.position.y) == fy;
  });
  const auto& sides = polyline.sidesList();
  const bool anyCurve = std::any_of(sides.begin(), sides.end(), [](const auto& s) { return s.curve.has_value(); });
  if (samePixel && !anyCurve) return std::nullopt;

  if (const auto first = labelComponents(mask, &polyline, false, true)) {
    const int pieces = static_cast<int>(std::count_if(first->sizes.begin(), first->sizes.end(),
                                                      [](int s) { return s >= kGapMinComponentPixels; }));
    if (pieces > 1 && (first->cutPixelCount == 0 || componentCountWithoutCut(mask) < pieces)) {
      return buildSplitMasks(*first, mask, kMinScissorsPiece);
    }
  }
  if (const auto second = labelComponents(mask, &polyline, true, true)) {
    return buildSplitMasks(*second, mask, kMinScissorsPiece);
  }
  return std::nullopt;
}

std::optional<Mask> PolylineContourMaskClipper::clipKeepingLargestComponent(const Mask& mask,
                                                                           const Polyline2d& polyline) {
  const auto l = labelComponents(mask, &polyline, true, false);
  if (!l || l->sizes.size() < 2 || l->largestLabel == 0) return std::nullopt;
  Mask result = Mask::empty(mask.imageWidth(), mask.imageHeight());
  const Window& w = l->window;
  for (int y = 0; y < w.height(); ++y) {
    for (int x = 0; x < w.width(); ++x) {
      const int i = w.index(x, y);
      const int gx = x + w.left, gy = y + w.top;
      bool keep = l->labels[i] == l->largestLabel;
      if (!keep && l->cut[i] && mask.isSet(gx, gy)) keep = shouldRestoreCutPixelToKeptComponent(*l, x, y);
      if (keep) result.setPixel(gx, gy, true);
    }
  }
  return result;
}

std::optional<std::vector<Mask>> PolylineContourMaskClipper::separateIslands(const Mask& mask) {
  const auto l = labelComponents(mask, nullptr, true, false);
  if (!l) return std::nullopt;
  return buildSplitMasks(*l, mask, 1);
}

}  // namespace annotation_editor

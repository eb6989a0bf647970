#include "annotation_editor/src/tools/v2_image_segmentation/utils/ground_consistency_checker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace annotation_editor {
namespace {

using ostrel_common::Rect;
using Kind = ConsistencyFindingKind;

constexpr int kBands = 8;
constexpr int kPresenceMaxDistance = 10;
constexpr int kCellChecksMaxDistance = 5;
constexpr int kPresenceMinPixels = 40;
constexpr double kPresentShare = 0.7;
constexpr double kAbsentShare = 0.2;
constexpr double kPresenceHalfHeight = 60;
constexpr int kThicknessCellHeight = 40;
constexpr int kMinStripComponent = 60;
constexpr double kMaxStripThickness = 30;
constexpr int kThicknessCellKeep = 24;
constexpr int kThicknessCellNeed = 40;
constexpr double kThinnerRatio = 0.4;
constexpr double kMinThicknessDifference = 8;
constexpr int kHistogramBins = 1024;
constexpr int kFlipCellHeight = 60;
constexpr int kFlipMinLabelled = 1500;
constexpr std::int32_t kFar = 268435456;

struct Frame {
  int width = 0, height = 0, bandWidth = 0;
  std::vector<std::uint8_t> road, sidewalk, nonTraversable;
  std::vector<std::uint8_t> dilatedRoad;  // road grown by one pixel in the eight directions

  int index(int x, int y) const { return x + y * width; }
  int lowerHalfStart() const { return (height + 1) / 2; }
  int examinedWidth() const { return kBands * bandWidth; }
};

std::vector<std::uint8_t> bitsOf(const std::shared_ptr<const ostrel_common::SegmentationMask2D>& mask, std::int64_t n) {
  if (!mask) return std::vector<std::uint8_t>(static_cast<std::size_t>(n), 0);
  return expandRleToBitmap(mask->toRle(), n);
}

Frame frameOf(const GroundMasks& masks) {
  Frame f;
  f.width = masks.road->imageWidth();
  f.height = masks.road->imageHeight();
  f.bandWidth = f.width / kBands;
  const std::int64_t n = static_cast<std::int64_t>(f.width) * f.height;
  f.road = bitsOf(masks.road, n);
  f.sidewalk = bitsOf(masks.drivableSidewalk, n);
  f.nonTraversable = bitsOf(masks.nonTraversable, n);
  f.dilatedRoad.assign(static_cast<std::size_t>(n), 0);
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      if (!f.road[f.index(x, y)]) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < f.width && ny < f.height) f.dilatedRoad[f.index(nx, ny)] = 1;
        }
      }
    }
  }
  return f;
}

Rect cellRect(const Frame& f, int band, int row, int cellHeight) {
  return Rect::fromLTRB(band * f.bandWidth, row * cellHeight, (band + 1) * f.bandWidth,
                        std::min(f.height, (row + 1) * cellHeight));
}

// ---- presence of the curb strip along the road's edge ----

struct EdgeStats {
  int count = 0, nonTraversable = 0;
  double rowSum = 0;
  int rowCount = 0;
};

std::vector<EdgeStats> edgeStatistics(const Frame& f) {
  std::vector<EdgeStats> bands(kBands);
  for (int band = 0; band < kBands; ++band) {
    auto& s = bands[band];
    for (int y = f.lowerHalfStart(); y < f.height; ++y) {
      bool rowCounted = false;
      for (int x = band * f.bandWidth; x < (band + 1) * f.bandWidth; ++x) {
        const int i = f.index(x, y);
        if (f.road[i] || !f.dilatedRoad[i] || !(f.sidewalk[i] || f.nonTraversable[i])) continue;
        ++s.count;
        if (f.nonTraversable[i]) ++s.nonTraversable;
        if (!rowCounted) {
          rowCounted = true;
          s.rowSum += y;
          ++s.rowCount;
        }
      }
    }
  }
  return bands;
}

std::vector<ConsistencyFinding> curbPresence(const Frame& a, const Frame& b) {
  const auto sa = edgeStatistics(a), sb = edgeStatistics(b);
  std::vector<ConsistencyFinding> out;
  for (int i = 0; i < kBands; ++i) {
    if (sa[i].count < kPresenceMinPixels || sb[i].count < kPresenceMinPixels) continue;
    const double shareA = static_cast<double>(sa[i].nonTraversable) / sa[i].count;
    const double shareB = static_cast<double>(sb[i].nonTraversable) / sb[i].count;
    if (std::max(shareA, shareB) < kPresentShare || std::min(shareA, shareB) > kAbsentShare) continue;
    const double m = sa[i].rowSum / sa[i].rowCount;
    out.push_back({Kind::curbStripPresence,
                   Rect::fromLTRB(i * a.bandWidth, std::max(m - kPresenceHalfHeight, 0.0), (i + 1) * a.bandWidth,
                                  std::min(m + kPresenceHalfHeight, static_cast<double>(a.height))),
                   i, shareA, shareB, 0, 1});
  }
  return out;
}

// ---- thickness of the strip bordering the road ----

struct Histogram {
  std::vector<int> bins = std::vector<int>(kHistogramBins, 0);
  int count = 0;
  void add(std::int32_t distance) {
    ++bins[std::min<std::int32_t>(distance, kHistogramBins - 1)];
    ++count;
  }
  // Twice the 90 % rank distance over three: a thickness in pixels.
  double thickness() const {
    const int rank = static_cast<int>(std::ceil(0.9 * count));
    int cumulative = 0;
    for (int d = 0; d < kHistogramBins; ++d) {
      cumulative += bins[d];
      if (cumulative >= rank) return 2.0 * d / 3.0;
    }
    return 2.0 * (kHistogramBins - 1) / 3.0;
  }
};

struct ThicknessCells {
  int rows = 0;
  std::vector<int> counts;         // band-major: band * rows + row
  std::vector<double> thickness;
};

// Distance of each kept pixel to the nearest pixel that is not kept, in thirds of a pixel.
std::vector<std::int32_t> chamferDistance(const Frame& f, const std::vector<std::uint8_t>& kept) {
  std::vector<std::int32_t> d(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) d[i] = kept[i] ? kFar : 0;
  const auto relax = [&](int x, int y, int nx, int ny, std::int32_t step) {
    if (nx < 0 || ny < 0 || nx >= f.width || ny >= f.height) return;
    auto& v = d[f.index(x, y)];
    v = std::min(v, d[f.index(nx, ny)] + step);
  };
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      if (!kept[f.index(x, y)]) continue;
      relax(x, y, x - 1, y, 3);
      relax(x, y, x, y - 1, 3);
      relax(x, y, x - 1, y - 1, 4);
      relax(x, y, x + 1, y - 1, 4);
    }
  }
  for (int y = f.height - 1; y >= 0; --y) {
    for (int x = f.width - 1; x >= 0; --x) {
      if (!kept[f.index(x, y)]) continue;
      relax(x, y, x + 1, y, 3);
      relax(x, y, x, y + 1, 3);
      relax(x, y, x + 1, y + 1, 4);
      relax(x, y, x - 1, y + 1, 4);
    }
  }
  return d;
}

ThicknessCells thicknessCells(const Frame& f) {
  ThicknessCells cells;
  cells.rows = (f.height + kThicknessCellHeight - 1) / kThicknessCellHeight;
  cells.counts.assign(static_cast<std::size_t>(kBands * cells.rows), 0);
  cells.thickness.assign(cells.counts.size(), 0);

  // 8-connected pieces of the non-traversable mask that touch the road and are large enough.
  std::vector<std::int32_t> component(f.nonTraversable.size(), 0);
  std::vector<std::vector<int>> pieces;
  std::vector<int> queue;
  for (int start = 0; start < static_cast<int>(f.nonTraversable.size()); ++start) {
    if (!f.nonTraversable[start] || component[start] != 0) continue;
    const int label = static_cast<int>(pieces.size()) + 1;
    component[start] = label;
    queue.assign(1, start);
    bool touchesRoad = false;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int at = queue[head];
      touchesRoad = touchesRoad || f.dilatedRoad[at];
      const int x = at % f.width, y = at / f.width;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= f.width || ny >= f.height) continue;
          const int n = f.index(nx, ny);
          if (!f.nonTraversable[n] || component[n] != 0) continue;
          component[n] = label;
          queue.push_back(n);
        }
      }
    }
    pieces.push_back(touchesRoad && static_cast<int>(queue.size()) >= kMinStripComponent ? queue : std::vector<int>{});
  }
  std::vector<std::uint8_t> kept(f.nonTraversable.size(), 0);
  bool any = false;
  for (const auto& piece : pieces) {
    for (int i : piece) kept[i] = 1;
    any = any || !piece.empty();
  }
  if (!any) return cells;
  const auto distance = chamferDistance(f, kept);

  std::vector<Histogram> histograms(cells.counts.size());
  for (const auto& piece : pieces) {
    if (piece.empty()) continue;
    Histogram own;
    for (int i : piece) own.add(distance[i]);
    if (own.thickness() > kMaxStripThickness) continue;
    for (int i : piece) {
      const int x = i % f.width, y = i / f.width;
      if (y < f.lowerHalfStart() || x >= f.examinedWidth()) continue;
      const int cell = (x / f.bandWidth) * cells.rows + y / kThicknessCellHeight;
      ++cells.counts[cell];
      histograms[cell].add(distance[i]);
    }
  }
  for (std::size_t c = 0; c < cells.counts.size(); ++c) {
    if (cells.counts[c] <= kThicknessCellKeep) {
      cells.counts[c] = 0;
    } else {
      cells.thickness[c] = histograms[c].thickness();
    }
  }
  return cells;
}

std::vector<ConsistencyFinding> curbThickness(const Frame& a, const Frame& b) {
  const auto ca = thicknessCells(a), cb = thicknessCells(b);
  std::vector<ConsistencyFinding> out;
  for (int band = 0; band < kBands; ++band) {
    for (int row = 0; row < ca.rows; ++row) {
      const int c = band * ca.rows + row;
      if (ca.counts[c] < kThicknessCellNeed || cb.counts[c] < kThicknessCellNeed) continue;
      const double ta = ca.thickness[c], tb = cb.thickness[c];
      if (std::min(ta, tb) > kThinnerRatio * std::max(ta, tb) || std::abs(ta - tb) < kMinThicknessDifference) continue;
      out.push_back({Kind::curbStripThickness, cellRect(a, band, row, kThicknessCellHeight), band, ta, tb, 0, 1});
    }
  }
  return out;
}

// ---- road against sidewalk ----

std::vector<ConsistencyFinding> groundFlip(const Frame& a, const Frame& b) {
  const int rows = (a.height + kFlipCellHeight - 1) / kFlipCellHeight;
  const auto shares = [rows](const Frame& f) {
    std::vector<std::pair<int, int>> cells(static_cast<std::size_t>(kBands * rows), {0, 0});  // labelled, road
    for (int y = f.lowerHalfStart(); y < f.height; ++y) {
      for (int x = 0; x < f.examinedWidth(); ++x) {
        const int i = f.index(x, y);
        if (!(f.road[i] || f.sidewalk[i] || f.nonTraversable[i])) continue;
        auto& cell = cells[(x / f.bandWidth) * rows + y / kFlipCellHeight];
        ++cell.first;
        if (f.road[i]) ++cell.second;
      }
    }
    return cells;
  };
  const auto sa = shares(a), sb = shares(b);
  std::vector<ConsistencyFinding> out;
  for (int band = 0; band < kBands; ++band) {
    for (int row = 0; row < rows; ++row) {
      const int c = band * rows + row;
      if (sa[c].first < kFlipMinLabelled || sb[c].first < kFlipMinLabelled) continue;
      const double ra = static_cast<double>(sa[c].second) / sa[c].first;
      const double rb = static_cast<double>(sb[c].second) / sb[c].first;
      if ((ra >= 0.7 && rb <= 0.3) || (ra <= 0.3 && rb >= 0.7)) {
        out.push_back({Kind::groundClassFlip, cellRect(a, band, row, kFlipCellHeight), band, ra, rb, 0, 1});
      }
    }
  }
  return out;
}

// ---- merging ----

Rect unite(const Rect& a, const Rect& b) {
  return Rect::fromLTRB(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                        std::max(a.bottom, b.bottom));
}

bool touch(const ConsistencyFinding& a, const ConsistencyFinding& b, double g, double v) {
  if (a.kind != b.kind || (a.valueHere > a.valueThere) != (b.valueHere > b.valueThere)) return false;
  const Rect& t = a.rect;
  const Rect& o = b.rect;
  if (a.kind == Kind::curbStripPresence) {
    return (std::abs(o.left - t.right) <= g || std::abs(t.left - o.right) <= g) && t.top < o.bottom && o.top < t.bottom;
  }
  return o.left <= t.right + g && t.left <= o.right + g && o.top <= t.bottom + v && t.top <= o.bottom + v;
}

std::vector<ConsistencyFinding> groupContiguous(std::vector<ConsistencyFinding> findings, double g, double v) {
  if (findings.size() < 2) return findings;
  std::vector<int> parent(findings.size());
  std::iota(parent.begin(), parent.end(), 0);
  const auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (std::size_t i = 0; i < findings.size(); ++i) {
    for (std::size_t j = i + 1; j < findings.size(); ++j) {
      if (touch(findings[i], findings[j], g, v)) parent[root(static_cast<int>(j))] = root(static_cast<int>(i));
    }
  }
  std::vector<ConsistencyFinding> out;
  std::vector<char> emitted(findings.size(), 0);
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const int r = root(static_cast<int>(i));
    if (emitted[r]) continue;
    emitted[r] = 1;
    std::vector<const ConsistencyFinding*> members;
    for (std::size_t j = i; j < findings.size(); ++j) {
      if (root(static_cast<int>(j)) == r) members.push_back(&findings[j]);
    }
    if (members.size() == 1) {
      out.push_back(*members.front());
      continue;
    }
    ConsistencyFinding merged = *members.front();
    double here = 0, there = 0;
    for (const auto* m : members) {
      merged.rect = unite(merged.rect, m->rect);
      merged.column = std::min(merged.column, m->column);
      here += m->valueHere;
      there += m->valueThere;
    }
    merged.valueHere = here / members.size();
    merged.valueThere = there / members.size();
    merged.absorbedStripCount = 0;
    merged.cellCount = static_cast<int>(members.size());
    out.push_back(merged);
  }
  return out;
}

bool intersectsOrTouches(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

std::vector<ConsistencyFinding> absorbCurbIntoFlips(std::vector<ConsistencyFinding> findings) {
  const bool anyFlip = std::any_of(findings.begin(), findings.end(),
                                   [](const auto& f) { return f.kind == Kind::groundClassFlip; });
  if (!anyFlip) return findings;
  std::vector<char> absorbed(findings.size(), 0);
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (findings[i].kind != Kind::curbStripPresence) continue;
    for (auto& flip : findings) {
      if (flip.kind != Kind::groundClassFlip || !intersectsOrTouches(flip.rect, findings[i].rect)) continue;
      flip.rect = unite(flip.rect, findings[i].rect);
      flip.column = std::min(flip.column, findings[i].column);
      ++flip.absorbedStripCount;
      absorbed[i] = 1;
      break;
    }
  }
  std::vector<ConsistencyFinding> out;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (!absorbed[i]) out.push_back(findings[i]);
  }
  return out;
}

bool sameSize(const std::shared_ptr<const ostrel_common::SegmentationMask2D>& mask, int w, int h, bool optional) {
  if (!mask) return optional;
  return mask->imageWidth() == w && mask->imageHeight() == h;
}

}  // namespace

std::vector<std::uint8_t> expandRleToBitmap(const std::vector<std::int64_t>& runs, std::int64_t pixelCount) {
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(std::max<std::int64_t>(pixelCount, 0)), 0);
  std::int64_t at = 0;
  bool set = false;
  for (std::int64_t run : runs) {
    if (at >= pixelCount) break;
    const std::int64_t end = std::min(pixelCount, at + std::max<std::int64_t>(run, 0));
    if (set) std::fill(bits.begin() + at, bits.begin() + end, 1);
    at = end;
    set = !set;
  }
  return bits;
}

ConsistencyZoneVertical ConsistencyFinding::verticalZone(int imageHeight) const {
  const double centre = (rect.top + rect.bottom) / 2;
  if (centre < imageHeight / 2.0) return ConsistencyZoneVertical::far;
  if (centre >= 2.0 * imageHeight / 3.0) return ConsistencyZoneVertical::near;
  return ConsistencyZoneVertical::middle;
}

ConsistencyZoneHorizontal ConsistencyFinding::horizontalZone() const {
  using Z = ConsistencyZoneHorizontal;
  static constexpr Z kZones[] = {Z::farLeft, Z::left, Z::centreLeft, Z::centreLeft,
                                 Z::centreRight, Z::centreRight, Z::right, Z::farRight};
  return kZones[std::clamp(column, 0, 7)];
}

bool GroundConsistencyChecker::supportsDimensions(int width, int height, QSize displayedImageSize) {
  return width > 0 && height > 0 && static_cast<std::int64_t>(width) * height <= kLargestImagePixels &&
         displayedImageSize == QSize(width, height);
}

std::vector<ConsistencyFinding> GroundConsistencyChecker::run(const GroundMasks& here, int frameDistance,
                                                              const GroundMasks& there, QSize displayedImageSize) {
  if (!here.road) return {};
  const int w = here.road->imageWidth(), h = here.road->imageHeight();
  const bool sizesMatch = sameSize(here.drivableSidewalk, w, h, false) && sameSize(here.nonTraversable, w, h, true) &&
                          sameSize(there.road, w, h, false) && sameSize(there.drivableSidewalk, w, h, false) &&
                          sameSize(there.nonTraversable, w, h, true);
  if (!sizesMatch || !supportsDimensions(w, h, displayedImageSize) || w < kBands) return {};
  const bool presence = frameDistance <= kPresenceMaxDistance;
  const bool cells = frameDistance <= kCellChecksMaxDistance;
  if (!presence && !cells) return {};
  const Frame a = frameOf(here), b = frameOf(there);
  const double g = a.bandWidth;
  std::vector<ConsistencyFinding> findings;
  const auto append = [&findings](std::vector<ConsistencyFinding> more) {
    findings.insert(findings.end(), more.begin(), more.end());
  };
  if (presence) append(groupContiguous(curbPresence(a, b), g, 0));
  if (cells) {
    append(groupContiguous(curbThickness(a, b), g, kThicknessCellHeight));
    append(groupContiguous(groundFlip(a, b), g, kFlipCellHeight));
  }
  findings = absorbCurbIntoFlips(std::move(findings));
  std::stable_sort(findings.begin(), findings.end(), [](const auto& x, const auto& y) {
    if (x.kind != y.kind) return static_cast<int>(x.kind) < static_cast<int>(y.kind);
    if (x.column != y.column) return x.column < y.column;
    if (x.rect.top != y.rect.top) return x.rect.top < y.rect.top;
    return x.rect.left < y.rect.left;
  });
  return findings;
}

}  // namespace annotation_editor

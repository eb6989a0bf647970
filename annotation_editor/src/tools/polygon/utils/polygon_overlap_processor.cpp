#include "annotation_editor/src/tools/polygon/utils/polygon_overlap_processor.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

using ostrel_common::Offset;
using ostrel_common::Polyline2d;
using ostrel_common::Polyline2dType;

namespace {

// The clipper works on integers: positions are kept to 1e-4 of a pixel, the finest rounding
// the editors use, which also lets touching and collinear sides meet exactly.
constexpr double kScale = 1e4;
// Well inside the clipper's full range, so the products it forms cannot overflow.
constexpr double kLimit = 1e12;

bool isClosedRing(const Polyline2d& polyline) {
  return polyline.type() == Polyline2dType::singleLineClosed && polyline.getVerticesIfSingleLineWithNoBranches();
}

// The straight ring through the vertices; nothing for a position the clipper cannot take.
std::optional<ClipperLib::Paths> toClipper(const Polyline2d& polyline) {
  const auto points = polyline.getVerticesIfSingleLineWithNoBranches();
  ClipperLib::Path ring;
  for (const Offset& p : *points) {
    const double x = p.x * kScale;
    const double y = p.y * kScale;
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > kLimit || std::abs(y) > kLimit) return std::nullopt;
    ring.emplace_back(static_cast<ClipperLib::cInt>(std::llround(x)), static_cast<ClipperLib::cInt>(std::llround(y)));
  }
  return ClipperLib::Paths{ring};
}

ClipperLib::Paths difference(const ClipperLib::Paths& subject, const ClipperLib::Paths& clip) {
  ClipperLib::Clipper clipper;
  clipper.AddPaths(subject, ClipperLib::ptSubject, true);
  clipper.AddPaths(clip, ClipperLib::ptClip, true);
  ClipperLib::Paths result;
  clipper.Execute(ClipperLib::ctDifference, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return result;
}

}  // namespace

std::vector<Polyline2d::Ptr> PolygonOverlapProcessor::resolveOverlaps(const std::vector<Polyline2d::Ptr>& others,
                                                                      const Polyline2d::Ptr& polygon) {
  if (!isClosedRing(*polygon)) return {polygon};
  for (const auto& other : others) {
    if (!isClosedRing(*other)) return {polygon};
  }
  if (polygon->hasEdgeClassifications()) {
    ostrel_telemetry::debugPrintException(std::runtime_error("Classifications will be lost when processing overlaps"));
    return {polygon};
  }

  const auto converted = toClipper(*polygon);
  if (!converted) return {polygon};
  ClipperLib::Paths result = *converted;
  for (const auto& other : others) {
    const auto clip = toClipper(*other);
    if (!clip) continue;
    result = difference(result, *clip);
  }
  // Nothing cut away: keep the polygon with its uids, curves and other properties.
  if (difference(*converted, result).empty()) return {polygon};

  std::vector<Polyline2d::Ptr> pieces;
  for (const auto& region : result) {
    std::vector<Offset> points;
    points.reserve(region.size());
    for (const auto& p : region) points.push_back({p.X / kScale, p.Y / kScale});
    pieces.push_back(Polyline2d::fromVerticesPositionsList(true, points));
  }
  return pieces;
}

}  // namespace annotation_editor

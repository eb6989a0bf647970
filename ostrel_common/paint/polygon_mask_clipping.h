#pragma once
// Which parts of a segment lie inside a polygon mask (a ring of points, such as the crop
// polygon of a camera image), and whether a point does. Rings that are axis-aligned rectangles
// take a box clip; others a clip at the segment's crossings with the ring's edges and a
// winding-number test, with fixed tolerances. Clipped end points are rounded (x and y to 0.01,
// z to 0.1) so repeated clips give stable results.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrel_common {

// A point with an optional depth.
struct P {
  double x = 0;
  double y = 0;
  std::optional<double> z;

  // x and y interpolated; z only when both points have one.
  P lerp(const P& other, double t) const;
  // "(x, y)" or "(x, y, z)".
  std::string toString() const;
  bool operator==(const P&) const = default;
};

using PSegment = std::pair<P, P>;

// The parts of the segment inside the ring, in order along the segment.
std::vector<PSegment> clipSegmentWithPolygonMask(const PSegment& segment, const std::vector<P>& ring);
bool pointInPolygonMask(const P& point, const std::vector<P>& ring, bool includeBoundary);

}  // namespace ostrel_common

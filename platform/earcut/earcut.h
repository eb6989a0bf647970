#pragma once
// Polygon triangulation by ear clipping (the earcut algorithm): an outer ring with optional holes,
// each hole bridged into the outer ring before the ears are clipped. Tolerates degenerate and
// self-touching input; never throws.
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// `coordinates`: flat x0, y0, x1, y1, ... (dimension 2); the outer ring first, then each hole.
// `holeStarts`: the vertex position at which each hole begins, ascending.
// Returns vertex positions, three per triangle. Input with a coordinate that is not finite, or
// hole starts out of order or range, gives no triangle.
std::vector<std::uint32_t> earcut(std::span<const double> coordinates, std::span<const std::uint32_t> holeStarts = {});

}  // namespace platform

#pragma once
// The vertex the 2D polygon and polyline tool places next, and the figure data of a lasso-like
// polygon whose point list grows in place while the user draws.
#include <optional>
#include <vector>

#include "ostrel_common/models/pending_vertex/mutable_long_iterable.h"
#include "ostrel_common/models/support/figure_data.h"
#include "ostrel_common/models/support/geometry_2d.h"

namespace ostrel_common {

// A position relative to the visible board area, each axis from -1 to 1; (0, 0) is the centre.
struct BoardAlignment {
  double x = 0;
  double y = 0;
  static constexpr BoardAlignment center() { return {0, 0}; }
  bool operator==(const BoardAlignment&) const = default;
};

struct PendingVertexConfig {
  std::optional<int> firstConnectionVertexIndex;
  // With both indices given, the side between the two vertices is split.
  std::optional<int> secondConnectionVertexIndex;
  // Where the aiming point sits on the screen; a vertex placed without a pointer goes there.
  BoardAlignment aimAlignment = BoardAlignment::center();
  // The edge-following trace from the first connection vertex to the aiming point.
  std::optional<std::vector<Offset>> previewPath;

  struct CopyArgs {
    std::optional<BoardAlignment> aimAlignment{};
    bool clearPreviewPath = false;
    std::optional<std::vector<Offset>> previewPath{};
  };
  // A moved aiming point invalidates the traced preview, so it is dropped even when a new one
  // is passed in the same call.
  PendingVertexConfig copyWith(const CopyArgs& args) const;

  bool operator==(const PendingVertexConfig&) const = default;
};

class PolygonDataWithMutableList : public FigureData {
 public:
  using Vertices = MutableLongIterable<Offset>;

  explicit PolygonDataWithMutableList(Vertices vertices = Vertices(), std::optional<Offset> pendingVertex = std::nullopt)
      : vertices_(std::move(vertices)), pendingVertex_(pendingVertex) {}

  const Vertices& vertices() const { return vertices_; }
  const std::optional<Offset>& pendingVertex() const { return pendingVertex_; }

  struct CopyArgs {
    std::optional<Offset> pendingVertex{};
    std::optional<Vertices> vertices{};
  };
  // Absent arguments keep the current values; the copy computes its rectangle afresh.
  PolygonDataWithMutableList copyWith(const CopyArgs& args) const;

  // Smallest rectangle around the points, computed on first read and kept.
  const Rect& rect() const;

  bool operator==(const PolygonDataWithMutableList& o) const {
    return vertices_ == o.vertices_ && pendingVertex_ == o.pendingVertex_;
  }

 private:
  Vertices vertices_;
  std::optional<Offset> pendingVertex_;
  mutable std::optional<Rect> rect_;
};

}  // namespace ostrel_common

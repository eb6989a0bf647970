#pragma once
// The handles the polygon tool offers on a polygon, and the chains and curves made of the edges
// a user selected.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/handle.h"
#include "annotation_editor/src/editor/models/editor_config.h"
#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "annotation_editor/src/tools/image_tools_models/image_handles.h"
#include "ostrel_common/models/polygon/polyline2d_types.h"

namespace annotation_editor {

// The vertex's handle with its action menu: move, delete, then delete branch and add more
// vertices when asked for.
Value<DefaultHandle> createVertexHandle(bool addMore, bool deleteBranch, const ostrel_common::Polyline2dVertex& vertex);

// Vertex handles, side splitters and (where edges can be classified or turned around) edge
// handles of the polygon: all edge handles, then all vertex handles, then all splitters. The
// side the pending vertex will be inserted into gets none.
std::vector<Value<Handle>> createCommonHandles(const PolygonFigure& figure, const PolygonEditorConfig& config);

// The common handles with the vertex being moved offered as a movable grip instead.
std::vector<Value<Handle>> createMovingVertexHandles(const PolygonFigure& figure,
                                                     const ostrel_common::Polyline2dVertex& vertex,
                                                     const PolygonEditorConfig& config);

// Whether the polygon has a direction to show and swap: an open line or a graph.
bool figureHasEdgesDirection(const PolygonFigure& figure);

// The handle of one edge, for tapping it (inEdgeSelectionMode clear) or for the selection mode.
Value<Polyline2dEdgeSelectionHandle> createEdgeSelectionHandle(const ostrel_common::Polyline2dEdge& edge,
                                                               bool inEdgeSelectionMode, bool selected);

// Selected edges laid end to end: edge i joins vertex i and vertex i + 1, in either stored
// direction.
struct SelectedEdgeChain {
  std::vector<ostrel_common::Polyline2dVertex> vertices;
  std::vector<ostrel_common::Polyline2dEdge> edges;
};

// The edges as one simple open path, or nothing when they are fewer than two, branch, form a
// loop or fall apart.
std::optional<SelectedEdgeChain> tryBuildSelectedEdgeChain(const std::vector<ostrel_common::Polyline2dEdge>& edges);

// A smooth curve through the chain's vertices (a uniform Catmull-Rom spline as cubic Beziers),
// each curve oriented like its stored edge.
std::vector<std::pair<ostrel_common::Polyline2dEdge, ostrel_common::Polyline2dEdgeCurve>> fitCurvesToSelectedEdgeChain(
    const SelectedEdgeChain& chain);

}  // namespace annotation_editor

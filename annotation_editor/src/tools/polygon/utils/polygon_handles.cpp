#include "annotation_editor/src/tools/polygon/utils/polygon_handles.h"

#include <QHash>
#include <algorithm>
#include <string>

#include "ostrel_common/models/support/uuid_util.h"

namespace annotation_editor {

using ostrel_common::Offset;
using ostrel_common::Polyline2d;
using ostrel_common::Polyline2dEdge;
using ostrel_common::Polyline2dEdgeCurve;
using ostrel_common::Polyline2dType;
using ostrel_common::Polyline2dVertex;
using ostrel_common::uuidToText;

Value<DefaultHandle> createVertexHandle(bool addMore, bool deleteBranch, const Polyline2dVertex& vertex) {
  std::vector<Value<HandleAction>> actions{makeValue<MoveHandleAction>(), makeValue<DeleteHandleAction>()};
  if (deleteBranch) actions.push_back(makeValue<DeleteBranchHandleAction>(vertex.position.toQPointF()));
  if (addMore) actions.push_back(makeValue<AddMoreVerticesToPolylineWithNoBranchesHandleAction>());
  return makeValue<DefaultHandle>("DefaultHandle for vertex " + uuidToText(vertex.uid), false,
                                  vertex.position.toQPointF(), std::move(actions));
}

Value<Polyline2dEdgeSelectionHandle> createEdgeSelectionHandle(const Polyline2dEdge& edge, bool inEdgeSelectionMode,
                                                               bool selected) {
  return makeValue<Polyline2dEdgeSelectionHandle>(
      uuidToText(edge.from.uid) + uuidToText(edge.to.uid), selected,
      Polyline2dEdgeSelectionHandleFields{edge.from.position.toQPointF(), edge.to.position.toQPointF(), edge.curve,
                                          inEdgeSelectionMode, edge});
}

bool figureHasEdgesDirection(const PolygonFigure& figure) {
  const auto& polygon = figure.data().polygon;
  return !polygon || polygon->type() != Polyline2dType::singleLineClosed;
}

std::vector<Value<Handle>> createCommonHandles(const PolygonFigure& figure, const PolygonEditorConfig& config) {
  const Polyline2d& polygon = *figure.data().polygon;
  const auto& vertices = polygon.vertices();
  const bool complex = polygon.type() == Polyline2dType::complex;
  const bool openLine = polygon.type() == Polyline2dType::singleLineOpen;
  const bool closedLine = polygon.type() == Polyline2dType::singleLineClosed;

  std::vector<Value<Handle>> vertexHandles;
  const int first = openLine ? polygon.getFirstVertexIndexOfSinglePolyline() : -1;
  const int last = openLine ? polygon.getLastVertexIndexOfSinglePolyline() : -1;
  QHash<QUuid, int> indexByUid;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const int index = static_cast<int>(i);
    indexByUid.insert(vertices[i].uid, index);
    const bool addMore = complex || (openLine && (index == first || index == last));
    const bool deleteBranch = !closedLine && polygon.getVertexTotalConnectionsCount(vertices[i]) > 1;
    vertexHandles.push_back(createVertexHandle(addMore, deleteBranch, vertices[i]));
  }

  // The side the pending vertex goes into is about to be replaced: no handles on it.
  std::optional<QUuid> pendingA;
  std::optional<QUuid> pendingB;
  if (const auto& pending = figure.data().pendingVertexConfig) {
    auto uidAt = [&vertices](std::optional<int> index) -> std::optional<QUuid> {
      if (!index || *index < 0 || static_cast<std::size_t>(*index) >= vertices.size()) return std::nullopt;
      return vertices[*index].uid;
    };
    pendingA = uidAt(pending->firstConnectionVertexIndex);
    pendingB = uidAt(pending->secondConnectionVertexIndex);
  }
  auto isPendingSide = [&](const Polyline2dEdge& side) {
    if (!pendingA || !pendingB) return false;
    return (side.from.uid == *pendingA && side.to.uid == *pendingB) ||
           (side.from.uid == *pendingB && side.to.uid == *pendingA);
  };

  const bool offerEdgeHandles = !config.edgeClassifications.empty() ||
                                (config.supportArrowDirectionChange && figureHasEdgesDirection(figure));
  std::vector<Value<Handle>> edgeHandles;
  std::vector<Value<Handle>> splitHandles;
  for (const auto& side : polygon.sidesList()) {
    if (isPendingSide(side)) continue;
    splitHandles.push_back(makeValue<SplitSideHandle>(SplitSideHandleFields{
        side.from.position.toQPointF(), indexByUid.value(side.from.uid, -1), side.to.position.toQPointF(),
        indexByUid.value(side.to.uid, -1), side.curve}));
    if (offerEdgeHandles) edgeHandles.push_back(createEdgeSelectionHandle(side, false, false));
  }

  std::vector<Value<Handle>> result = std::move(edgeHandles);
  result.insert(result.end(), vertexHandles.begin(), vertexHandles.end());
  result.insert(result.end(), splitHandles.begin(), splitHandles.end());
  return result;
}

std::vector<Value<Handle>> createMovingVertexHandles(const PolygonFigure& figure, const Polyline2dVertex& vertex,
                                                     const PolygonEditorConfig& config) {
  auto handles = createCommonHandles(figure, config);
  const QPointF position = vertex.position.toQPointF();
  for (auto& handle : handles) {
    const auto* vertexHandle = handle.as<DefaultHandle>();
    if (vertexHandle && vertexHandle->position() == position) {
      handle = MovableHandle::forPolylineVertex(vertex);
      break;
    }
  }
  return handles;
}

std::optional<SelectedEdgeChain> tryBuildSelectedEdgeChain(const std::vector<Polyline2dEdge>& edges) {
  if (edges.size() < 2) return std::nullopt;
  // Vertices in first-seen order with their neighbours, also in first-seen order.
  std::vector<Polyline2dVertex> order;
  QHash<QUuid, std::vector<Polyline2dVertex>> neighbours;
  auto addNeighbour = [&](const Polyline2dVertex& a, const Polyline2dVertex& b) {
    auto it = neighbours.find(a.uid);
    if (it == neighbours.end()) {
      order.push_back(a);
      it = neighbours.insert(a.uid, {});
    }
    for (const auto& n : *it) {
      if (n.uid == b.uid) return;
    }
    it->push_back(b);
  };
  std::map<std::string, Polyline2dEdge> edgeByKey;
  auto key = [](const QUuid& a, const QUuid& b) { return uuidToText(a) + "->" + uuidToText(b); };
  for (const auto& edge : edges) {
    if (edge.from.uid == edge.to.uid) return std::nullopt;
    addNeighbour(edge.from, edge.to);
    addNeighbour(edge.to, edge.from);
    edgeByKey.insert_or_assign(key(edge.from.uid, edge.to.uid), edge);
    edgeByKey.insert_or_assign(key(edge.to.uid, edge.from.uid), edge);
  }

  std::vector<Polyline2dVertex> endpoints;
  for (const auto& v : order) {
    const auto count = neighbours.value(v.uid).size();
    if (count >= 3) return std::nullopt;
    if (count == 1) endpoints.push_back(v);
  }
  if (endpoints.size() != 2 || edges.size() != order.size() - 1) return std::nullopt;

  SelectedEdgeChain chain;
  std::optional<QUuid> previous;
  Polyline2dVertex current = endpoints[0];
  while (true) {
    chain.vertices.push_back(current);
    std::vector<Polyline2dVertex> candidates;
    for (const auto& n : neighbours.value(current.uid)) {
      if (!previous || n.uid != *previous) candidates.push_back(n);
    }
    if (candidates.empty()) break;
    if (candidates.size() > 1) return std::nullopt;
    previous = current.uid;
    current = candidates[0];
    // A walk longer than the vertex count went round a loop.
    if (chain.vertices.size() > order.size()) return std::nullopt;
  }
  if (chain.vertices.size() != order.size() || chain.vertices.back().uid != endpoints[1].uid) return std::nullopt;

  for (std::size_t i = 0; i + 1 < chain.vertices.size(); ++i) {
    const auto it = edgeByKey.find(key(chain.vertices[i].uid, chain.vertices[i + 1].uid));
    if (it == edgeByKey.end()) return std::nullopt;
    chain.edges.push_back(it->second);
  }
  return chain;
}

std::vector<std::pair<Polyline2dEdge, Polyline2dEdgeCurve>> fitCurvesToSelectedEdgeChain(const SelectedEdgeChain& chain) {
  std::vector<Offset> points;
  for (const auto& v : chain.vertices) points.push_back(v.position);
  const int n = static_cast<int>(points.size()) - 1;
  auto at = [&points, n](int i) { return points[std::clamp(i, 0, n)]; };
  std::vector<std::pair<Polyline2dEdge, Polyline2dEdgeCurve>> curves;
  for (std::size_t e = 0; e < chain.edges.size(); ++e) {
    const int i = static_cast<int>(e);
    Polyline2dEdgeCurve curve{at(i) + (at(i + 1) - at(i - 1)) * (1.0 / 6.0),
                              at(i + 1) - (at(i + 2) - at(i)) * (1.0 / 6.0)};
    const auto& edge = chain.edges[e];
    if (edge.from.uid != chain.vertices[e].uid) curve = curve.swapped();
    curves.emplace_back(edge, curve);
  }
  return curves;
}

}  // namespace annotation_editor

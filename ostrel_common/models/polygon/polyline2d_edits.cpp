#include <QHash>
#include <algorithm>
#include <cmath>

#include "ostrel_common/models/polygon/polyline2d.h"
#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/polyline_bezier.h"

namespace ostrel_common {

namespace {

using Map = Polyline2dAdjacencyList;
using Edges = std::vector<Polyline2dAdjacentEdge>;

// Appends from→to unless from already has an edge to `to`.
void connect(Map& map, const std::optional<Polyline2dClassifications>& classifications, const Polyline2dVertex& from,
             const Polyline2dVertex& to, std::optional<Polyline2dEdgeCurve> curve = std::nullopt) {
  Edges& list = map.listFor(from);
  const bool exists = std::any_of(list.begin(), list.end(),
                                  [&](const Polyline2dAdjacentEdge& e) { return e.connectedVertex.uid == to.uid; });
  if (exists) return;
  list.push_back({to, classifications.value_or(Polyline2dClassifications{}), curve});
}

// Removes every edge a→b; a vertex without an entry has nothing to remove.
void removeConnection(Map& map, const Polyline2dVertex& a, const Polyline2dVertex& b) {
  if (Edges* list = map.find(a.uid)) {
    list->erase(std::remove_if(list->begin(), list->end(),
                               [&](const Polyline2dAdjacentEdge& e) { return e.connectedVertex.uid == b.uid; }),
                list->end());
  }
}

Polyline2dEdgeCurve moved(const std::optional<Polyline2dEdgeCurve>& c, Offset d1, Offset d2) {
  return {c->cp1 + d1, c->cp2 + d2};
}

}  // namespace

// ---- Topology edits ----

Polyline2d::Ptr Polyline2d::deleteVertex(Offset position) const {
  const int index = vertexIndexOf(position);
  if (index < 0) throw IndexError("No vertex at the given position");
  const Polyline2dVertex x = vertices_[index];
  std::vector<Polyline2dVertex> vertices = vertices_;
  vertices.erase(vertices.begin() + index);
  Map map = adjacency_;
  const Edges outgoing = map.remove(x.uid).value_or(Edges{});
  std::vector<std::pair<Polyline2dAdjacentEdge, Polyline2dVertex>> incoming;
  for (auto& entry : map) {
    auto it = std::find_if(entry.edges.begin(), entry.edges.end(),
                           [&](const Polyline2dAdjacentEdge& e) { return e.connectedVertex.uid == x.uid; });
    if (it == entry.edges.end()) continue;
    incoming.emplace_back(*it, entry.vertex);
    entry.edges.erase(it);
  }
  if (outgoing.size() + incoming.size() == 2) {
    const Polyline2dVertex a = incoming.empty() ? outgoing.front().connectedVertex : incoming.front().second;
    const Polyline2dClassifications& c1 =
        incoming.empty() ? outgoing.front().classifications : incoming.front().first.classifications;
    const Polyline2dVertex b = outgoing.empty() ? incoming.back().second : outgoing.back().connectedVertex;
    const Polyline2dClassifications& c2 =
        outgoing.empty() ? incoming.back().first.classifications : outgoing.back().classifications;
    // Joining a vertex to itself (both removed sides led to the same neighbour) would leave a
    // loop of zero length; the neighbour simply loses its side.
    if (a.uid != b.uid) connect(map, c1 == c2 ? c1 : Polyline2dClassifications{}, a, b);
  }
  return copyWith({.adjacencyList = std::move(map), .vertices = std::move(vertices)});
}

Polyline2d::Ptr Polyline2d::deleteBranch(const Polyline2dVertex& branchVertex, const Polyline2dVertex& keptVertex) const {
  std::vector<Polyline2dVertex> vertices = vertices_;
  Map map = adjacency_;
  // Depth first, each removal before the removals it leads to (an explicit stack keeps long
  // branches off the call stack).
  std::vector<Polyline2dVertex> stack{branchVertex};
  while (!stack.empty()) {
    const Polyline2dVertex r = stack.back();
    stack.pop_back();
    auto pos = std::find_if(vertices.begin(), vertices.end(), [&](const Polyline2dVertex& v) { return v.uid == r.uid; });
    if (pos != vertices.end()) vertices.erase(pos);
    std::vector<Polyline2dVertex> candidates;
    if (auto out = map.remove(r.uid)) {
      for (const auto& e : *out) candidates.push_back(e.connectedVertex);
    }
    for (auto& entry : map) {
      auto it = std::find_if(entry.edges.begin(), entry.edges.end(),
                             [&](const Polyline2dAdjacentEdge& e) { return e.connectedVertex.uid == r.uid; });
      if (it == entry.edges.end()) continue;
      entry.edges.erase(it);
      candidates.push_back(entry.vertex);
    }
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
      if (it->uid != keptVertex.uid) stack.push_back(*it);
    }
  }
  return copyWith({.adjacencyList = std::move(map), .vertices = std::move(vertices)});
}

Polyline2d::Ptr Polyline2d::mergeDuplicatingPoints() const {
  auto close = [](double a, double b) { return a == b || std::fabs(a - b) < 1e-4; };
  std::vector<Polyline2dVertex> vertices = vertices_;
  Map map = adjacency_;
  int merges = 0;
  for (std::size_t j = 0; j < vertices.size(); ++j) {
    const Polyline2dVertex q = vertices[j];
    for (std::size_t k = vertices.size() - 1; k > j; --k) {
      if (k >= vertices.size()) continue;
      const Polyline2dVertex d = vertices[k];
      if (!close(q.position.x, d.position.x) || !close(q.position.y, d.position.y)) continue;
      Edges qList;
      if (const Edges* existing = map.find(q.uid)) {
        for (const auto& e : *existing) {
          if (e.connectedVertex.uid != d.uid) qList.push_back(e);
        }
      }
      const Edges dEdges = map.remove(d.uid).value_or(Edges{});
      for (const auto& e : dEdges) {
        if (e.connectedVertex.uid == q.uid) continue;
        const bool reached = std::any_of(qList.begin(), qList.end(), [&](const Polyline2dAdjacentEdge& o) {
          return o.connectedVertex.uid == e.connectedVertex.uid;
        });
        if (!reached) qList.push_back(e);
      }
      map.set(q, std::move(qList));
      for (auto& entry : map) {
        if (entry.vertex.uid == q.uid) continue;
        for (auto& e : entry.edges) {
          if (e.connectedVertex.uid == d.uid) e.connectedVertex = q;
        }
      }
      vertices.erase(std::remove_if(vertices.begin(), vertices.end(),
                                    [&](const Polyline2dVertex& v) { return v.uid == d.uid; }),
                     vertices.end());
      ++merges;
    }
  }
  if (merges == 0) return self();
  return copyWith({.adjacencyList = std::move(map), .vertices = std::move(vertices)});
}

Polyline2d::Ptr Polyline2d::connectNewVertex(std::vector<Polyline2dVertex> vertices, const Polyline2dVertex& n,
                                             std::optional<int> firstIndex, bool splitCurves,
                                             std::optional<int> secondIndex) const {
  auto at = [this](int i) -> const Polyline2dVertex& {
    if (i < 0 || static_cast<std::size_t>(i) >= vertices_.size()) throw IndexError("Vertex index out of range");
    return vertices_[i];
  };
  const std::optional<Polyline2dVertex> f = firstIndex ? std::optional(at(*firstIndex)) : std::nullopt;
  const std::optional<Polyline2dVertex> s = secondIndex ? std::optional(at(*secondIndex)) : std::nullopt;
  const bool splitting = isSplittingPolylineSide(firstIndex, *this, secondIndex);

  std::optional<Polyline2dClassifications> classifications;
  std::optional<Polyline2dEdgeCurve> firstCurve, secondCurve;
  if (splitting) {
    const Edges* fList = adjacency_.find(f->uid);
    if (!fList) throw ArgumentError("The first connection vertex has no adjacency entry");
    for (const auto& e : *fList) {
      if (e.connectedVertex.uid == s->uid) {
        classifications = e.classifications;
        break;
      }
    }
    if (splitCurves) {
      if (const auto curve = findEdgeCurveBetween(*f, *s)) {
        const Offset p0 = f->position, p3 = s->position;
        const double t = std::clamp(PolylineBezier::closestT(p0, curve->cp1, curve->cp2, p3, n.position), 0.05, 0.95);
        const BezierSplit halves = PolylineBezier::split(p0, curve->cp1, curve->cp2, p3, t);
        const Offset d = n.position - halves.point;
        // Both halves end exactly at the new vertex and keep their tangents there.
        firstCurve = Polyline2dEdgeCurve{halves.first.cp1, halves.first.cp2 + d};
        secondCurve = Polyline2dEdgeCurve{halves.second.cp1 + d, halves.second.cp2};
      }
    }
  }
  Map map = adjacency_;
  if (splitting) {
    removeConnection(map, *f, *s);
    removeConnection(map, *s, *f);
  }
  if (f) connect(map, classifications, *f, n, firstCurve);
  if (s) connect(map, classifications, n, *s, secondCurve);
  return copyWith({.adjacencyList = std::move(map), .vertices = std::move(vertices)});
}

std::pair<Polyline2d::Ptr, int> Polyline2d::addNewVertex(std::optional<int> firstConnectionIndex, Offset position,
                                                         bool splitCurves, std::optional<int> secondConnectionIndex) const {
  const Polyline2dVertex n = Polyline2dVertex::create(position);
  std::vector<Polyline2dVertex> vertices = vertices_;
  vertices.push_back(n);
  const int index = static_cast<int>(vertices_.size());
  return {connectNewVertex(std::move(vertices), n, firstConnectionIndex, splitCurves, secondConnectionIndex), index};
}

Polyline2d::Ptr Polyline2d::connectVertices(std::optional<int> firstConnectionIndex, bool splitCurves,
                                            std::optional<int> secondConnectionIndex, int vertexIndex) const {
  if (vertexIndex < 0 || static_cast<std::size_t>(vertexIndex) >= vertices_.size()) {
    throw IndexError("Vertex index out of range");
  }
  return connectNewVertex(vertices_, vertices_[vertexIndex], firstConnectionIndex, splitCurves, secondConnectionIndex);
}

// ---- Edge attribute and geometry edits ----

Polyline2d::Ptr Polyline2d::toggleEdgesCurve(const std::vector<Polyline2dEdge>& edges) const {
  Map map = adjacency_;
  for (const auto& edge : edges) {
    const Offset f = edge.from.position, t = edge.to.position;
    auto toggle = [](Polyline2dAdjacentEdge& e, Polyline2dEdgeCurve straightDefault) {
      e.curve = e.curve ? std::nullopt : std::optional(straightDefault);
    };
    auto find = [&](const Polyline2dVertex& a, const Polyline2dVertex& b) -> Polyline2dAdjacentEdge* {
      Edges* list = map.find(a.uid);
      if (!list) return nullptr;
      for (auto& e : *list) {
        if (e.connectedVertex.uid == b.uid) return &e;
      }
      return nullptr;
    };
    if (auto* e = find(edge.from, edge.to)) {
      toggle(*e, {f + (t - f) * (1.0 / 3), f + (t - f) * (2.0 / 3)});
    } else if (auto* r = find(edge.to, edge.from)) {
      toggle(*r, {f + (t - f) * (2.0 / 3), f + (t - f) * (1.0 / 3)});
    }
  }
  return copyWith({.adjacencyList = std::move(map)});
}

Polyline2d::Ptr Polyline2d::setEdgesCurves(
    const std::vector<std::pair<Polyline2dEdge, std::optional<Polyline2dEdgeCurve>>>& curves) const {
  Map map = adjacency_;
  auto find = [&](const Polyline2dVertex& a, const Polyline2dVertex& b) -> Polyline2dAdjacentEdge* {
    Edges* list = map.find(a.uid);
    if (!list) return nullptr;
    for (auto& e : *list) {
      if (e.connectedVertex.uid == b.uid) return &e;
    }
    return nullptr;
  };
  for (const auto& [edge, curve] : curves) {
    if (auto* e = find(edge.from, edge.to)) {
      e->curve = curve;
    } else if (auto* r = find(edge.to, edge.from)) {
      r->curve = curve ? std::optional(curve->swapped()) : std::nullopt;
    }
  }
  return copyWith({.adjacencyList = std::move(map)});
}

Polyline2d::Ptr Polyline2d::toggleEdgesDirection(const std::vector<Polyline2dEdge>& edges) const {
  Map map = adjacency_;
  for (const auto& edge : edges) {
    Edges* fList = map.find(edge.from.uid);
    Edges* tList = map.find(edge.to.uid);
    if (!fList || !tList) throw ArgumentError("An edge end has no adjacency entry");
    fList->erase(std::remove_if(fList->begin(), fList->end(),
                                [&](const Polyline2dAdjacentEdge& e) { return e.connectedVertex.uid == edge.to.uid; }),
                 fList->end());
    tList = map.find(edge.to.uid);
    const bool exists = std::any_of(tList->begin(), tList->end(), [&](const Polyline2dAdjacentEdge& e) {
      return e.connectedVertex.uid == edge.from.uid;
    });
    if (!exists) {
      tList->push_back({edge.from, edge.classifications, edge.curve ? std::optional(edge.curve->swapped()) : std::nullopt});
    }
  }
  return copyWith({.adjacencyList = std::move(map)});
}

Polyline2d::Ptr Polyline2d::applyClassification(const Polyline2dEdgeClassificationBy& by,
                                                const std::vector<Polyline2dEdge>& edges,
                                                const std::string& className) const {
  Map map = adjacency_;
  const auto result = Polyline2dEdgeClassificationResult::create(by, className);
  for (const auto& edge : edges) {
    Edges* list = map.find(edge.from.uid);
    if (!list) throw ArgumentError("The edge's start vertex has no adjacency entry");
    auto it = std::find_if(list->begin(), list->end(),
                           [&](const Polyline2dAdjacentEdge& e) { return e.connectedVertex.uid == edge.to.uid; });
    if (it == list->end()) throw ArgumentError("The edge is not stored in the given direction");
    auto same = std::find_if(it->classifications.begin(), it->classifications.end(),
                             [&](const Polyline2dEdgeClassificationResult& r) { return r.classification.isSame(by); });
    if (same != it->classifications.end()) {
      *same = result;
    } else {
      it->classifications.push_back(result);
    }
  }
  return copyWith({.adjacencyList = std::move(map)});
}

std::pair<Polyline2d::Ptr, Polyline2dVertex> Polyline2d::replaceVertexPosition(Offset newPosition,
                                                                               Offset currentPosition) const {
  const int index = vertexIndexOf(currentPosition);
  if (index < 0) throw IndexError("No vertex at the given position");
  const Polyline2dVertex v = vertices_[index];
  const Offset d = newPosition - currentPosition;
  const Polyline2dVertex moved = v.copyWith(newPosition);
  std::vector<Polyline2dVertex> vertices = vertices_;
  vertices[index] = moved;
  Map map;
  for (const auto& entry : adjacency_) {
    Edges edges = entry.edges;
    if (entry.vertex.uid == v.uid) {
      for (auto& e : edges) {
        if (e.curve) e.curve = ::ostrel_common::moved(e.curve, d, {0, 0});
      }
      map.set(moved, std::move(edges));
    } else {
      for (auto& e : edges) {
        if (e.connectedVertex.uid != v.uid) continue;
        e.connectedVertex = moved;
        if (e.curve) e.curve = ::ostrel_common::moved(e.curve, {0, 0}, d);
      }
      map.set(entry.vertex, std::move(edges));
    }
  }
  return {copyWith({.adjacencyList = std::move(map), .vertices = std::move(vertices)}), moved};
}

Polyline2d::Ptr Polyline2d::translate(Offset offset) const {
  if (offset == Offset{0, 0}) return self();
  std::vector<Polyline2dVertex> vertices;
  QHash<QUuid, Polyline2dVertex> byUid;
  for (const auto& v : vertices_) {
    vertices.push_back(v.copyWith(v.position + offset));
    byUid.insert(v.uid, vertices.back());
  }
  auto movedVertex = [&](const Polyline2dVertex& v) { return byUid.value(v.uid, v.copyWith(v.position + offset)); };
  Map map;
  for (const auto& entry : adjacency_) {
    Edges edges;
    for (const auto& e : entry.edges) {
      edges.push_back({movedVertex(e.connectedVertex), e.classifications,
                       e.curve ? std::optional(::ostrel_common::moved(e.curve, offset, offset)) : std::nullopt});
    }
    map.set(movedVertex(entry.vertex), std::move(edges));
  }
  return copyWith({.adjacencyList = std::move(map), .vertices = std::move(vertices)});
}

Polyline2d::Ptr Polyline2d::cloneWithNewVertexUids() const {
  QHash<QUuid, Polyline2dVertex> table;
  std::vector<Polyline2dVertex> vertices;
  for (const auto& v : vertices_) {
    vertices.push_back(Polyline2dVertex::create(v.position));
    table.insert(v.uid, vertices.back());
  }
  auto fresh = [&](const Polyline2dVertex& v) {
    auto it = table.find(v.uid);
    if (it == table.end()) throw ArgumentError("The adjacency list refers to a vertex that is not in the polyline");
    return *it;
  };
  Map map;
  for (const auto& entry : adjacency_) {
    Edges edges;
    for (const auto& e : entry.edges) edges.push_back({fresh(e.connectedVertex), e.classifications, e.curve});
    map.set(fresh(entry.vertex), std::move(edges));
  }
  Options options;
  options.axes = o_.axes;
  options.zValues = o_.zValues;
  options.object = o_.object;
  options.classificationPipeline = o_.classificationPipeline;
  return withAdjacencyList(std::move(map), type_, std::move(vertices), std::move(options));
}

}  // namespace ostrel_common

#include "ostrel_common/models/polygon/polyline2d.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/polyline_bezier.h"

namespace ostrel_common {

namespace {

// Keeps the first result of each classification-by name (exact text).
Polyline2dClassifications mergeClassifications(const Polyline2dClassifications& stored,
                                               const Polyline2dClassifications& added) {
  Polyline2dClassifications out;
  auto addOne = [&out](const Polyline2dEdgeClassificationResult& r) {
    for (const auto& existing : out) {
      if (existing.classification.name == r.classification.name) return;
    }
    out.push_back(r);
  };
  for (const auto& r : stored) addOne(r);
  for (const auto& r : added) addOne(r);
  return out;
}

}  // namespace

Polyline2d::Polyline2d(Private, Polyline2dAdjacencyList adjacencyList, Polyline2dType type,
                       std::vector<Polyline2dVertex> vertices, Options options)
    : adjacency_(std::move(adjacencyList)), type_(type), vertices_(std::move(vertices)), o_(std::move(options)) {}

Polyline2d::Ptr Polyline2d::create(const std::vector<Polyline2dEdge>& edges, Polyline2dType type,
                                   std::vector<Polyline2dVertex> vertices, Options options) {
  Polyline2dAdjacencyList adjacency;
  for (const auto& v : vertices) {
    if (!adjacency.contains(v.uid)) adjacency.set(v, {});
  }
  for (const auto& edge : edges) {
    auto* list = adjacency.find(edge.from.uid);
    if (!list) throw ArgumentError("Edge starts at a vertex that is not in the polyline");
    auto it = std::find_if(list->begin(), list->end(),
                           [&](const Polyline2dAdjacentEdge& a) { return a.connectedVertex.uid == edge.to.uid; });
    if (it == list->end()) {
      list->push_back({edge.to, edge.classifications, edge.curve});
    } else {
      it->classifications = mergeClassifications(it->classifications, edge.classifications);
      if (!it->curve) it->curve = edge.curve;
    }
  }
  return std::make_shared<const Polyline2d>(Private{}, std::move(adjacency), type, std::move(vertices), std::move(options));
}

Polyline2d::Ptr Polyline2d::withAdjacencyList(Polyline2dAdjacencyList adjacencyList, Polyline2dType type,
                                              std::vector<Polyline2dVertex> vertices, Options options) {
  return std::make_shared<const Polyline2d>(Private{}, std::move(adjacencyList), type, std::move(vertices),
                                            std::move(options));
}

Polyline2d::Ptr Polyline2d::fromVerticesPositionsList(bool closed, const std::vector<Offset>& points,
                                                      std::optional<QUuid> trackingUid) {
  std::vector<Polyline2dVertex> vertices;
  vertices.reserve(points.size());
  for (const auto& p : points) vertices.push_back(Polyline2dVertex::create(p));
  Polyline2dAdjacencyList adjacency;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    std::vector<Polyline2dAdjacentEdge> edges;
    if (i + 1 < vertices.size()) edges.push_back({vertices[i + 1], {}, std::nullopt});
    if (closed && vertices.size() > 2 && i + 1 == vertices.size()) edges.push_back({vertices[0], {}, std::nullopt});
    adjacency.set(vertices[i], std::move(edges));
  }
  Options options;
  options.trackingUid = trackingUid;
  return withAdjacencyList(std::move(adjacency), closed ? Polyline2dType::singleLineClosed : Polyline2dType::singleLineOpen,
                           std::move(vertices), std::move(options));
}

Polyline2d::Ptr Polyline2d::copyWith(const CopyArgs& args) const {
  Options options;
  options.classificationPipeline = applyNullable(args.classificationPipeline, o_.classificationPipeline);
  options.object = o_.object;
  options.sequenceUid = o_.sequenceUid;
  options.trackingUid = args.trackingUid ? args.trackingUid : o_.trackingUid;
  return withAdjacencyList(args.adjacencyList ? *args.adjacencyList : adjacency_, type_,
                           args.vertices ? *args.vertices : vertices_, std::move(options));
}

// ---- Neighbourhood and counts ----

std::vector<Polyline2dVertex> Polyline2d::getNeighbors(const Polyline2dVertex& vertex) const {
  std::vector<Polyline2dVertex> out;
  QSet<QUuid> seen;
  auto add = [&](const Polyline2dVertex& v) {
    if (!seen.contains(v.uid)) {
      seen.insert(v.uid);
      out.push_back(v);
    }
  };
  for (const auto& entry : adjacency_) {
    if (entry.vertex.uid == vertex.uid) {
      for (const auto& e : entry.edges) add(e.connectedVertex);
    } else if (std::any_of(entry.edges.begin(), entry.edges.end(),
                           [&](const Polyline2dAdjacentEdge& e) { return e.connectedVertex.uid == vertex.uid; })) {
      add(entry.vertex);
    }
  }
  return out;
}

// getNeighbors of every vertex in one pass over the edges: contributions arrive in entry order,
// exactly as the per-vertex walk collects them.
QHash<QUuid, std::vector<Polyline2dVertex>> polyline2dNeighbourTable(const Polyline2dAdjacencyList& adjacency) {
  QHash<QUuid, std::vector<Polyline2dVertex>> lists;
  QHash<QUuid, QSet<QUuid>> seen;
  auto add = [&](const QUuid& owner, const Polyline2dVertex& v) {
    QSet<QUuid>& s = seen[owner];
    if (s.contains(v.uid)) return;
    s.insert(v.uid);
    lists[owner].push_back(v);
  };
  for (const auto& entry : adjacency) {
    for (const auto& e : entry.edges) add(entry.vertex.uid, e.connectedVertex);
    for (const auto& e : entry.edges) {
      if (e.connectedVertex.uid != entry.vertex.uid) add(e.connectedVertex.uid, entry.vertex);
    }
  }
  return lists;
}

const Polyline2dMetrics& Polyline2d::metrics() const {
  if (!metrics_) {
    Polyline2dMetrics m;
    m.neighboursCount.assign(vertices_.size(), 0);
    QHash<QUuid, int> index;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      if (!index.contains(vertices_[i].uid)) index.insert(vertices_[i].uid, static_cast<int>(i));
    }
    for (const auto& entry : adjacency_) {
      const int len = static_cast<int>(entry.edges.size());
      m.totalConnectionsCount += len;
      if (auto it = index.find(entry.vertex.uid); it != index.end()) m.neighboursCount[*it] += len;
      for (const auto& e : entry.edges) {
        if (auto it = index.find(e.connectedVertex.uid); it != index.end()) m.neighboursCount[*it] += 1;
      }
    }
    std::vector<double> z;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      if (m.neighboursCount[i] == 0) {
        m.verticesWithNoConnections.push_back(vertices_[i]);
        if (o_.zValues && i < o_.zValues->size()) z.push_back((*o_.zValues)[i]);
      }
    }
    if (o_.zValues) m.verticesWithNoConnectionsZ = std::move(z);
    metrics_ = std::move(m);
  }
  return *metrics_;
}

int Polyline2d::getVertexTotalConnectionsCount(const Polyline2dVertex& vertex) const {
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    if (vertices_[i].uid == vertex.uid) return metrics().neighboursCount[i];
  }
  throw IndexError("Vertex is not in the polyline");
}

bool Polyline2d::hasEdgeClassifications() const {
  for (const auto& entry : adjacency_) {
    for (const auto& e : entry.edges) {
      if (!e.classifications.empty()) return true;
    }
  }
  return false;
}

bool Polyline2d::hasEnoughVertices() const {
  switch (type_) {
    case Polyline2dType::singleLineClosed: return vertices_.size() >= 3;
    case Polyline2dType::singleLineOpen: return vertices_.size() >= 2;
    case Polyline2dType::complex: break;
  }
  QSet<QUuid> touched;
  for (const auto& entry : adjacency_) {
    if (!entry.edges.empty()) touched.insert(entry.vertex.uid);
    for (const auto& e : entry.edges) touched.insert(e.connectedVertex.uid);
  }
  return std::all_of(vertices_.begin(), vertices_.end(), [&](const Polyline2dVertex& v) { return touched.contains(v.uid); });
}

// ---- Vertex access ----

Offset Polyline2d::vertexAt(std::size_t index) const {
  if (index >= vertices_.size()) throw IndexError("Vertex index out of range");
  return vertices_[index].position;
}

int Polyline2d::vertexIndexOf(Offset position) const {
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    if (vertices_[i].position == position) return static_cast<int>(i);
  }
  return -1;
}

std::vector<Offset> Polyline2d::getAllVertices() const {
  std::vector<Offset> out;
  out.reserve(vertices_.size());
  for (const auto& v : vertices_) out.push_back(v.position);
  return out;
}

bool Polyline2d::everyVertex(const std::function<bool(Offset)>& test) const {
  return std::all_of(vertices_.begin(), vertices_.end(), [&](const Polyline2dVertex& v) { return test(v.position); });
}

int Polyline2d::indexOfValue(const Polyline2dVertex& v) const {
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    if (vertices_[i] == v) return static_cast<int>(i);
  }
  return -1;
}

// ---- Single line ----

const std::optional<std::vector<Polyline2dVertex>>& Polyline2d::singleLineVertices() const {
  if (singleLineComputed_) return singleLine_;
  singleLineComputed_ = true;
  if (vertices_.empty()) return singleLine_;

  QHash<QUuid, std::vector<Polyline2dVertex>> neighbours = polyline2dNeighbourTable(adjacency_);
  const std::vector<Polyline2dVertex> none;
  auto neighboursOf = [&](const Polyline2dVertex& v) -> const std::vector<Polyline2dVertex>& {
    auto it = neighbours.constFind(v.uid);
    return it == neighbours.constEnd() ? none : *it;
  };

  // Connected: every vertex reachable from vertex 0.
  QSet<QUuid> visited;
  std::vector<Polyline2dVertex> stack{vertices_[0]};
  while (!stack.empty()) {
    const Polyline2dVertex v = stack.back();
    stack.pop_back();
    if (visited.contains(v.uid)) continue;
    visited.insert(v.uid);
    for (const auto& n : neighboursOf(v)) {
      if (!visited.contains(n.uid)) stack.push_back(n);
    }
  }
  QSet<QUuid> uids;
  for (const auto& v : vertices_) uids.insert(v.uid);
  if (visited.size() < uids.size()) return singleLine_;

  int ends = 0;
  for (const auto& v : vertices_) {
    const std::size_t n = neighboursOf(v).size();
    if (n == 0 || n > 2) return singleLine_;
    if (n == 1) ++ends;
  }
  std::vector<Polyline2dVertex> line;
  QSet<QUuid> walked;
  if (ends == 2) {
    const auto start = std::find_if(vertices_.begin(), vertices_.end(),
                                    [&](const Polyline2dVertex& v) { return neighboursOf(v).size() == 1; });
    std::optional<Polyline2dVertex> previous;
    std::optional<Polyline2dVertex> current = *start;
    while (current) {
      line.push_back(*current);
      walked.insert(current->uid);
      std::optional<Polyline2dVertex> next;
      for (const auto& n : neighboursOf(*current)) {
        if ((!previous || n.uid != previous->uid) && !walked.contains(n.uid)) {
          next = n;
          break;
        }
      }
      previous = current;
      current = next;
    }
  } else if (ends == 0) {
    const Polyline2dVertex start = vertices_[0];
    std::optional<Polyline2dVertex> previous;
    Polyline2dVertex current = start;
    while (true) {
      line.push_back(current);
      walked.insert(current.uid);
      std::optional<Polyline2dVertex> next;
      for (const auto& n : neighboursOf(current)) {
        if (!previous || n.uid != previous->uid) {
          next = n;
          break;
        }
      }
      if (!next || next->uid == start.uid || walked.contains(next->uid)) break;
      previous = current;
      current = *next;
    }
  } else {
    return singleLine_;
  }
  singleLine_ = std::move(line);
  return singleLine_;
}

std::optional<std::vector<Offset>> Polyline2d::getVerticesIfSingleLineWithNoBranches() const {
  const auto& line = singleLineVertices();
  if (!line) return std::nullopt;
  std::vector<Offset> out;
  for (const auto& v : *line) out.push_back(v.position);
  return out;
}

std::optional<Polyline2dEdgeCurve> Polyline2d::findEdgeCurveBetween(const Polyline2dVertex& a,
                                                                    const Polyline2dVertex& b) const {
  if (const auto* list = adjacency_.find(a.uid)) {
    for (const auto& e : *list) {
      if (e.connectedVertex.uid == b.uid) return e.curve;
    }
  }
  if (const auto* list = adjacency_.find(b.uid)) {
    for (const auto& e : *list) {
      if (e.connectedVertex.uid == a.uid && e.curve) return e.curve->swapped();
    }
  }
  return std::nullopt;
}

std::optional<std::vector<std::optional<Polyline2dEdgeCurve>>> Polyline2d::getEdgesCurvesIfSingleLineWithNoBranches() const {
  const auto& line = singleLineVertices();
  if (!line) return std::nullopt;
  std::vector<std::optional<Polyline2dEdgeCurve>> out;
  const std::size_t len = line->size();
  if (len < 2) return out;
  const std::size_t segments = (type_ == Polyline2dType::singleLineClosed && len > 2) ? len : len - 1;
  for (std::size_t i = 0; i < segments; ++i) out.push_back(findEdgeCurveBetween((*line)[i], (*line)[(i + 1) % len]));
  return out;
}

int Polyline2d::getFirstVertexIndexOfSinglePolyline() const {
  const auto& line = singleLineVertices();
  if (!line) throw StateError("Not a single line");
  return indexOfValue(line->front());
}

int Polyline2d::getLastVertexIndexOfSinglePolyline() const {
  const auto& line = singleLineVertices();
  if (!line) throw StateError("Not a single line");
  return indexOfValue(line->back());
}

// ---- Rings ----

const std::vector<Polyline2dPolygon>& Polyline2d::polygons() const {
  if (polygons_) return *polygons_;
  QHash<QUuid, std::vector<Polyline2dVertex>> neighbours = polyline2dNeighbourTable(adjacency_);
  const std::vector<Polyline2dVertex> none;
  auto neighboursOf = [&](const Polyline2dVertex& v) -> const std::vector<Polyline2dVertex>& {
    auto it = neighbours.constFind(v.uid);
    return it == neighbours.constEnd() ? none : *it;
  };

  std::vector<Polyline2dPolygon> rings;
  QSet<QUuid> covered;
  for (const auto& s : vertices_) {
    if (covered.contains(s.uid)) continue;
    // Backtracking depth-first cycle search from s, with an explicit stack of frames so that
    // long chains cannot exhaust the call stack.
    struct Frame {
      Polyline2dVertex v;
      std::size_t next = 0;
    };
    QSet<QUuid> visited;
    QHash<QUuid, QUuid> parent;
    std::vector<Polyline2dVertex> path;
    std::vector<Frame> frames;
    auto enter = [&](const Polyline2dVertex& v) {
      visited.insert(v.uid);
      path.push_back(v);
      frames.push_back({v, 0});
    };
    enter(s);
    while (!frames.empty()) {
      Frame& f = frames.back();
      const auto& ns = neighboursOf(f.v);
      if (f.next < ns.size()) {
        const Polyline2dVertex n = ns[f.next++];
        if (!visited.contains(n.uid)) {
          parent.insert(n.uid, f.v.uid);
          enter(n);
          continue;
        }
        const auto p = parent.find(f.v.uid);
        const bool isParent = p != parent.end() && *p == n.uid;
        if (n.uid == s.uid && path.size() > 2 && !isParent) {
          // The path is closed: it is the ring. Looping on in the callers' frames would
          // append further vertices after the closing s, turning the ring into a walk through
          // s twice (or with a step between vertices that are not neighbours), so the whole
          // search ends here.
          path.push_back(s);
          frames.clear();
          break;
        }
        continue;
      }
      if (path.back().uid != s.uid) {
        path.pop_back();
        visited.remove(f.v.uid);
      }
      frames.pop_back();
    }
    const bool found = path.size() > 3 && path.front().uid == s.uid && path.back().uid == s.uid;
    if (!found) {
      covered.insert(s.uid);
    } else {
      for (const auto& v : path) covered.insert(v.uid);
      rings.push_back({std::move(path)});
    }
  }
  polygons_ = std::move(rings);
  return *polygons_;
}

namespace {
const Polyline2dPolygon& theOnlyRing(const std::vector<Polyline2dPolygon>& rings) {
  if (rings.empty()) throw StateError("No polygons are drawn");
  if (rings.size() > 1) throw StateError("A few polygons are drawn");
  return rings.front();
}
}  // namespace

int Polyline2d::getFirstVertexIndexOfClosedPolygon() const {
  if (vertices_.size() == 2 && totalConnectionsCount() == 1) return 0;
  return indexOfValue(theOnlyRing(polygons()).vertices.front());
}

int Polyline2d::getLastVertexIndexOfClosedPolygon() const {
  if (vertices_.size() == 2 && totalConnectionsCount() == 1) return 1;
  const auto& ring = theOnlyRing(polygons()).vertices;
  return indexOfValue(ring[ring.size() - 2]);
}

bool Polyline2d::isFirstVertexOfClosedPolygon(int index) const {
  if (vertices_.size() == 2 && totalConnectionsCount() == 1) return index == 0;
  const auto& ring = theOnlyRing(polygons()).vertices;
  return index >= 0 && static_cast<std::size_t>(index) < vertices_.size() && vertices_[index] == ring.front();
}

bool Polyline2d::isLastVertexOfClosedPolygon(int index) const {
  if (vertices_.size() == 2 && totalConnectionsCount() == 1) return index == 1;
  const auto& ring = theOnlyRing(polygons()).vertices;
  return index >= 0 && static_cast<std::size_t>(index) < vertices_.size() && vertices_[index] == ring[ring.size() - 2];
}

// ---- Sides and geometry ----

const std::vector<Polyline2dEdge>& Polyline2d::sidesList() const {
  if (!sides_) {
    std::vector<Polyline2dEdge> sides;
    for (const auto& entry : adjacency_) {
      for (const auto& e : entry.edges) sides.push_back({entry.vertex, e.connectedVertex, e.classifications, e.curve});
    }
    sides_ = std::move(sides);
  }
  return *sides_;
}

void Polyline2d::forEachSide(const SideCallback& callback) const {
  auto zAt = [this](int i) -> std::optional<double> {
    if (!o_.zValues || i < 0 || static_cast<std::size_t>(i) >= o_.zValues->size()) return std::nullopt;
    return (*o_.zValues)[i];
  };
  for (const auto& side : sidesList()) {
    const int start = indexOfValue(side.from);
    if (start < 0) throw StateError("Start is not in the vertices anymore");
    const int end = indexOfValue(side.to);
    if (end < 0) throw StateError("End is not in the vertices anymore");
    callback(side.from.position, start, side.to.position, end, side.classifications, zAt(start), zAt(end));
  }
}

Rect Polyline2d::rect() const {
  if (!rect_) {
    std::vector<Offset> points = getAllVertices();
    for (const auto& side : sidesList()) {
      if (!side.curve) continue;
      const auto extrema = PolylineBezier::extremaInside(side.from.position, side.curve->cp1, side.curve->cp2, side.to.position);
      points.insert(points.end(), extrema.begin(), extrema.end());
    }
    rect_ = getWrappingRect(points);
  }
  return *rect_;
}

Rect Polyline2d::labelRect() const {
  if (vertices_.empty()) throw IndexError("No element");
  const Polyline2dVertex* lowest = &vertices_[0];
  for (const auto& v : vertices_) {
    if (v.position.y > lowest->position.y) lowest = &v;
  }
  return Rect::fromLTWH(lowest->position.x, lowest->position.y, std::numeric_limits<double>::denorm_min(), 20);
}

const std::vector<QPainterPath>& Polyline2d::getInflatedContour(double distance) const {
  if (std::isnan(distance)) {
    // NaN cannot key an ordered map; it gets a slot of its own.
    if (!inflatedNaN_) inflatedNaN_ = inflatePolygonContour(*this, distance);
    return *inflatedNaN_;
  }
  auto it = inflated_.find(distance);
  if (it == inflated_.end()) it = inflated_.emplace(distance, inflatePolygonContour(*this, distance)).first;
  return it->second;
}

const std::vector<Offset>& Polyline2d::duplicatedPoints() const {
  if (!duplicated_) {
    std::vector<Offset> out;
    auto close = [](double a, double b) { return a == b || std::fabs(a - b) < 1e-4; };
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      for (std::size_t j = i + 1; j < vertices_.size(); ++j) {
        if (close(vertices_[i].position.x, vertices_[j].position.x) && close(vertices_[i].position.y, vertices_[j].position.y)) {
          out.push_back(vertices_[i].position);
          break;
        }
      }
    }
    duplicated_ = std::move(out);
  }
  return *duplicated_;
}

std::vector<QPainterPath> inflatePolygonContour(const Polyline2d& polyline, double distance) {
  std::vector<QPainterPath> bands;
  auto band = [&](Offset p, Offset q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0)) return;  // a piece of zero length has no normal
    const Offset n{-dy / len * distance / 2, dx / len * distance / 2};
    QPainterPath path;
    path.moveTo((p + n).toQPointF());
    path.lineTo((q + n).toQPointF());
    path.lineTo((q - n).toQPointF());
    path.lineTo((p - n).toQPointF());
    path.closeSubpath();
    bands.push_back(std::move(path));
  };
  for (const auto& side : polyline.sidesList()) {
    if (!side.curve) {
      band(side.from.position, side.to.position);
      continue;
    }
    Offset previous = side.from.position;
    for (int i = 1; i <= 16; ++i) {
      const Offset next = PolylineBezier::evaluate(side.from.position, side.curve->cp1, side.curve->cp2, side.to.position, i / 16.0);
      band(previous, next);
      previous = next;
    }
  }
  return bands;
}

bool isSplittingPolylineSide(std::optional<int> firstConnectionIndex, const Polyline2d& polyline,
                             std::optional<int> secondConnectionIndex) {
  if (!firstConnectionIndex || !secondConnectionIndex) return false;
  return !(polyline.type() == Polyline2dType::singleLineClosed && polyline.vertices().size() < 3);
}

// ---- Equality ----

bool Polyline2d::operator==(const Polyline2d& o) const {
  return type_ == o.type_ && o_.object == o.o_.object && o_.sequenceUid == o.o_.sequenceUid &&
         o_.trackingUid == o.o_.trackingUid && vertices_ == o.vertices_ && adjacency_ == o.adjacency_;
}

bool Polyline2d::equals(const AnnotationData& other) const {
  const auto* p = dynamic_cast<const Polyline2d*>(&other);
  return p && *this == *p;
}

}  // namespace ostrel_common

#pragma once
// The small values of the 2D polyline graph: vertices, curves, edge classifications and edges.
#include <QUuid>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_common/models/support/geometry_2d.h"

namespace ostrel_common {

enum class Polyline2dType { singleLineClosed, singleLineOpen, complex };

// The JSON value of a type is its member name.
std::string polyline2dTypeName(Polyline2dType type);
std::optional<Polyline2dType> polyline2dTypeFromName(const std::string& name);

struct Polyline2dVertex {
  QUuid uid;
  Offset position;

  // A new vertex; without a uid, a fresh random one.
  static Polyline2dVertex create(Offset position, std::optional<QUuid> uid = std::nullopt);
  Polyline2dVertex copyWith(Offset newPosition) const { return {uid, newPosition}; }
  bool operator==(const Polyline2dVertex&) const = default;
};

// Control points of a cubic Bezier side: cp1 next to the start vertex, cp2 next to the end.
struct Polyline2dEdgeCurve {
  Offset cp1;
  Offset cp2;

  Polyline2dEdgeCurve copyWith(std::optional<Offset> newCp1, std::optional<Offset> newCp2) const {
    return {newCp1.value_or(cp1), newCp2.value_or(cp2)};
  }
  // The same curve seen from the other end.
  Polyline2dEdgeCurve swapped() const { return {cp2, cp1}; }
  bool operator==(const Polyline2dEdgeCurve&) const = default;
};

struct Polyline2dEdgeClassificationBy {
  std::string name;
  std::vector<std::string> classes;

  // Names equal after lower-casing each.
  bool isSame(const Polyline2dEdgeClassificationBy& other) const;
  bool operator==(const Polyline2dEdgeClassificationBy&) const = default;
};

struct Polyline2dEdgeClassificationResult {
  Polyline2dEdgeClassificationBy classification;
  std::string label;
  int labelIndex = -1;  // position of label in classification.classes; -1 when absent

  static Polyline2dEdgeClassificationResult create(Polyline2dEdgeClassificationBy by, std::string label);
  bool operator==(const Polyline2dEdgeClassificationResult&) const = default;
};

using Polyline2dClassifications = std::vector<Polyline2dEdgeClassificationResult>;

// An edge as stored, seen from its start vertex.
struct Polyline2dAdjacentEdge {
  Polyline2dVertex connectedVertex;
  Polyline2dClassifications classifications;
  std::optional<Polyline2dEdgeCurve> curve;

  bool operator==(const Polyline2dAdjacentEdge&) const = default;
};

// One ring: the vertices in traversal order with the first repeated at the end.
struct Polyline2dPolygon {
  std::vector<Polyline2dVertex> vertices;
  bool operator==(const Polyline2dPolygon&) const = default;
};

// A directed edge as a free-standing value.
struct Polyline2dEdge {
  Polyline2dVertex from;
  Polyline2dVertex to;
  Polyline2dClassifications classifications;
  std::optional<Polyline2dEdgeCurve> curve;  // oriented from `from` to `to`

  bool connectsSameVerticesWithSameDirection(const Polyline2dEdge& other) const {
    return from.uid == other.from.uid && to.uid == other.to.uid;
  }
  bool connectsSameVerticesWithAnyDirection(const Polyline2dEdge& other) const {
    return connectsSameVerticesWithSameDirection(other) || (from.uid == other.to.uid && to.uid == other.from.uid);
  }
  bool operator==(const Polyline2dEdge&) const = default;
};

// Insertion-ordered map from vertex to its outgoing edges. Entries are found by vertex uid.
class Polyline2dAdjacencyList {
 public:
  struct Entry {
    Polyline2dVertex vertex;
    std::vector<Polyline2dAdjacentEdge> edges;
    bool operator==(const Entry&) const = default;
  };

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  const std::vector<Polyline2dAdjacentEdge>* find(const QUuid& uid) const;
  std::vector<Polyline2dAdjacentEdge>* find(const QUuid& uid);
  bool contains(const QUuid& uid) const { return find(uid) != nullptr; }
  // Replaces the entry with this vertex's uid (key and list, keeping its place) or appends one.
  void set(const Polyline2dVertex& vertex, std::vector<Polyline2dAdjacentEdge> edges);
  // Removes the entry and returns its list (empty when there was none).
  std::optional<std::vector<Polyline2dAdjacentEdge>> remove(const QUuid& uid);
  // The list for this vertex, appending an empty entry when there is none.
  std::vector<Polyline2dAdjacentEdge>& listFor(const Polyline2dVertex& vertex);

  std::vector<Entry>::iterator begin() { return entries_.begin(); }
  std::vector<Entry>::iterator end() { return entries_.end(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  // A map: the same entries in any order; each entry's list in its order.
  bool operator==(const Polyline2dAdjacencyList& other) const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace ostrel_common

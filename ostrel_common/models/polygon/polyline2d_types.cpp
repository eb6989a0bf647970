#include "ostrel_common/models/polygon/polyline2d_types.h"

#include <QString>
#include <algorithm>

#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {

std::string polyline2dTypeName(Polyline2dType type) {
  switch (type) {
    case Polyline2dType::singleLineClosed: return "singleLineClosed";
    case Polyline2dType::singleLineOpen: return "singleLineOpen";
    case Polyline2dType::complex: return "complex";
  }
  return "complex";
}

std::optional<Polyline2dType> polyline2dTypeFromName(const std::string& name) {
  if (name == "singleLineClosed") return Polyline2dType::singleLineClosed;
  if (name == "singleLineOpen") return Polyline2dType::singleLineOpen;
  if (name == "complex") return Polyline2dType::complex;
  return std::nullopt;
}

Polyline2dVertex Polyline2dVertex::create(Offset position, std::optional<QUuid> uid) {
  return {uid ? *uid : newRandomUuid(), position};
}

bool Polyline2dEdgeClassificationBy::isSame(const Polyline2dEdgeClassificationBy& other) const {
  return QString::fromStdString(name).toLower() == QString::fromStdString(other.name).toLower();
}

Polyline2dEdgeClassificationResult Polyline2dEdgeClassificationResult::create(Polyline2dEdgeClassificationBy by,
                                                                              std::string label) {
  const auto it = std::find(by.classes.begin(), by.classes.end(), label);
  const int index = it == by.classes.end() ? -1 : static_cast<int>(it - by.classes.begin());
  return {std::move(by), std::move(label), index};
}

const std::vector<Polyline2dAdjacentEdge>* Polyline2dAdjacencyList::find(const QUuid& uid) const {
  for (const auto& e : entries_) {
    if (e.vertex.uid == uid) return &e.edges;
  }
  return nullptr;
}

std::vector<Polyline2dAdjacentEdge>* Polyline2dAdjacencyList::find(const QUuid& uid) {
  for (auto& e : entries_) {
    if (e.vertex.uid == uid) return &e.edges;
  }
  return nullptr;
}

void Polyline2dAdjacencyList::set(const Polyline2dVertex& vertex, std::vector<Polyline2dAdjacentEdge> edges) {
  for (auto& e : entries_) {
    if (e.vertex.uid == vertex.uid) {
      e.vertex = vertex;
      e.edges = std::move(edges);
      return;
    }
  }
  entries_.push_back({vertex, std::move(edges)});
}

std::optional<std::vector<Polyline2dAdjacentEdge>> Polyline2dAdjacencyList::remove(const QUuid& uid) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->vertex.uid == uid) {
      auto edges = std::move(it->edges);
      entries_.erase(it);
      return edges;
    }
  }
  return std::nullopt;
}

bool Polyline2dAdjacencyList::operator==(const Polyline2dAdjacencyList& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  if (entries_ == other.entries_) return true;  // the usual case: built in the same order
  for (const auto& e : entries_) {
    const auto it = std::find_if(other.entries_.begin(), other.entries_.end(),
                                 [&](const Entry& o) { return o.vertex.uid == e.vertex.uid; });
    if (it == other.entries_.end() || !(*it == e)) return false;
  }
  return true;
}

std::vector<Polyline2dAdjacentEdge>& Polyline2dAdjacencyList::listFor(const Polyline2dVertex& vertex) {
  if (auto* list = find(vertex.uid)) return *list;
  entries_.push_back({vertex, {}});
  return entries_.back().edges;
}

}  // namespace ostrel_common

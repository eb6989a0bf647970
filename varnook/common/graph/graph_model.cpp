#include "varnook/common/graph/graph_model.h"

#include <QRandomGenerator>
#include <algorithm>

#include "ostrel_common/models/support/model_errors.h"

namespace varnook::common {

std::int64_t freshPortId() {
  return static_cast<std::int64_t>(QRandomGenerator::global()->generate64() >> 1);
}

std::size_t OutputPort::hashCode() const {
  std::size_t h = std::hash<std::int64_t>()(id_);
  h ^= static_cast<std::size_t>(kind_) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  if (!label_.empty()) h ^= std::hash<std::string>()(label_) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

std::vector<OutputPort> AllPortsFinder::allOutputPorts(const Vertex& vertex) {
  if (const auto* single = dynamic_cast<const HasOutputPort*>(&vertex)) return {single->outputPort()};
  if (const auto* few = dynamic_cast<const HasFewOutputPorts*>(&vertex)) {
    std::vector<OutputPort> out = few->outputPorts();
    out.push_back(few->connectionMarkerPort());
    return out;
  }
  return {};
}

std::vector<InputPort> AllPortsFinder::allInputPorts(const Vertex& vertex) {
  if (const auto* in = dynamic_cast<const HasInputPort*>(&vertex)) return {in->inputPort()};
  return {};
}

std::optional<InputPort> AllPortsFinder::inputPortOf(const Vertex& vertex) {
  if (const auto* in = dynamic_cast<const HasInputPort*>(&vertex)) return in->inputPort();
  return std::nullopt;
}

std::vector<OutputPort> AllPortsFinder::allOutputPortsAvailableForSelection(const Vertex& vertex) {
  auto ports = allOutputPorts(vertex);
  std::erase_if(ports, [](const OutputPort& p) { return p.isConnectionMarker(); });
  return ports;
}

namespace {

const VertexPtr& requireVertex(const VertexPtr& vertex) {
  if (!vertex) throw DanglingPortError("A connector's port belongs to no vertex of the graph");
  return vertex;
}

bool containsPort(const std::vector<OutputPort>& ports, const OutputPort& port) {
  return std::find(ports.begin(), ports.end(), port) != ports.end();
}

}  // namespace

std::vector<Connector> Graph::findConnectorsToInputPort(const InputPort& port) const {
  std::vector<Connector> out;
  for (const auto& c : connectors_) {
    if (c.to == port) out.push_back(c);
  }
  return out;
}

std::vector<Connector> Graph::findConnectorsFromOutputPort(const OutputPort& port) const {
  std::vector<Connector> out;
  for (const auto& c : connectors_) {
    if (c.from == port) out.push_back(c);
  }
  return out;
}

VertexPtr Graph::findVertexByOutputPort(const OutputPort& port) const {
  for (const auto& v : vertices_) {
    if (containsPort(AllPortsFinder::allOutputPorts(*v), port)) return v;
  }
  return nullptr;
}

VertexPtr Graph::findVertexByInputPort(const InputPort& port) const {
  for (const auto& v : vertices_) {
    if (auto in = AllPortsFinder::inputPortOf(*v); in && *in == port) return v;
  }
  return nullptr;
}

std::vector<VertexPtr> Graph::findVerticesConnectedToInputPort(const InputPort& port) const {
  std::vector<VertexPtr> out;
  for (const auto& c : findConnectorsToInputPort(port)) out.push_back(requireVertex(findVertexByOutputPort(c.from)));
  return out;
}

std::vector<VertexPtr> Graph::findDirectDownstreamVertices(const Vertex& vertex) const {
  std::vector<VertexPtr> out;
  for (const auto& port : AllPortsFinder::allOutputPorts(vertex)) {
    for (const auto& c : connectors_) {
      if (c.from == port) out.push_back(requireVertex(findVertexByInputPort(c.to)));
    }
  }
  return out;
}

std::vector<VertexPtr> Graph::findUniqueDirectDownstreamVertices(const Vertex& vertex) const {
  std::vector<VertexPtr> out;
  std::vector<std::size_t> hashes;
  for (auto& v : findDirectDownstreamVertices(vertex)) {
    const std::size_t h = v->hashCode();
    if (std::find(hashes.begin(), hashes.end(), h) != hashes.end()) continue;
    hashes.push_back(h);
    out.push_back(std::move(v));
  }
  return out;
}

std::vector<std::pair<VertexPtr, Connector>> Graph::findDirectDownstreamVerticesWithConnectors(
    const Vertex& vertex) const {
  std::vector<std::pair<VertexPtr, Connector>> out;
  for (const auto& port : AllPortsFinder::allOutputPorts(vertex)) {
    for (const auto& c : connectors_) {
      if (!(c.from == port)) continue;
      VertexPtr target = requireVertex(findVertexByInputPort(c.to));
      auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return vertexEquals(e.first, target); });
      if (it == out.end()) {
        out.emplace_back(std::move(target), c);
      } else {
        it->second = c;
      }
    }
  }
  return out;
}

std::vector<VertexPtr> Graph::findDirectUpstreamVertices(const Vertex& vertex) const {
  const auto in = AllPortsFinder::inputPortOf(vertex);
  if (!in) return {};
  return findVerticesConnectedToInputPort(*in);
}

std::vector<VertexPtr> Graph::rootVertices() const {
  std::vector<VertexPtr> out;
  for (const auto& v : vertices_) {
    if (findDirectUpstreamVertices(*v).empty()) out.push_back(v);
  }
  return out;
}

std::vector<Connector> Graph::findConnectors(const Vertex& from, const Vertex& to) const {
  const auto in = AllPortsFinder::inputPortOf(to);
  if (!in) return {};
  const auto outs = AllPortsFinder::allOutputPorts(from);
  std::vector<Connector> result;
  for (const auto& c : connectors_) {
    if (c.to == *in && containsPort(outs, c.from)) result.push_back(c);
  }
  return result;
}

Connector Graph::findConnector(const Vertex& from, const Vertex& to) const {
  auto all = findConnectors(from, to);
  if (all.empty()) throw ostrel_common::StateError("No element");
  return all.front();
}

void Graph::replaceVertex(VertexPtr newVertex, const Vertex& oldVertex) {
  auto it = std::find_if(vertices_.begin(), vertices_.end(), [&](const VertexPtr& v) { return v->equals(oldVertex); });
  if (it == vertices_.end()) throw ostrel_common::IndexError("Index out of range: -1");
  *it = std::move(newVertex);
}

void Graph::forEach(const std::function<void(const VertexPtr&)>& callback) const {
  // Frames on an explicit stack rather than recursion, so that a long chain cannot exhaust the
  // call stack; the frames are the current path, which is how a cycle is caught instead of
  // walking it forever.
  struct Frame {
    VertexPtr vertex;
    std::vector<VertexPtr> downstream;
    std::size_t next = 0;
  };
  std::vector<Frame> path;
  auto enter = [&](VertexPtr v) {
    for (const auto& f : path) {
      if (f.vertex == v || f.vertex->equals(*v)) throw GraphCycleError(kCyclingConnectorsMessage);
    }
    callback(v);
    auto down = findDirectDownstreamVertices(*v);
    path.push_back({std::move(v), std::move(down), 0});
  };
  for (const auto& root : rootVertices()) {
    enter(root);
    while (!path.empty()) {
      Frame& top = path.back();
      if (top.next == top.downstream.size()) {
        path.pop_back();
        continue;
      }
      VertexPtr next = top.downstream[top.next++];
      enter(std::move(next));
    }
  }
}

std::vector<FromToVerticesConnectionInfo> Graph::getGroupedConnectorsForLineComponents() const {
  std::vector<FromToVerticesConnectionInfo> groups;
  for (const auto& c : connectors_) {
    VertexPtr source = requireVertex(findVertexByOutputPort(c.from));
    VertexPtr target = requireVertex(findVertexByInputPort(c.to));
    auto it = std::find_if(groups.begin(), groups.end(), [&](const FromToVerticesConnectionInfo& g) {
      return vertexEquals(g.source, source) && vertexEquals(g.target, target);
    });
    if (it == groups.end()) {
      FromToVerticesConnectionInfo g{std::move(source), std::move(target), {}, {c}};
      if (c.from.isLabeled()) g.labels.push_back(c.from.label());
      groups.push_back(std::move(g));
    } else {
      if (c.from.isLabeled()) it->labels.push_back(c.from.label());
      it->connectors.push_back(c);
    }
  }
  return groups;
}

bool MetricsDummyVertex::equals(const Vertex& other) const {
  const auto* o = dynamic_cast<const MetricsDummyVertex*>(&other);
  return o && typeid(other) == typeid(*this) && o->inputPort_ == inputPort_ && o->outputPort_ == outputPort_;
}

std::size_t MetricsDummyVertex::hashCode() const {
  return std::hash<std::int64_t>()(inputPort_.id()) * 31 + outputPort_.hashCode();
}

std::shared_ptr<Graph> ProjectMetricsGraph::withLists(std::vector<VertexPtr> vertices,
                                                       std::vector<Connector> connectors) const {
  return std::make_shared<ProjectMetricsGraph>(std::move(vertices), std::move(connectors));
}

VertexPtr ProjectMetricsGraph::createDummyVertexAndVerifyIt() const { return std::make_shared<MetricsDummyVertex>(); }

}  // namespace varnook::common

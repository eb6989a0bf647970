#pragma once
// The directed block graph shared by the project builder's production line and the project
// overview's metrics board: vertices with ports, and connectors from an output port of one vertex
// to the input port of another. Vertices never point at each other; structure is found by
// matching ports. Ports, connectors and vertices are immutable values.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace varnook::common {

// A connector's port belongs to no vertex of the graph (the graph is not well formed).
class DanglingPortError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The graph has a cycle: the layout and the walks refuse it.
class GraphCycleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
inline constexpr const char* kCyclingConnectorsMessage =
    "Cycling connectors are not supported yet due to separation of input and output ports";

// A fresh random non-negative id for a port created without one.
std::int64_t freshPortId();

class InputPort {
 public:
  explicit InputPort(std::optional<std::int64_t> id = std::nullopt) : id_(id ? *id : freshPortId()) {}
  std::int64_t id() const { return id_; }
  bool operator==(const InputPort&) const = default;

 private:
  std::int64_t id_;
};

// An output port. The exact kind takes part in equality: a plain output, a labelled output and a
// connection marker with the same id are three different ports.
class OutputPort {
 public:
  enum class Kind { plain, labeled, connectionMarker };

  explicit OutputPort(std::optional<std::int64_t> id = std::nullopt) : OutputPort(Kind::plain, id, {}) {}

  std::int64_t id() const { return id_; }
  Kind kind() const { return kind_; }
  bool isLabeled() const { return kind_ == Kind::labeled; }
  bool isConnectionMarker() const { return kind_ == Kind::connectionMarker; }
  // The text of a labelled output; empty for the other kinds.
  const std::string& label() const { return label_; }

  bool operator==(const OutputPort&) const = default;
  std::size_t hashCode() const;

 protected:
  OutputPort(Kind kind, std::optional<std::int64_t> id, std::string label)
      : id_(id ? *id : freshPortId()), kind_(kind), label_(std::move(label)) {}

 private:
  std::int64_t id_;
  Kind kind_;
  std::string label_;
};

// A named output of a block; its label is written on the connector line drawn from it.
class LabeledOutputPort : public OutputPort {
 public:
  explicit LabeledOutputPort(std::string label, std::optional<std::int64_t> id = std::nullopt)
      : OutputPort(Kind::labeled, id, std::move(label)) {}
};

// The extra output of every block with several outputs; never offered as an upstream port.
class ConnectionMarkerPort : public OutputPort {
 public:
  explicit ConnectionMarkerPort(std::optional<std::int64_t> id = std::nullopt)
      : OutputPort(Kind::connectionMarker, id, {}) {}
};

struct Connector {
  InputPort to;
  OutputPort from;
  bool operator==(const Connector&) const = default;
};

// Anything that can stand in a graph. Implementers supply value equality and hashing over their
// own fields and combine the port capabilities below.
class Vertex {
 public:
  virtual ~Vertex() = default;
  virtual bool equals(const Vertex& other) const = 0;
  virtual std::size_t hashCode() const = 0;
};
using VertexPtr = std::shared_ptr<const Vertex>;

class HasInputPort {
 public:
  virtual ~HasInputPort() = default;
  virtual const InputPort& inputPort() const = 0;
};

class HasOutputPort {
 public:
  virtual ~HasOutputPort() = default;
  virtual const OutputPort& outputPort() const = 0;
};

class HasFewOutputPorts {
 public:
  virtual ~HasFewOutputPorts() = default;
  virtual const std::vector<OutputPort>& outputPorts() const = 0;
  virtual const ConnectionMarkerPort& connectionMarkerPort() const = 0;
};

// Port lookups on any vertex.
struct AllPortsFinder {
  // One output port, or the several outputs followed by the connection marker, or nothing.
  static std::vector<OutputPort> allOutputPorts(const Vertex& vertex);
  static std::vector<InputPort> allInputPorts(const Vertex& vertex);
  // allOutputPorts without connection markers.
  static std::vector<OutputPort> allOutputPortsAvailableForSelection(const Vertex& vertex);
  static std::optional<InputPort> inputPortOf(const Vertex& vertex);
};

inline bool vertexEquals(const VertexPtr& a, const VertexPtr& b) {
  return a == b || (a && b && a->equals(*b));
}

// One drawn line: every connector from `source` to `target`, with the labels of their ports.
struct FromToVerticesConnectionInfo {
  VertexPtr source;
  VertexPtr target;
  std::vector<std::string> labels;
  std::vector<Connector> connectors;
};

// A graph over vertices and connectors. Every query is a scan in list order; results are fresh
// lists. The kind of a graph decides its placeholder vertex and survives `withLists`.
class Graph {
 public:
  Graph(std::vector<VertexPtr> vertices, std::vector<Connector> connectors)
      : vertices_(std::move(vertices)), connectors_(std::move(connectors)) {}
  virtual ~Graph() = default;

  const std::vector<VertexPtr>& vertices() const { return vertices_; }
  const std::vector<Connector>& connectors() const { return connectors_; }

  // A graph of the same kind over the given lists.
  virtual std::shared_ptr<Graph> withLists(std::vector<VertexPtr> vertices, std::vector<Connector> connectors) const = 0;
  // The placeholder that the layout puts on connectors spanning several layers.
  virtual VertexPtr createDummyVertexAndVerifyIt() const = 0;

  std::vector<Connector> findConnectorsToInputPort(const InputPort& port) const;
  std::vector<Connector> findConnectorsFromOutputPort(const OutputPort& port) const;
  VertexPtr findVertexByOutputPort(const OutputPort& port) const;
  VertexPtr findVertexByInputPort(const InputPort& port) const;
  // Throws DanglingPortError when a connector's source belongs to no vertex.
  std::vector<VertexPtr> findVerticesConnectedToInputPort(const InputPort& port) const;
  std::vector<VertexPtr> findDirectDownstreamVertices(const Vertex& vertex) const;
  std::vector<VertexPtr> findUniqueDirectDownstreamVertices(const Vertex& vertex) const;
  // Ordered by first appearance of the downstream vertex; the value is its last connector.
  std::vector<std::pair<VertexPtr, Connector>> findDirectDownstreamVerticesWithConnectors(const Vertex& vertex) const;
  std::vector<VertexPtr> findDirectUpstreamVertices(const Vertex& vertex) const;
  std::vector<VertexPtr> rootVertices() const;
  std::vector<Connector> findConnectors(const Vertex& from, const Vertex& to) const;
  // Throws StateError when there is none.
  Connector findConnector(const Vertex& from, const Vertex& to) const;
  // Throws IndexError when no vertex equals `oldVertex`.
  void replaceVertex(VertexPtr newVertex, const Vertex& oldVertex);
  // Depth first from every root, once per path (no visited set). Throws GraphCycleError when a
  // path comes back to one of its own vertices.
  void forEach(const std::function<void(const VertexPtr&)>& callback) const;
  std::vector<FromToVerticesConnectionInfo> getGroupedConnectorsForLineComponents() const;

 protected:
  std::vector<VertexPtr> vertices_;
  std::vector<Connector> connectors_;
};

// The placeholder of metrics graphs: just a fresh input and a fresh output port.
class MetricsDummyVertex : public Vertex, public HasInputPort, public HasOutputPort {
 public:
  MetricsDummyVertex() = default;
  const InputPort& inputPort() const override { return inputPort_; }
  const OutputPort& outputPort() const override { return outputPort_; }
  bool equals(const Vertex& other) const override;
  std::size_t hashCode() const override;

 private:
  InputPort inputPort_;
  OutputPort outputPort_;
};

// The project overview's metrics graph; its placeholders are MetricsDummyVertex.
class ProjectMetricsGraph : public Graph {
 public:
  using Graph::Graph;
  std::shared_ptr<Graph> withLists(std::vector<VertexPtr> vertices, std::vector<Connector> connectors) const override;
  VertexPtr createDummyVertexAndVerifyIt() const override;
};

}  // namespace varnook::common

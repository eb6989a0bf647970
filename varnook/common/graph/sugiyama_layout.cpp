#include "varnook/common/graph/sugiyama_layout.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace varnook::common {

namespace {

struct OutputPortHash {
  std::size_t operator()(const OutputPort& p) const { return p.hashCode(); }
};

[[noreturn]] void throwDangling() { throw DanglingPortError("A connector's port belongs to no vertex of the graph"); }

// The graph with port lookups by hash instead of list scans. Answers exactly what the graph's
// own queries answer (first owner of a port, connectors in list order) for the stages below,
// which would otherwise be quadratic in the number of connectors. Vertices are known by their
// position; connectors can be removed and appended as the placeholder stage reroutes them.
class IndexedGraph {
 public:
  explicit IndexedGraph(const Graph& graph) {
    for (const auto& v : graph.vertices()) addVertex(v);
    for (const auto& c : graph.connectors()) addConnector(c);
  }

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const VertexPtr& vertex(int i) const { return vertices_[static_cast<std::size_t>(i)]; }

  int addVertex(const VertexPtr& v) {
    const int index = vertexCount();
    vertices_.push_back(v);
    inputs_.push_back(AllPortsFinder::inputPortOf(*v));
    outputs_.push_back(AllPortsFinder::allOutputPorts(*v));
    if (inputs_.back()) inputOwner_.try_emplace(inputs_.back()->id(), index);
    for (const auto& p : outputs_.back()) outputOwner_.try_emplace(p, index);
    return index;
  }

  int addConnector(const Connector& c) {
    const int index = static_cast<int>(connectors_.size());
    connectors_.push_back(c);
    alive_.push_back(true);
    byTo_[c.to.id()].push_back(index);
    byFrom_[c.from].push_back(index);
    return index;
  }

  void removeConnector(int index) { alive_[static_cast<std::size_t>(index)] = false; }
  const Connector& connector(int index) const { return connectors_[static_cast<std::size_t>(index)]; }
  bool alive(int index) const { return alive_[static_cast<std::size_t>(index)]; }

  const std::optional<InputPort>& inputOf(int v) const { return inputs_[static_cast<std::size_t>(v)]; }
  const std::vector<OutputPort>& outputsOf(int v) const { return outputs_[static_cast<std::size_t>(v)]; }

  int ownerOfOutput(const OutputPort& port) const {
    auto it = outputOwner_.find(port);
    if (it == outputOwner_.end()) throwDangling();
    return it->second;
  }
  int ownerOfInput(const InputPort& port) const {
    auto it = inputOwner_.find(port.id());
    if (it == inputOwner_.end()) throwDangling();
    return it->second;
  }

  // Live connectors ending at the vertex's input port, in list order.
  std::vector<int> connectorsTo(int v) const {
    std::vector<int> out;
    const auto& in = inputOf(v);
    if (!in) return out;
    auto it = byTo_.find(in->id());
    if (it == byTo_.end()) return out;
    for (int c : it->second) {
      if (alive(c)) out.push_back(c);
    }
    return out;
  }

  // Live connectors leaving the port, in list order.
  template <typename F>
  void forEachConnectorFrom(const OutputPort& port, F&& f) const {
    auto it = byFrom_.find(port);
    if (it == byFrom_.end()) return;
    for (int c : it->second) {
      if (alive(c)) f(c);
    }
  }

  std::vector<int> upstream(int v) const {
    std::vector<int> out;
    for (int c : connectorsTo(v)) out.push_back(ownerOfOutput(connector(c).from));
    return out;
  }

  // Downstream vertices port by port, duplicates kept.
  std::vector<int> downstream(int v) const {
    std::vector<int> out;
    for (const auto& port : outputsOf(v)) {
      forEachConnectorFrom(port, [&](int c) { out.push_back(ownerOfInput(connector(c).to)); });
    }
    return out;
  }

  // Downstream vertex to its last connector, keyed in order of first appearance.
  std::vector<std::pair<int, int>> downstreamWithConnectors(int v) const {
    std::vector<std::pair<int, int>> out;
    std::unordered_map<int, std::size_t> slot;
    for (const auto& port : outputsOf(v)) {
      forEachConnectorFrom(port, [&](int c) {
        const int target = ownerOfInput(connector(c).to);
        auto [it, inserted] = slot.try_emplace(target, out.size());
        if (inserted) {
          out.emplace_back(target, c);
        } else {
          out[it->second].second = c;
        }
      });
    }
    return out;
  }

  // The first live connector (in list order) from any output of `from` to the input of `to`.
  std::optional<int> firstConnector(int from, int to) const {
    const auto& in = inputOf(to);
    if (!in) return std::nullopt;
    std::optional<int> best;
    for (const auto& port : outputsOf(from)) {
      forEachConnectorFrom(port, [&](int c) {
        if (connector(c).to == *in && (!best || c < *best)) best = c;
      });
    }
    return best;
  }

  std::vector<Connector> liveConnectors() const {
    std::vector<Connector> out;
    for (std::size_t i = 0; i < connectors_.size(); ++i) {
      if (alive_[i]) out.push_back(connectors_[i]);
    }
    return out;
  }

  std::vector<VertexPtr> vertices() const { return vertices_; }

 private:
  std::vector<VertexPtr> vertices_;
  std::vector<std::optional<InputPort>> inputs_;
  std::vector<std::vector<OutputPort>> outputs_;
  std::unordered_map<std::int64_t, int> inputOwner_;
  std::unordered_map<OutputPort, int, OutputPortHash> outputOwner_;
  std::vector<Connector> connectors_;
  std::vector<bool> alive_;
  std::unordered_map<std::int64_t, std::vector<int>> byTo_;
  std::unordered_map<OutputPort, std::vector<int>, OutputPortHash> byFrom_;
};

// Finds the layer of each vertex of `graph` in a layer map (by identity, else by value).
std::vector<int> layersByIndex(const IndexedGraph& graph, const LayerMap& layers) {
  std::unordered_map<const Vertex*, int> byPointer;
  std::unordered_multimap<std::size_t, std::pair<const Vertex*, int>> byHash;
  for (const auto& [v, layer] : layers) {
    byPointer.try_emplace(v.get(), layer);
    byHash.emplace(v->hashCode(), std::make_pair(v.get(), layer));
  }
  std::vector<int> out(static_cast<std::size_t>(graph.vertexCount()), -1);
  for (int i = 0; i < graph.vertexCount(); ++i) {
    const Vertex& v = *graph.vertex(i);
    if (auto it = byPointer.find(&v); it != byPointer.end()) {
      out[static_cast<std::size_t>(i)] = it->second;
      continue;
    }
    auto [lo, hi] = byHash.equal_range(v.hashCode());
    for (auto it = lo; it != hi; ++it) {
      if (it->second.first->equals(v)) {
        out[static_cast<std::size_t>(i)] = it->second.second;
        break;
      }
    }
    if (out[static_cast<std::size_t>(i)] < 0) throw GraphLayoutError("A vertex of the graph has no layer");
  }
  return out;
}

// The working state of the ordering stages: layers of vertex indices into the working graph.
struct OrderingState {
  IndexedGraph graph;
  std::vector<std::vector<int>> layers;
  std::vector<int> layerOf;
  std::vector<int> positionOf;

  explicit OrderingState(const RenderGraph& rg) : graph(*rg.graph) {
    std::unordered_map<const Vertex*, int> index;
    for (int i = 0; i < graph.vertexCount(); ++i) index.try_emplace(graph.vertex(i).get(), i);
    layerOf.assign(static_cast<std::size_t>(graph.vertexCount()), -1);
    positionOf.assign(static_cast<std::size_t>(graph.vertexCount()), -1);
    for (std::size_t l = 0; l < rg.layers.size(); ++l) {
      std::vector<int> layer;
      for (const auto& v : rg.layers[l]) {
        auto it = index.find(v.get());
        if (it == index.end()) throw GraphLayoutError("A layer holds a vertex that is not in the graph");
        layerOf[static_cast<std::size_t>(it->second)] = static_cast<int>(l);
        positionOf[static_cast<std::size_t>(it->second)] = static_cast<int>(layer.size());
        layer.push_back(it->second);
      }
      layers.push_back(std::move(layer));
    }
  }

  // Position of `v` in layer `l`, or -1 when it is not there.
  int positionIn(int v, int l) const {
    return layerOf[static_cast<std::size_t>(v)] == l ? positionOf[static_cast<std::size_t>(v)] : -1;
  }

  void writeBack(RenderGraph& rg) const {
    for (std::size_t l = 0; l < layers.size(); ++l) {
      auto& out = rg.layers[l];
      for (std::size_t p = 0; p < layers[l].size(); ++p) out[p] = graph.vertex(layers[l][p]);
    }
  }
};

}  // namespace

std::vector<Connector> CyclesAnalyzer::getConnectorsToRevert(const Graph& graph) {
  IndexedGraph g(graph);
  const int n = g.vertexCount();
  std::vector<Connector> found;
  std::vector<char> visited(static_cast<std::size_t>(n), 0);
  std::vector<char> onPath(static_cast<std::size_t>(n), 0);
  struct Frame {
    int vertex;
    std::vector<int> incoming;  // taken when the vertex is entered
    std::size_t remaining;      // walked from the last to the first
  };
  std::vector<Frame> stack;
  auto enter = [&](int v) {
    visited[static_cast<std::size_t>(v)] = 1;
    onPath[static_cast<std::size_t>(v)] = 1;
    auto incoming = g.connectorsTo(v);
    const std::size_t count = incoming.size();
    stack.push_back({v, std::move(incoming), count});
  };
  for (int start = 0; start < n; ++start) {
    if (visited[static_cast<std::size_t>(start)]) continue;
    enter(start);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.remaining == 0) {
        onPath[static_cast<std::size_t>(top.vertex)] = 0;
        stack.pop_back();
        continue;
      }
      const int c = top.incoming[--top.remaining];
      const Connector connector = g.connector(c);
      const int source = g.ownerOfOutput(connector.from);
      if (onPath[static_cast<std::size_t>(source)]) {
        if (std::find(found.begin(), found.end(), connector) == found.end()) found.push_back(connector);
        g.removeConnector(c);
      } else if (!visited[static_cast<std::size_t>(source)]) {
        enter(source);
      }
    }
  }
  return found;
}

LayerMap LayersAssigner::assignVerticalLayers(const Graph& graph) {
  IndexedGraph g(graph);
  const int n = g.vertexCount();
  std::vector<std::vector<int>> upstream(static_cast<std::size_t>(n));
  std::vector<std::vector<int>> downstreamOf(static_cast<std::size_t>(n));
  std::vector<int> pending(static_cast<std::size_t>(n), 0);
  for (int v = 0; v < n; ++v) {
    upstream[static_cast<std::size_t>(v)] = g.upstream(v);
    for (int u : upstream[static_cast<std::size_t>(v)]) downstreamOf[static_cast<std::size_t>(u)].push_back(v);
    pending[static_cast<std::size_t>(v)] = static_cast<int>(upstream[static_cast<std::size_t>(v)].size());
  }
  // A vertex's layer is one more than the highest layer among its upstream vertices: the pass in
  // which all of them have a layer. Computed in topological order instead of by repeated passes.
  std::vector<int> layer(static_cast<std::size_t>(n), 0);
  std::vector<int> ready;
  for (int v = 0; v < n; ++v) {
    if (pending[static_cast<std::size_t>(v)] == 0) ready.push_back(v);
  }
  int done = 0;
  while (!ready.empty()) {
    const int u = ready.back();
    ready.pop_back();
    ++done;
    for (int w : downstreamOf[static_cast<std::size_t>(u)]) {
      layer[static_cast<std::size_t>(w)] = std::max(layer[static_cast<std::size_t>(w)], layer[static_cast<std::size_t>(u)] + 1);
      if (--pending[static_cast<std::size_t>(w)] == 0) ready.push_back(w);
    }
  }
  // The pass-by-pass assignment would never end on a cycle.
  if (done != n) throw GraphCycleError(kCyclingConnectorsMessage);
  // Order of assignment: by pass, and within a pass from the last vertex to the first.
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int la = layer[static_cast<std::size_t>(a)];
    const int lb = layer[static_cast<std::size_t>(b)];
    return la != lb ? la < lb : a > b;
  });
  LayerMap out;
  out.reserve(static_cast<std::size_t>(n));
  for (int v : order) out.emplace_back(g.vertex(v), layer[static_cast<std::size_t>(v)]);
  return out;
}

RenderGraph ComponentsOrderer::buildInitialLayersWithDummies(const Graph& graph, const LayerMap& layers) {
  IndexedGraph g(graph);
  std::vector<int> layerOf = layersByIndex(g, layers);
  int highest = 0;
  for (const auto& entry : layers) highest = std::max(highest, entry.second);
  std::vector<std::vector<int>> buckets(static_cast<std::size_t>(highest) + 1);
  for (int v = 0; v < g.vertexCount(); ++v) buckets[static_cast<std::size_t>(layerOf[static_cast<std::size_t>(v)])].push_back(v);

  for (int l = 0; l <= highest; ++l) {
    // Placeholders of this layer were appended while the layer above was processed.
    for (std::size_t i = 0; i < buckets[static_cast<std::size_t>(l)].size(); ++i) {
      const int v = buckets[static_cast<std::size_t>(l)][i];
      for (const auto& [target, c] : g.downstreamWithConnectors(v)) {
        if (layerOf[static_cast<std::size_t>(target)] - l <= 1) continue;
        const Connector longConnector = g.connector(c);
        VertexPtr dummy = graph.createDummyVertexAndVerifyIt();
        const int d = g.addVertex(dummy);
        layerOf.push_back(l + 1);
        auto first = g.firstConnector(v, target);
        if (!first) throw ostrel_common::StateError("No element");
        g.removeConnector(*first);
        const auto dummyIn = AllPortsFinder::inputPortOf(*dummy);
        const auto dummyOut = AllPortsFinder::allOutputPorts(*dummy);
        if (!dummyIn || dummyOut.empty()) throw GraphLayoutError("A placeholder vertex needs an input and an output port");
        g.addConnector({*dummyIn, longConnector.from});
        g.addConnector({longConnector.to, dummyOut.front()});
        buckets[static_cast<std::size_t>(l) + 1].push_back(d);
      }
    }
  }

  RenderGraph out;
  out.graph = graph.withLists(g.vertices(), g.liveConnectors());
  for (const auto& bucket : buckets) {
    std::vector<VertexPtr> layer;
    layer.reserve(bucket.size());
    for (int v : bucket) layer.push_back(g.vertex(v));
    out.layers.push_back(std::move(layer));
  }
  return out;
}

double medianValue(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  if (n % 2 == 1) return values[n / 2];
  return (values[n / 2 - 1] + values[n / 2]) / 2;
}

void ComponentsOrderer::positionUsingMedian(RenderGraph& renderGraph) {
  OrderingState s(renderGraph);
  for (std::size_t i = 1; i < s.layers.size(); ++i) {
    auto& layer = s.layers[i];
    std::vector<double> value(layer.size());
    for (std::size_t p = 0; p < layer.size(); ++p) {
      std::vector<double> positions;
      for (int u : s.graph.upstream(layer[p])) positions.push_back(s.positionIn(u, static_cast<int>(i) - 1));
      value[p] = positions.empty() ? static_cast<double>(p) : medianValue(std::move(positions));
    }
    std::vector<std::size_t> order(layer.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return value[a] < value[b]; });
    std::vector<int> sorted;
    sorted.reserve(layer.size());
    for (std::size_t p : order) sorted.push_back(layer[p]);
    layer = std::move(sorted);
    for (std::size_t p = 0; p < layer.size(); ++p) s.positionOf[static_cast<std::size_t>(layer[p])] = static_cast<int>(p);
  }
  s.writeBack(renderGraph);
}

namespace {

// Pairs (a of `left`, b of `right`) with b < a: crossings when `left` stands before `right`.
// Both lists are sorted, so one merge counts them.
std::int64_t crossings(const std::vector<int>& left, const std::vector<int>& right) {
  std::int64_t count = 0;
  std::size_t below = 0;  // elements of `right` smaller than the current `a`
  for (int a : left) {
    while (below < right.size() && right[below] < a) ++below;
    count += static_cast<std::int64_t>(below);
  }
  return count;
}

// Transposition is repeated until no swap helps. On adversarial graphs that can take very many
// passes; past this much work the ordering found so far is kept.
constexpr std::int64_t kTranspositionWorkBudget = 200'000'000;

}  // namespace

void ComponentsOrderer::positionUsingTransposing(RenderGraph& renderGraph) {
  OrderingState s(renderGraph);
  if (s.layers.size() < 2) return;
  std::vector<std::vector<int>> downstream(static_cast<std::size_t>(s.graph.vertexCount()));
  for (int v = 0; v < s.graph.vertexCount(); ++v) downstream[static_cast<std::size_t>(v)] = s.graph.downstream(v);
  std::int64_t work = 0;
  bool swapped = true;
  std::vector<std::vector<int>> below;
  while (swapped && work < kTranspositionWorkBudget) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < s.layers.size(); ++i) {
      auto& layer = s.layers[i];
      const int next = static_cast<int>(i) + 1;
      // The next layer does not move while this one is scanned: its positions are read once.
      below.resize(layer.size());
      for (std::size_t j = 0; j < layer.size(); ++j) {
        auto& positions = below[j];
        positions.clear();
        for (int w : downstream[static_cast<std::size_t>(layer[j])]) positions.push_back(s.positionIn(w, next));
        std::sort(positions.begin(), positions.end());
      }
      work += static_cast<std::int64_t>(layer.size());
      for (std::size_t j = 0; j + 1 < layer.size(); ++j) {
        work += static_cast<std::int64_t>(below[j].size() + below[j + 1].size());
        if (crossings(below[j + 1], below[j]) < crossings(below[j], below[j + 1])) {
          std::swap(layer[j], layer[j + 1]);
          std::swap(below[j], below[j + 1]);
          s.positionOf[static_cast<std::size_t>(layer[j])] = static_cast<int>(j);
          s.positionOf[static_cast<std::size_t>(layer[j + 1])] = static_cast<int>(j + 1);
          swapped = true;
        }
      }
    }
  }
  s.writeBack(renderGraph);
}

RenderGraph ComponentsOrderer::minimizeCrossings(const Graph& graph, const LayerMap& layers) {
  RenderGraph rg = buildInitialLayersWithDummies(graph, layers);
  positionUsingMedian(rg);
  positionUsingTransposing(rg);
  return rg;
}

namespace {

// Nodes of the layout tree. A vertex with several parents is a node once under each of them, so
// the tree can be far larger than the graph; past this size the layout is refused.
constexpr double kMaxTreeNodes = 2'000'000;

// Working node of the tree layout, in a flat breadth-first array: children of a node are
// contiguous, siblings are neighbours.
struct DrawNode {
  int parent = -1;
  int firstChild = -1;
  int childCount = 0;
  int depth = 0;
  int number = 1;
  double x = -1;
  double mod = 0;
  double change = 0;
  double shift = 0;
  int thread = -1;
  int ancestor = -1;
};

class BuchheimLayout {
 public:
  explicit BuchheimLayout(std::vector<DrawNode> nodes) : n_(std::move(nodes)) {}

  void run() {
    firstWalk();
    const double min = secondWalk();
    if (min < 0) {
      for (auto& node : n_) node.x += -min;
    }
  }

  const std::vector<DrawNode>& nodes() const { return n_; }

 private:
  static constexpr double kDistance = 1.0;

  DrawNode& at(int i) { return n_[static_cast<std::size_t>(i)]; }
  int left(int v) { return at(v).thread >= 0 ? at(v).thread : (at(v).childCount ? at(v).firstChild : -1); }
  int right(int v) {
    return at(v).thread >= 0 ? at(v).thread : (at(v).childCount ? at(v).firstChild + at(v).childCount - 1 : -1);
  }
  int leftBrother(int v) { return at(v).number > 1 ? v - 1 : -1; }
  int leftmostSibling(int v) { return at(v).number > 1 ? at(at(v).parent).firstChild : -1; }

  void placeLeaf(int v) {
    const int brother = leftBrother(v);
    at(v).x = leftmostSibling(v) >= 0 ? at(brother).x + kDistance : 0.0;
  }

  void placeInner(int v) {
    executeShifts(v);
    const DrawNode& node = at(v);
    const double midpoint = (at(node.firstChild).x + at(node.firstChild + node.childCount - 1).x) / 2;
    const int brother = leftBrother(v);
    if (brother >= 0) {
      at(v).x = at(brother).x + kDistance;
      at(v).mod = at(v).x - midpoint;
    } else {
      at(v).x = midpoint;
    }
  }

  // Post-order with an explicit stack (deep trees must not exhaust the call stack).
  void firstWalk() {
    struct Frame {
      int node;
      int nextChild;
      int defaultAncestor;
    };
    std::vector<Frame> stack{{0, 0, -1}};
    while (!stack.empty()) {
      Frame& f = stack.back();
      const DrawNode& node = at(f.node);
      if (node.childCount == 0) {
        placeLeaf(f.node);
      } else if (f.nextChild < node.childCount) {
        if (f.nextChild == 0) f.defaultAncestor = node.firstChild;
        stack.push_back({node.firstChild + f.nextChild, 0, -1});
        continue;
      } else {
        placeInner(f.node);
      }
      const int done = f.node;
      stack.pop_back();
      if (!stack.empty()) {
        Frame& parent = stack.back();
        parent.defaultAncestor = apportion(done, parent.defaultAncestor);
        ++parent.nextChild;
      }
    }
  }

  int apportion(int v, int defaultAncestor) {
    const int w = leftBrother(v);
    if (w < 0) return defaultAncestor;
    int vir = v;
    int vor = v;
    int vil = w;
    int vol = leftmostSibling(v);
    double sir = at(v).mod;
    double sor = at(v).mod;
    double sil = at(vil).mod;
    double sol = at(vol).mod;
    while (right(vil) >= 0 && left(vir) >= 0) {
      vil = right(vil);
      vir = left(vir);
      vol = left(vol);
      vor = right(vor);
      at(vor).ancestor = v;
      const double shift = (at(vil).x + sil) - (at(vir).x + sir) + kDistance;
      if (shift > 0) {
        moveSubtree(ancestor(vil, v, defaultAncestor), v, shift);
        sir += shift;
        sor += shift;
      }
      sil += at(vil).mod;
      sir += at(vir).mod;
      sol += at(vol).mod;
      sor += at(vor).mod;
    }
    if (right(vil) >= 0 && right(vor) < 0) {
      at(vor).thread = right(vil);
      at(vor).mod += sil - sor;
    } else {
      if (left(vir) >= 0 && left(vol) < 0) {
        at(vol).thread = left(vir);
        at(vol).mod += sir - sol;
      }
      defaultAncestor = v;
    }
    return defaultAncestor;
  }

  int ancestor(int vil, int v, int defaultAncestor) {
    const int a = at(vil).ancestor;
    return at(a).parent == at(v).parent ? a : defaultAncestor;
  }

  void moveSubtree(int wl, int wr, double shift) {
    const double subtrees = at(wr).number - at(wl).number;
    at(wr).change -= shift / subtrees;
    at(wr).shift += shift;
    at(wl).change += shift / subtrees;
    at(wr).x += shift;
    at(wr).mod += shift;
  }

  void executeShifts(int v) {
    double shift = 0;
    double change = 0;
    const DrawNode& node = at(v);
    for (int c = node.firstChild + node.childCount - 1; c >= node.firstChild; --c) {
      at(c).x += shift;
      at(c).mod += shift;
      change += at(c).change;
      shift += at(c).shift + change;
    }
  }

  // Pre-order: each node's x grows by the mods of its ancestors. Parents precede their children
  // in the breadth-first array, so one forward sweep does it.
  double secondWalk() {
    std::vector<double> m(n_.size(), 0);
    double min = 0;
    for (std::size_t i = 0; i < n_.size(); ++i) {
      DrawNode& node = n_[i];
      if (node.parent >= 0) {
        const auto p = static_cast<std::size_t>(node.parent);
        m[i] = m[p] + n_[p].mod;
      }
      node.x += m[i];
      if (i == 0 || node.x < min) min = node.x;
    }
    return min;
  }

  std::vector<DrawNode> n_;
};

}  // namespace

std::vector<std::vector<double>> HorizontalCoordinatesAssignerBuchheim::computeHorizontalCenters(
    const RenderGraph& renderGraph) const {
  OrderingState s(renderGraph);
  const int count = s.graph.vertexCount();
  // Children of a vertex: its distinct downstream vertices in the next layer, in layer order.
  std::vector<std::vector<int>> children(static_cast<std::size_t>(count));
  for (int v = 0; v < count; ++v) {
    const int next = s.layerOf[static_cast<std::size_t>(v)] + 1;
    if (next <= 0) continue;
    auto& list = children[static_cast<std::size_t>(v)];
    for (int w : s.graph.downstream(v)) {
      if (s.layerOf[static_cast<std::size_t>(w)] == next) list.push_back(w);
    }
    std::sort(list.begin(), list.end(), [&](int a, int b) {
      return s.positionOf[static_cast<std::size_t>(a)] < s.positionOf[static_cast<std::size_t>(b)];
    });
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  // Count the tree before building it.
  std::vector<double> paths(static_cast<std::size_t>(count), 0);
  double total = 1;
  for (std::size_t l = 0; l < s.layers.size(); ++l) {
    for (int v : s.layers[l]) {
      if (l == 0) paths[static_cast<std::size_t>(v)] = 1;
      total += paths[static_cast<std::size_t>(v)];
      for (int c : children[static_cast<std::size_t>(v)]) paths[static_cast<std::size_t>(c)] += paths[static_cast<std::size_t>(v)];
    }
    if (total > kMaxTreeNodes) throw GraphLayoutError("The graph has too many paths to lay out");
  }

  // Build the tree breadth first under a virtual root whose children are the first layer.
  std::vector<DrawNode> nodes(1);
  std::vector<int> vertexOf{-1};
  nodes[0].ancestor = 0;
  nodes.reserve(static_cast<std::size_t>(total));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const std::vector<int>& kids =
        i == 0 ? (s.layers.empty() ? std::vector<int>{} : s.layers[0]) : children[static_cast<std::size_t>(vertexOf[i])];
    if (kids.empty()) continue;
    nodes[i].firstChild = static_cast<int>(nodes.size());
    nodes[i].childCount = static_cast<int>(kids.size());
    const int depth = nodes[i].depth + 1;
    for (std::size_t k = 0; k < kids.size(); ++k) {
      DrawNode child;
      child.parent = static_cast<int>(i);
      child.depth = depth;
      child.number = static_cast<int>(k) + 1;
      child.ancestor = static_cast<int>(nodes.size());
      nodes.push_back(child);
      vertexOf.push_back(kids[k]);
    }
  }

  BuchheimLayout layout(std::move(nodes));
  layout.run();

  std::vector<std::vector<double>> levels;
  for (const auto& node : layout.nodes()) {
    if (node.depth == 0) continue;
    const auto level = static_cast<std::size_t>(node.depth) - 1;
    if (levels.size() <= level) levels.resize(level + 1);
    levels[level].push_back(node.x * siblingDistance_);
  }
  return levels;
}

FixedComponentSizeRenderGraphVisualizer::FixedComponentSizeRenderGraphVisualizer(
    std::shared_ptr<BoardComponentsFactory> factory, double componentHeight, double componentWidth,
    std::optional<double> itemsSpacing, std::optional<double> layersSpacing)
    : factory_(std::move(factory)),
      componentWidth_(componentWidth),
      componentHeight_(componentHeight),
      layersSpacing_(layersSpacing.value_or(3 * componentHeight)),
      horizontalCoordinatesAssigner_(componentWidth + itemsSpacing.value_or(componentWidth / 2)) {}

std::vector<BoardComponentPtr> FixedComponentSizeRenderGraphVisualizer::getBoardComponents(
    bool horizontal, LinePathType linePathType, const RenderGraph& renderGraph) {
  const auto centers = horizontalCoordinatesAssigner_.computeHorizontalCenters(renderGraph);
  IndexedGraph g(*renderGraph.graph);
  std::unordered_map<const Vertex*, int> index;
  for (int i = 0; i < g.vertexCount(); ++i) index.try_emplace(g.vertex(i).get(), i);
  std::vector<std::optional<QPointF>> centreOf(static_cast<std::size_t>(g.vertexCount()));
  const QPointF half(componentWidth_ / 2, componentHeight_ / 2);

  std::vector<BoardComponentPtr> vertexComponents;
  for (std::size_t k = 0; k < renderGraph.layers.size(); ++k) {
    const auto& layer = renderGraph.layers[k];
    for (std::size_t p = 0; p < layer.size(); ++p) {
      if (k >= centers.size() || p >= centers[k].size()) throw GraphLayoutError("A vertex has no coordinate");
      const double c = centers[k][p];
      const double along = static_cast<double>(k) * layersSpacing_;
      const QPointF corner = horizontal ? QPointF(along, c) : QPointF(c, along);
      const QPointF centre = corner + half;
      if (auto it = index.find(layer[p].get()); it != index.end()) centreOf[static_cast<std::size_t>(it->second)] = centre;
      vertexComponents.push_back(factory_->get(centre, horizontal, layer[p]));
    }
  }

  // One line per (source, target) pair, in order of the pair's first connector.
  struct Group {
    int source;
    int target;
    std::vector<std::string> labels;
    int connectorCount = 0;
    bool firstFromMarker = false;
  };
  std::vector<Group> groups;
  std::unordered_map<std::int64_t, std::size_t> groupOf;
  for (const auto& c : g.liveConnectors()) {
    const int source = g.ownerOfOutput(c.from);
    const int target = g.ownerOfInput(c.to);
    const std::int64_t key = (static_cast<std::int64_t>(source) << 32) | static_cast<std::uint32_t>(target);
    auto [it, inserted] = groupOf.try_emplace(key, groups.size());
    if (inserted) groups.push_back({source, target, {}, 0, c.from.isConnectionMarker()});
    Group& group = groups[it->second];
    if (c.from.isLabeled()) group.labels.push_back(c.from.label());
    ++group.connectorCount;
  }
  const QPointF edgeOffset = horizontal ? QPointF(componentWidth_ / 2, 0) : QPointF(0, componentHeight_ / 2);
  std::vector<BoardComponentPtr> out;
  out.reserve(groups.size() + vertexComponents.size());
  for (auto& group : groups) {
    const auto& from = centreOf[static_cast<std::size_t>(group.source)];
    const auto& to = centreOf[static_cast<std::size_t>(group.target)];
    if (!from || !to) throw GraphLayoutError("A connected vertex is in no layer");
    LineComponentIcon icon;
    std::optional<QRgb> color;
    if (group.connectorCount == 1 && group.firstFromMarker) {
      icon = {ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF06A, ostrel_ui_kit::UIKitIconFamily::light), kWarningLineColor};
      color = kWarningLineColor;
    }
    out.push_back(std::make_shared<LineComponent>(*from + edgeOffset, *to - edgeOffset, std::move(group.labels),
                                                  std::move(icon), color, horizontal, linePathType));
  }
  for (auto& component : vertexComponents) out.push_back(std::move(component));
  return out;
}

std::vector<BoardComponentPtr> SugiyamaRenderer::getBoardComponents(const Graph& graph, bool horizontal,
                                                                    LinePathType linePathType) {
  if (!CyclesAnalyzer::getConnectorsToRevert(graph).empty()) throw GraphCycleError(kCyclingConnectorsMessage);
  const LayerMap layers = LayersAssigner::assignVerticalLayers(graph);
  const RenderGraph renderGraph = ComponentsOrderer::minimizeCrossings(graph, layers);
  return visualizer_->getBoardComponents(horizontal, linePathType, renderGraph);
}

}  // namespace varnook::common

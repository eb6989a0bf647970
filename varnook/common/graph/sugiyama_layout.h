#pragma once
// Layered (Sugiyama-style) layout of a block graph: reject cycles, assign layers by longest path
// from the roots, cut long connectors with placeholder vertices, order each layer by medians and
// neighbour transpositions, and place the vertices with the Buchheim-Juenger-Leipert tree layout.
// The caller's graph is never modified.
#include <QPointF>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "varnook/common/board/board_component.h"
#include "varnook/common/graph/graph_model.h"
#include "varnook/common/graph/line_component.h"

namespace varnook::common {

// The graph cannot be laid out (a vertex without a layer, or a graph whose layout tree would be
// unreasonably large because of many paths through shared vertices).
class GraphLayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Vertex to layer number, in the order the layers were assigned.
using LayerMap = std::vector<std::pair<VertexPtr, int>>;

struct RenderGraph {
  // Ordered vertices of each layer, placeholders included.
  std::vector<std::vector<VertexPtr>> layers;
  // A copy of the input graph with placeholders and rerouted connectors.
  std::shared_ptr<const Graph> graph;
};

struct CyclesAnalyzer {
  // The connectors that close a cycle; empty for an acyclic graph.
  static std::vector<Connector> getConnectorsToRevert(const Graph& graph);
};

struct LayersAssigner {
  // Roots get 0; every other vertex the length of the longest path from a root. Throws
  // GraphCycleError for a cyclic graph, DanglingPortError for a dangling source port.
  static LayerMap assignVerticalLayers(const Graph& graph);
};

struct ComponentsOrderer {
  static RenderGraph minimizeCrossings(const Graph& graph, const LayerMap& layers);
  static RenderGraph buildInitialLayersWithDummies(const Graph& graph, const LayerMap& layers);
  // One downward pass: each layer sorted (stably) by the median position of its upstream vertices.
  static void positionUsingMedian(RenderGraph& renderGraph);
  // Neighbour swaps that strictly reduce crossings with the next layer, repeated while any helps.
  static void positionUsingTransposing(RenderGraph& renderGraph);
};

// Median of a non-empty list (mean of the two middle values for an even count).
double medianValue(std::vector<double> values);

class HorizontalCoordinatesAssignerBuchheim {
 public:
  explicit HorizontalCoordinatesAssignerBuchheim(double siblingDistance) : siblingDistance_(siblingDistance) {}
  double siblingDistance() const { return siblingDistance_; }
  // One list of centres per layer, in board units along the layer.
  std::vector<std::vector<double>> computeHorizontalCenters(const RenderGraph& renderGraph) const;

 private:
  double siblingDistance_;
};

class BoardComponentsFactory {
 public:
  virtual ~BoardComponentsFactory() = default;
  // The component of `vertex` whose box is centred on `centre`.
  virtual BoardComponentPtr get(QPointF centre, bool horizontal, const VertexPtr& vertex) = 0;
};

class RenderGraphVisualizer {
 public:
  virtual ~RenderGraphVisualizer() = default;
  virtual std::vector<BoardComponentPtr> getBoardComponents(bool horizontal, LinePathType linePathType,
                                                            const RenderGraph& renderGraph) = 0;
};

class FixedComponentSizeRenderGraphVisualizer : public RenderGraphVisualizer {
 public:
  // Height before width. Defaults: itemsSpacing = width / 2, layersSpacing = 3 x height.
  FixedComponentSizeRenderGraphVisualizer(std::shared_ptr<BoardComponentsFactory> factory, double componentHeight,
                                          double componentWidth, std::optional<double> itemsSpacing = std::nullopt,
                                          std::optional<double> layersSpacing = std::nullopt);

  std::vector<BoardComponentPtr> getBoardComponents(bool horizontal, LinePathType linePathType,
                                                    const RenderGraph& renderGraph) override;

 private:
  std::shared_ptr<BoardComponentsFactory> factory_;
  double componentWidth_;
  double componentHeight_;
  double layersSpacing_;
  HorizontalCoordinatesAssignerBuchheim horizontalCoordinatesAssigner_;
};

class SugiyamaRenderer {
 public:
  explicit SugiyamaRenderer(std::shared_ptr<RenderGraphVisualizer> visualizer) : visualizer_(std::move(visualizer)) {}
  // Connector lines first, then one component per vertex in layer order. Throws GraphCycleError
  // with the cycling-connectors message for a cyclic graph.
  std::vector<BoardComponentPtr> getBoardComponents(const Graph& graph, bool horizontal,
                                                    LinePathType linePathType = LinePathType::curve);

 private:
  std::shared_ptr<RenderGraphVisualizer> visualizer_;
};

}  // namespace varnook::common

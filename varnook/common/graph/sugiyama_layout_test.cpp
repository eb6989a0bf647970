#include "varnook/common/graph/sugiyama_layout.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <map>

#include "varnook/common/graph/testing/graph_test_vertices.h"

namespace varnook::common {
namespace {

using testing::Classifier;
using testing::connect;
using testing::nameOf;
using testing::Sink;
using testing::SourceBlock;
using testing::Station;

// A vertex component that only remembers where it was put.
class PlacedVertex : public BoardComponent {
 public:
  PlacedVertex(QPointF centre, VertexPtr vertex) : centre(centre), vertex(std::move(vertex)) {}
  bool equals(const BoardComponent& other) const override {
    const auto* o = dynamic_cast<const PlacedVertex*>(&other);
    return o && o->centre == centre && o->vertex == vertex;
  }
  void paint(QPainter&) const override {}
  QPointF centre;
  VertexPtr vertex;
};

class RecordingFactory : public BoardComponentsFactory {
 public:
  BoardComponentPtr get(QPointF centre, bool, const VertexPtr& vertex) override {
    return std::make_shared<PlacedVertex>(centre, vertex);
  }
};

struct Layout {
  std::vector<const LineComponent*> lines;
  std::vector<const PlacedVertex*> vertices;
  std::vector<BoardComponentPtr> all;

  QPointF centreOf(const std::string& name) const {
    for (const auto* v : vertices) {
      if (nameOf(v->vertex) == name) return v->centre;
    }
    ADD_FAILURE() << "no vertex " << name;
    return {};
  }
  std::vector<QPointF> placeholderCentres() const {
    std::vector<QPointF> out;
    for (const auto* v : vertices) {
      if (dynamic_cast<const MetricsDummyVertex*>(v->vertex.get())) out.push_back(v->centre);
    }
    return out;
  }
};

Layout layOut(const Graph& graph, double height, double width, bool horizontal = true,
              std::optional<double> itemsSpacing = std::nullopt, std::optional<double> layersSpacing = std::nullopt) {
  auto visualizer = std::make_shared<FixedComponentSizeRenderGraphVisualizer>(std::make_shared<RecordingFactory>(),
                                                                              height, width, itemsSpacing, layersSpacing);
  SugiyamaRenderer renderer(visualizer);
  Layout out;
  out.all = renderer.getBoardComponents(graph, horizontal, LinePathType::squared);
  bool seenVertex = false;
  for (const auto& c : out.all) {
    if (const auto* line = dynamic_cast<const LineComponent*>(c.get())) {
      EXPECT_FALSE(seenVertex) << "lines come before vertices";
      out.lines.push_back(line);
    } else {
      seenVertex = true;
      out.vertices.push_back(dynamic_cast<const PlacedVertex*>(c.get()));
    }
  }
  return out;
}

std::vector<std::string> layerNames(const std::vector<VertexPtr>& layer) {
  std::vector<std::string> out;
  for (const auto& v : layer) out.push_back(nameOf(v));
  return out;
}

// A -> B -> C and A -> C: C sits in layer 2, a placeholder after B in layer 1 carries A -> C.
// Tree: root(A(B(C), P(C))); Buchheim gives A 0.5, B 0, P 1, and level 2 is [0, 1] of which C
// (the only vertex of layer 2) takes the first. Sibling distance 100 + 50, layers 3 x 50 apart.
TEST(SugiyamaLayout, LongConnectorGetsAPlaceholderAndHandDerivedCoordinates) {
  auto a = std::make_shared<SourceBlock>("A");
  auto b = std::make_shared<Station>("B");
  auto c = std::make_shared<Sink>("C");
  ProjectMetricsGraph graph({a, b, c}, {connect(a, b), connect(b, c), connect(a, c)});

  const auto layers = LayersAssigner::assignVerticalLayers(graph);
  std::map<std::string, int> layerOf;
  for (const auto& [v, l] : layers) layerOf[nameOf(v)] = l;
  EXPECT_EQ(layerOf, (std::map<std::string, int>{{"A", 0}, {"B", 1}, {"C", 2}}));

  const RenderGraph rg = ComponentsOrderer::minimizeCrossings(graph, layers);
  ASSERT_EQ(rg.layers.size(), 3u);
  EXPECT_EQ(layerNames(rg.layers[1]), (std::vector<std::string>{"B", "*"}));
  EXPECT_EQ(graph.connectors().size(), 3u) << "the caller's graph is untouched";
  EXPECT_EQ(rg.graph->connectors().size(), 4u);

  const auto layout = layOut(graph, 50, 100);
  EXPECT_EQ(layout.centreOf("A"), QPointF(50, 100));
  EXPECT_EQ(layout.centreOf("B"), QPointF(200, 25));
  EXPECT_EQ(layout.placeholderCentres(), (std::vector<QPointF>{QPointF(200, 175)}));
  EXPECT_EQ(layout.centreOf("C"), QPointF(350, 25));
  ASSERT_EQ(layout.lines.size(), 4u);
  // A -> B from the middle of A's right edge to the middle of B's left edge; then B -> C, and
  // A -> C as two segments through the placeholder.
  EXPECT_EQ(layout.lines[0]->start(), QPointF(100, 100));
  EXPECT_EQ(layout.lines[0]->end(), QPointF(150, 25));
  EXPECT_EQ(layout.lines[2]->end(), QPointF(150, 175));
  EXPECT_EQ(layout.lines[3]->start(), QPointF(250, 175));
  EXPECT_EQ(layout.lines[3]->end(), QPointF(300, 25));
  EXPECT_EQ(layout.lines[0]->linePathType(), LinePathType::squared);
}

TEST(SugiyamaLayout, DefaultSpacingsOfTheBuilderBoard) {
  auto src = std::make_shared<SourceBlock>("src");
  auto s1 = std::make_shared<Station>("s1");
  auto s2 = std::make_shared<Station>("s2");
  ProjectMetricsGraph graph({src, s1, s2}, {connect(src, s1), connect(src, s2)});
  // Boxes 550 wide and 500 high: layers 1500 apart, neighbours 550 + 275 apart.
  const auto horizontal = layOut(graph, 500, 550, true);
  EXPECT_EQ(horizontal.centreOf("src"), QPointF(0 + 275, 412.5 + 250));
  EXPECT_EQ(horizontal.centreOf("s1"), QPointF(1500 + 275, 0 + 250));
  EXPECT_EQ(horizontal.centreOf("s2"), QPointF(1500 + 275, 825 + 250));
  const auto vertical = layOut(graph, 500, 550, false);
  EXPECT_EQ(vertical.centreOf("s2"), QPointF(825 + 275, 1500 + 250));
  ASSERT_EQ(vertical.lines.size(), 2u);
  EXPECT_EQ(vertical.lines[0]->start(), QPointF(412.5 + 275, 500));  // bottom middle of src
  EXPECT_EQ(vertical.lines[0]->end(), QPointF(275, 1500));            // top middle of s1
}

// Two three-leaf subtrees side by side: the right one is pushed by 2 so that its first leaf is
// one unit right of the left one's last leaf; with a leaf between them, the leaf is centred.
TEST(SugiyamaLayout, BuchheimSpreadsSubtreesAndCentresTheGap) {
  auto r = std::make_shared<SourceBlock>("r");
  auto a = std::make_shared<Station>("a");
  auto m = std::make_shared<Station>("m");
  auto b = std::make_shared<Station>("b");
  std::vector<VertexPtr> vertices{r, a, m, b};
  std::vector<Connector> connectors{connect(r, a), connect(r, m), connect(r, b)};
  for (const auto& parent : {a, b}) {
    for (int i = 1; i <= 3; ++i) {
      auto leaf = std::make_shared<Sink>(nameOf(parent) + std::to_string(i));
      vertices.push_back(leaf);
      connectors.push_back(connect(parent, leaf));
    }
  }
  ProjectMetricsGraph withMiddle(vertices, connectors);
  const HorizontalCoordinatesAssignerBuchheim assigner(1.0);
  auto rg = ComponentsOrderer::minimizeCrossings(withMiddle, LayersAssigner::assignVerticalLayers(withMiddle));
  EXPECT_EQ(assigner.computeHorizontalCenters(rg),
            (std::vector<std::vector<double>>{{2.5}, {1, 2.5, 4}, {0, 1, 2, 3, 4, 5}}));

  vertices.erase(vertices.begin() + 2);
  connectors.erase(connectors.begin() + 1);
  ProjectMetricsGraph withoutMiddle(vertices, connectors);
  rg = ComponentsOrderer::minimizeCrossings(withoutMiddle, LayersAssigner::assignVerticalLayers(withoutMiddle));
  EXPECT_EQ(HorizontalCoordinatesAssignerBuchheim(10.0).computeHorizontalCenters(rg),
            (std::vector<std::vector<double>>{{25}, {10, 40}, {0, 10, 20, 30, 40, 50}}));
}

TEST(SugiyamaLayout, MedianOrderingAndTransposition) {
  EXPECT_EQ(medianValue({3, 1, 2}), 2);
  EXPECT_EQ(medianValue({4, 1, 3, 2}), 2.5);

  auto a = std::make_shared<SourceBlock>("a");
  auto b = std::make_shared<SourceBlock>("b");
  auto x = std::make_shared<Sink>("x");
  auto y = std::make_shared<Sink>("y");
  // a -> y, b -> x: the median pass puts y (median 0) before x (median 1).
  ProjectMetricsGraph crossed({a, b, x, y}, {connect(a, y), connect(b, x)});
  auto rg = ComponentsOrderer::buildInitialLayersWithDummies(crossed, LayersAssigner::assignVerticalLayers(crossed));
  EXPECT_EQ(layerNames(rg.layers[1]), (std::vector<std::string>{"x", "y"}));
  RenderGraph transposed = rg;
  ComponentsOrderer::positionUsingMedian(rg);
  EXPECT_EQ(layerNames(rg.layers[1]), (std::vector<std::string>{"y", "x"}));
  // Transposition instead swaps the upper layer (the last layer never moves): b before a.
  ComponentsOrderer::positionUsingTransposing(transposed);
  EXPECT_EQ(layerNames(transposed.layers[0]), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(layerNames(transposed.layers[1]), (std::vector<std::string>{"x", "y"}));

  // Equal medians keep the current order, and ties never swap.
  auto p = std::make_shared<Sink>("p");
  auto q = std::make_shared<Sink>("q");
  ProjectMetricsGraph tied({a, q, p, b}, {connect(a, q), connect(a, p), connect(b, p), connect(b, q)});
  rg = ComponentsOrderer::minimizeCrossings(tied, LayersAssigner::assignVerticalLayers(tied));
  EXPECT_EQ(layerNames(rg.layers[0]), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(layerNames(rg.layers[1]), (std::vector<std::string>{"q", "p"}));
}

TEST(SugiyamaLayout, LabelsAndMarkerWarningOnlyOnTheFirstSegment) {
  auto src = std::make_shared<SourceBlock>("src");
  auto cls = std::make_shared<Classifier>("cls", std::vector<std::string>{"car"});
  auto s1 = std::make_shared<Station>("s1");
  auto s2 = std::make_shared<Station>("s2");
  auto sink = std::make_shared<Sink>("sink");
  auto other = std::make_shared<Sink>("other");
  ProjectMetricsGraph graph({src, cls, s1, s2, sink, other},
                            {connect(src, cls), connect(src, s1), connect(s1, s2), connect(s2, sink),
                             Connector{sink->inputPort(), cls->port(0)},
                             Connector{other->inputPort(), cls->connectionMarkerPort()}, connect(s2, other)});
  const auto layout = layOut(graph, 50, 100);
  int labelled = 0;
  int red = 0;
  for (const auto* line : layout.lines) {
    if (!line->labels().empty()) {
      ++labelled;
      EXPECT_EQ(line->labels(), std::vector<std::string>{"car"});
      EXPECT_EQ(line->start(), layout.centreOf("cls") + QPointF(50, 0));
    }
    if (line->color() == kWarningLineColor) {
      ++red;
      EXPECT_TRUE(line->icon().icon.has_value());
      EXPECT_EQ(line->icon().icon->codePoint, 0xF06Au);
      EXPECT_EQ(line->start(), layout.centreOf("cls") + QPointF(50, 0));
    } else {
      EXPECT_FALSE(line->icon().icon.has_value());
      EXPECT_EQ(line->color(), kDefaultLineColor);
    }
  }
  EXPECT_EQ(labelled, 1);
  EXPECT_EQ(red, 1);
  EXPECT_EQ(layout.placeholderCentres().size(), 2u);  // cls -> sink and cls -> other skip layer 2
}

TEST(SugiyamaLayout, CyclesEmptyAndMalformedGraphs) {
  auto a = std::make_shared<SourceBlock>("a");
  auto x = std::make_shared<Station>("x");
  auto y = std::make_shared<Station>("y");
  // The cycle is reachable from no root.
  const Connector xy = connect(x, y);
  ProjectMetricsGraph cyclic({a, x, y}, {xy, connect(y, x)});
  EXPECT_EQ(CyclesAnalyzer::getConnectorsToRevert(cyclic), std::vector<Connector>{xy});
  try {
    layOut(cyclic, 10, 10);
    FAIL() << "a cycle must be refused";
  } catch (const GraphCycleError& e) {
    EXPECT_STREQ(e.what(), "Cycling connectors are not supported yet due to separation of input and output ports");
  }
  EXPECT_THROW(LayersAssigner::assignVerticalLayers(cyclic), GraphCycleError);

  ProjectMetricsGraph empty({}, {});
  EXPECT_TRUE(layOut(empty, 10, 10).all.empty());
  EXPECT_EQ(ComponentsOrderer::buildInitialLayersWithDummies(empty, {}).layers.size(), 1u);

  ProjectMetricsGraph dangling({a, x}, {connect(a, x), Connector{x->inputPort(), OutputPort(99)}});
  EXPECT_THROW(layOut(dangling, 10, 10), DanglingPortError);
  ProjectMetricsGraph danglingTarget({a, x}, {connect(a, x), Connector{InputPort(98), x->outputPort()}});
  EXPECT_THROW(layOut(danglingTarget, 10, 10), DanglingPortError);
}

TEST(SugiyamaLayout, HostileSizesGiveALayoutOrATypedError) {
  // A long chain: no recursion depth problem.
  std::vector<VertexPtr> vertices{std::make_shared<SourceBlock>("s")};
  std::vector<Connector> connectors;
  for (int i = 0; i < 20000; ++i) {
    auto next = std::make_shared<Station>("c" + std::to_string(i));
    connectors.push_back({next->inputPort(), dynamic_cast<const HasOutputPort&>(*vertices.back()).outputPort()});
    vertices.push_back(next);
  }
  ProjectMetricsGraph chain(vertices, connectors);
  const auto layout = layOut(chain, 10, 10);
  EXPECT_EQ(layout.vertices.size(), 20001u);
  EXPECT_EQ(layout.centreOf("c19999"), QPointF(20000 * 30 + 5, 5));

  // Sixty stacked diamonds: 2^60 paths through the last vertex would make the layout tree explode.
  std::vector<VertexPtr> dv{std::make_shared<SourceBlock>("top")};
  std::vector<Connector> dc;
  auto outOf = [](const VertexPtr& v) { return dynamic_cast<const HasOutputPort&>(*v).outputPort(); };
  VertexPtr last = dv.back();
  for (int i = 0; i < 60; ++i) {
    auto l = std::make_shared<Station>("l" + std::to_string(i));
    auto r = std::make_shared<Station>("r" + std::to_string(i));
    auto join = std::make_shared<Station>("j" + std::to_string(i));
    dc.push_back({l->inputPort(), outOf(last)});
    dc.push_back({r->inputPort(), outOf(last)});
    dc.push_back({join->inputPort(), l->outputPort()});
    dc.push_back({join->inputPort(), r->outputPort()});
    dv.insert(dv.end(), {l, r, join});
    last = join;
  }
  ProjectMetricsGraph diamonds(dv, dc);
  EXPECT_THROW(layOut(diamonds, 10, 10), GraphLayoutError);
}

}  // namespace
}  // namespace varnook::common

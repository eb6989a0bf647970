#include "varnook/common/graph/graph_model.h"

#include <gtest/gtest.h>

#include "ostrel_common/models/support/model_errors.h"
#include "varnook/common/graph/testing/graph_test_vertices.h"

namespace varnook::common {
namespace {

using testing::Classifier;
using testing::connect;
using testing::nameOf;
using testing::Sink;
using testing::SourceBlock;
using testing::Station;

std::vector<std::string> names(const std::vector<VertexPtr>& vs) {
  std::vector<std::string> out;
  for (const auto& v : vs) out.push_back(nameOf(v));
  return out;
}

TEST(GraphPorts, EqualityFollowsExactKindIdAndLabel) {
  EXPECT_EQ(OutputPort(7), OutputPort(7));
  EXPECT_NE(OutputPort(7), ConnectionMarkerPort(7));
  EXPECT_NE(OutputPort(7), LabeledOutputPort("car", 7));
  EXPECT_EQ(LabeledOutputPort("car", 7), LabeledOutputPort("car", 7));
  EXPECT_NE(LabeledOutputPort("car", 7), LabeledOutputPort("bus", 7));
  EXPECT_NE(Connector({InputPort(1), OutputPort(2)}), Connector({InputPort(1), ConnectionMarkerPort(2)}));
  EXPECT_GE(InputPort().id(), 0);
  EXPECT_NE(InputPort().id(), InputPort().id());
}

TEST(GraphPorts, AllPortsFinder) {
  const Classifier classifier("cls", {"a", "b"});
  const auto all = AllPortsFinder::allOutputPorts(classifier);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(all[2].isConnectionMarker());
  const auto selectable = AllPortsFinder::allOutputPortsAvailableForSelection(classifier);
  ASSERT_EQ(selectable.size(), 2u);
  EXPECT_EQ(selectable[0].label(), "a");
  EXPECT_EQ(selectable[1].label(), "b");

  const SourceBlock source("src");
  EXPECT_EQ(AllPortsFinder::allOutputPortsAvailableForSelection(source), std::vector<OutputPort>{source.outputPort()});
  EXPECT_TRUE(AllPortsFinder::allInputPorts(source).empty());
  EXPECT_TRUE(AllPortsFinder::allOutputPorts(Sink("sink")).empty());
}

TEST(Graph, EmptyGraph) {
  ProjectMetricsGraph g({}, {});
  EXPECT_TRUE(g.rootVertices().empty());
  int calls = 0;
  g.forEach([&](const VertexPtr&) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(g.getGroupedConnectorsForLineComponents().empty());
}

TEST(Graph, TwoLabelledOutputsToOneStation) {
  auto src = std::make_shared<SourceBlock>("src");
  auto cls = std::make_shared<Classifier>("cls", std::vector<std::string>{"car", "bus"});
  auto st = std::make_shared<Station>("st");
  const Connector first{st->inputPort(), cls->port(0)};
  const Connector second{st->inputPort(), cls->port(1)};
  ProjectMetricsGraph g({src, cls, st}, {connect(src, cls), first, second});

  EXPECT_EQ(names(g.findDirectDownstreamVertices(*cls)), (std::vector<std::string>{"st", "st"}));
  EXPECT_EQ(names(g.findUniqueDirectDownstreamVertices(*cls)), (std::vector<std::string>{"st"}));
  const auto withConnectors = g.findDirectDownstreamVerticesWithConnectors(*cls);
  ASSERT_EQ(withConnectors.size(), 1u);
  EXPECT_EQ(withConnectors[0].second, second);
  EXPECT_EQ(g.findConnector(*cls, *st), first);
  EXPECT_EQ(g.findConnectors(*cls, *st).size(), 2u);

  const auto groups = g.getGroupedConnectorsForLineComponents();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(nameOf(groups[0].source), "src");
  EXPECT_TRUE(groups[0].labels.empty());
  EXPECT_EQ(groups[1].labels, (std::vector<std::string>{"car", "bus"}));
  EXPECT_EQ(groups[1].connectors, (std::vector<Connector>{first, second}));
}

TEST(Graph, RootsUpstreamAndForEachOncePerPath) {
  auto a = std::make_shared<SourceBlock>("a");
  auto b = std::make_shared<SourceBlock>("b");
  auto joined = std::make_shared<Station>("joined");
  auto below = std::make_shared<Sink>("below");
  auto lonely = std::make_shared<Station>("lonely");
  ProjectMetricsGraph g({a, b, joined, below, lonely},
                        {connect(a, joined), connect(b, joined), connect(joined, below)});
  EXPECT_EQ(names(g.rootVertices()), (std::vector<std::string>{"a", "b", "lonely"}));
  EXPECT_TRUE(g.findDirectUpstreamVertices(*a).empty());
  EXPECT_EQ(names(g.findDirectUpstreamVertices(*joined)), (std::vector<std::string>{"a", "b"}));
  std::vector<std::string> visits;
  g.forEach([&](const VertexPtr& v) { visits.push_back(nameOf(v)); });
  EXPECT_EQ(visits, (std::vector<std::string>{"a", "joined", "below", "b", "joined", "below", "lonely"}));
}

TEST(Graph, FailuresAreTyped) {
  auto a = std::make_shared<SourceBlock>("a");
  auto st = std::make_shared<Station>("st");
  auto other = std::make_shared<Station>("other");
  ProjectMetricsGraph g({a, st}, {connect(a, st)});
  EXPECT_THROW(g.findConnector(*st, *a), ostrel_common::StateError);
  EXPECT_THROW(g.replaceVertex(other, *other), ostrel_common::IndexError);
  g.replaceVertex(other, *st);
  EXPECT_EQ(nameOf(g.vertices()[1]), "other");

  // A connector from a port that no vertex owns.
  ProjectMetricsGraph dangling({st}, {Connector{st->inputPort(), OutputPort(42)}});
  EXPECT_THROW(dangling.findDirectUpstreamVertices(*st), DanglingPortError);
  EXPECT_THROW(dangling.getGroupedConnectorsForLineComponents(), DanglingPortError);

  // A cycle under a root would be walked forever.
  auto x = std::make_shared<Station>("x");
  auto y = std::make_shared<Station>("y");
  ProjectMetricsGraph cyclic({a, x, y}, {connect(a, x), connect(x, y), connect(y, x)});
  EXPECT_THROW(cyclic.forEach([](const VertexPtr&) {}), GraphCycleError);
}

TEST(Graph, CreatesMetricsPlaceholders) {
  ProjectMetricsGraph g({}, {});
  auto d1 = g.createDummyVertexAndVerifyIt();
  auto d2 = g.createDummyVertexAndVerifyIt();
  ASSERT_NE(dynamic_cast<const MetricsDummyVertex*>(d1.get()), nullptr);
  EXPECT_FALSE(d1->equals(*d2));
  EXPECT_TRUE(d1->equals(*d1));
}

}  // namespace
}  // namespace varnook::common

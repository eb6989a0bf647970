// Cost of laying out block graphs of 100 to 5,000 blocks: cycle check, layers, placeholders,
// median and transposition ordering, tree coordinates and the connector lines.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <random>

#include "varnook/common/graph/sugiyama_layout.h"

namespace {

using namespace varnook::common;

class Block : public Vertex, public HasInputPort, public HasOutputPort {
 public:
  explicit Block(int id) : id_(id) {}
  bool equals(const Vertex& other) const override {
    const auto* o = dynamic_cast<const Block*>(&other);
    return o && o->id_ == id_;
  }
  std::size_t hashCode() const override { return std::hash<int>()(id_); }
  const InputPort& inputPort() const override { return in_; }
  const OutputPort& outputPort() const override { return out_; }

 private:
  int id_;
  InputPort in_;
  OutputPort out_;
};

class Card : public BoardComponent {
 public:
  explicit Card(QPointF centre) : centre_(centre) {}
  bool equals(const BoardComponent& other) const override {
    const auto* o = dynamic_cast<const Card*>(&other);
    return o && o->centre_ == centre_;
  }
  void paint(QPainter&) const override {}

 private:
  QPointF centre_;
};

class CardFactory : public BoardComponentsFactory {
 public:
  BoardComponentPtr get(QPointF centre, bool, const VertexPtr&) override { return std::make_shared<Card>(centre); }
};

// A production-line-like graph: every block fed by one of the recent blocks; one block in ten is
// an end block also fed by a second, older block, so that some connectors skip layers. (The tree
// layout repeats a block under each of its upstream blocks; end blocks keep that small.)
ProjectMetricsGraph makeGraph(int blocks) {
  std::mt19937 rng(42);
  std::vector<VertexPtr> vertices;
  std::vector<Connector> connectors;
  std::vector<std::shared_ptr<Block>> typed;
  for (int i = 0; i < blocks; ++i) {
    auto b = std::make_shared<Block>(i);
    if (i > 0) {
      const int lo = std::max(0, i - 8);
      int parent = std::uniform_int_distribution<int>(lo, i - 1)(rng);
      while (parent > 0 && parent % 10 == 0) --parent;
      connectors.push_back({b->inputPort(), typed[static_cast<std::size_t>(parent)]->outputPort()});
      if (i % 10 == 0 && parent > 0) {
        int second = std::uniform_int_distribution<int>(std::max(0, parent - 40), parent - 1)(rng);
        while (second > 0 && second % 10 == 0) --second;
        connectors.push_back({b->inputPort(), typed[static_cast<std::size_t>(second)]->outputPort()});
      }
    }
    typed.push_back(b);
    vertices.push_back(b);
  }
  return ProjectMetricsGraph(std::move(vertices), std::move(connectors));
}

void BM_LayeredLayout(benchmark::State& state) {
  const auto graph = makeGraph(static_cast<int>(state.range(0)));
  SugiyamaRenderer renderer(
      std::make_shared<FixedComponentSizeRenderGraphVisualizer>(std::make_shared<CardFactory>(), 500, 550));
  std::size_t components = 0;
  for (auto _ : state) {
    try {
      auto out = renderer.getBoardComponents(graph, true);
      components = out.size();
    } catch (const GraphLayoutError&) {
      components = 0;
    }
    benchmark::DoNotOptimize(components);
  }
  state.counters["components"] = static_cast<double>(components);
}
BENCHMARK(BM_LayeredLayout)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

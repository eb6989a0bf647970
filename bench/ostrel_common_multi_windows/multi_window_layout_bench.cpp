// Layout arithmetic of a window tree of 64 windows: what every layout change and every pointer
// move of a divider drag costs before any widget is touched.
#include <benchmark/benchmark.h>

#include "ostrel_common/multi_windows/multi_window_layout_controller_cubit.h"
#include "ostrel_common/multi_windows/multi_window_placement.h"

namespace {

using namespace ostrel_common;
using O = MultiWindowElementOrientation;

// 4 columns of 4 rows, each cell a 2 × 2 grid: 64 windows, three levels of containers.
MultiWindowTreeNodePtr tree64() {
  auto root = MultiWindowTreeNode::container(O::horizontal, nullptr, 1);
  int n = 0;
  for (int c = 0; c < 4; ++c) {
    auto column = MultiWindowTreeNode::container(O::vertical, root, 0.25);
    for (int r = 0; r < 4; ++r) {
      auto cell = MultiWindowTreeNode::container(O::horizontal, column, 0.25);
      for (int h = 0; h < 2; ++h) {
        auto half = MultiWindowTreeNode::container(O::vertical, cell, 0.5);
        for (int v = 0; v < 2; ++v) half->add(MultiWindowTreeNode::content(QString::number(n++), half, nullptr, 0.5));
        cell->add(half);
      }
      column->add(cell);
    }
    root->add(column);
  }
  return root;
}

void BM_Placement64(benchmark::State& state) {
  MultiWindowLayoutControllerState s;
  s.elements = tree64();
  for (auto _ : state) benchmark::DoNotOptimize(placeMultiWindowLayout(s, QSizeF(1920, 1080)));
}
BENCHMARK(BM_Placement64);

void BM_CloneCleanUpAndCompare64(benchmark::State& state) {
  auto root = tree64();
  for (auto _ : state) {
    auto copy = root->cloneRecursively();
    copy->cleanUpContainersRecursively();
    copy->relinkParentsRecursively();
    benchmark::DoNotOptimize(*copy == *root);
  }
}
BENCHMARK(BM_CloneCleanUpAndCompare64);

// One pointer move of a divider drag: copy, resize, clean up, publish.
void BM_ControllerResize64(benchmark::State& state) {
  MultiWindowLayoutControllerCubit cubit(tree64());
  const auto& columns = cubit.state().elements->children();
  const auto first = columns[1], second = columns[2];
  double position = 0.4;
  for (auto _ : state) {
    position = position > 0.6 ? 0.4 : position + 0.001;
    cubit.resize(*first, *second, 1920, position);
  }
}
BENCHMARK(BM_ControllerResize64);

void BM_DragStartAndCancel64(benchmark::State& state) {
  MultiWindowLayoutControllerCubit cubit(tree64());
  for (auto _ : state) {
    cubit.onWindowDragStarted("37");
    cubit.onWindowDragCancelled();
  }
}
BENCHMARK(BM_DragStartAndCancel64);

}  // namespace

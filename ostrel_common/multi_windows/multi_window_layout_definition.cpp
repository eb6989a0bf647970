#include "ostrel_common/multi_windows/multi_window_layout_definition.h"

#include <cmath>
#include <limits>

namespace ostrel_common {

MultiWindowTreeNodePtr MultiWindowLayoutMaterializer::appendTrailingNodes(MultiWindowTreeNodePtr root,
                                                                          const std::vector<NodeBuilder>& builders) {
  if (builders.empty()) return root;
  if (root->isContentNode()) {
    auto wrapper = MultiWindowTreeNode::container(MultiWindowElementOrientation::vertical, nullptr, 1);
    wrapper->add(root->copyWith(wrapper));
    root = wrapper;
  }
  for (const auto& builder : builders) {
    MultiWindowTreeNodePtr node = builder ? builder(root) : nullptr;
    if (!node) throw std::invalid_argument("Only MultiWindowTreeNode children expected");
    root->add(std::move(node));
  }
  return root;
}

int MultiWindowGridColumns::columnsFor(int count, double aspect) {
  if (count <= 1) return 1;
  if (count == 2 || count == 3) return 2;
  if (aspect <= 0) aspect = 16.0 / 9.0;
  double best = std::numeric_limits<double>::infinity();
  int bestColumns = 2;
  for (int c = 1; c <= count; ++c) {
    if (count >= 4 && c == count - 1) continue;
    const int rows = (count + c - 1) / c;
    const double score = std::abs(16.0 / 9.0 - aspect * rows / c) * count + 2.0 * (c * rows - count);
    if (score < best) {
      best = score;
      bestColumns = c;
    }
  }
  return bestColumns;
}

std::vector<int> MultiWindowGridColumns::rowLengths(int columns, int count) {
  if (count < 1) return {};
  if (columns < 1) return {count};
  std::vector<int> rows;
  for (int remaining = count; remaining > 0; remaining -= std::min(columns, remaining)) {
    rows.push_back(std::min(columns, remaining));
  }
  return rows;
}

}  // namespace ostrel_common

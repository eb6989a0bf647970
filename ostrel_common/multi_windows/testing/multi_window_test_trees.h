#pragma once
// Small builders of window trees for tests and benchmarks.
#include <QStringList>
#include <vector>

#include "ostrel_common/multi_windows/multi_window_tree_node.h"

namespace ostrel_common::testing_trees {

inline MultiWindowTreeNodePtr win(const QString& id, double rate, bool minimized = false) {
  return MultiWindowTreeNode::content(id, nullptr, nullptr, rate, minimized);
}

// A container holding `children`, whose parent links are set to it.
inline MultiWindowTreeNodePtr box(MultiWindowElementOrientation orientation, double rate,
                                  std::vector<MultiWindowTreeNodePtr> children) {
  auto node = MultiWindowTreeNode::container(orientation, nullptr, rate);
  for (auto& c : children) node->add(c);
  node->relinkParentsRecursively();
  return node;
}

inline std::vector<double> rates(const MultiWindowTreeNodePtr& node) {
  std::vector<double> out;
  for (const auto& c : node->children()) out.push_back(c->rate());
  return out;
}

inline QStringList ids(const MultiWindowTreeNodePtr& node) {
  QStringList out;
  for (const auto& c : node->children()) out << c->def().elementId;
  return out;
}

}  // namespace ostrel_common::testing_trees

#pragma once
// Trees over any value, and forests of them: built from items and a child function, searched
// depth-first.
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel_api {

template <class T>
struct TreeNode {
  std::vector<std::shared_ptr<TreeNode>> children;
  QUuid uid = QUuid::createUuid();  // random version 4
  T data{};
  std::weak_ptr<TreeNode> parent;

  using Ptr = std::shared_ptr<TreeNode>;
  using Test = std::function<bool(const TreeNode&)>;

  // A node for `item` under `parent`, with children built the same way from childrenOf.
  static Ptr fromObject(const std::function<std::vector<T>(const T&)>& childrenOf, T item,
                        const Ptr& parent = nullptr) {
    auto node = std::make_shared<TreeNode>();
    node->data = std::move(item);
    node->parent = parent;
    for (T& child : childrenOf(node->data)) {
      node->children.push_back(fromObject(childrenOf, std::move(child), node));
    }
    return node;
  }

  // The node itself, else its first passing direct child, else the first find of each child's
  // own search, children in order.
  static Ptr firstWhereOrNull(const Ptr& node, const Test& test) {
    if (!node) return nullptr;
    if (test(*node)) return node;
    for (const Ptr& child : node->children) {
      if (test(*child)) return child;
    }
    for (const Ptr& child : node->children) {
      if (Ptr found = firstWhereOrNull(child, test)) return found;
    }
    return nullptr;
  }
};

template <class T>
struct Forest {
  using Node = TreeNode<T>;
  std::vector<typename Node::Ptr> children;

  static Forest fromList(std::vector<T> items, const std::function<std::vector<T>(const T&)>& childrenOf) {
    Forest forest;
    for (T& item : items) forest.children.push_back(Node::fromObject(childrenOf, std::move(item)));
    return forest;
  }

  // A new root list; the nodes are shared.
  Forest clone() const { return Forest{children}; }

  typename Node::Ptr firstWhereOrNull(const typename Node::Test& test) const {
    for (const auto& root : children) {
      if (auto found = Node::firstWhereOrNull(root, test)) return found;
    }
    return nullptr;
  }

  // The root after the first root with the node's uid; only roots count.
  typename Node::Ptr nextSiblingOf(const Node& node) const {
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (children[i]->uid == node.uid) {
        return i + 1 < children.size() ? children[i + 1] : nullptr;
      }
    }
    return nullptr;
  }
};

}  // namespace ostrel_api

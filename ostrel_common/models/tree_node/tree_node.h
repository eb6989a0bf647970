#pragma once
// A generic ordered tree with uids. Nodes are shared: clones share child nodes, and `parent` is
// fixed at construction. Held through std::shared_ptr.
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {

template <class T>
class TreeNode : public std::enable_shared_from_this<TreeNode<T>> {
 public:
  using Ptr = std::shared_ptr<TreeNode<T>>;

  // Without a uid, a fresh random version-4 one.
  static Ptr create(std::vector<Ptr> children, Ptr parent, T data, std::optional<QUuid> uid = std::nullopt) {
    return Ptr(new TreeNode(std::move(children), std::move(parent), std::move(data), uid ? *uid : newRandomUuid()));
  }

  // The node of `root` and, in order, the nodes of its child objects, each with a fresh uid.
  static Ptr fromObject(const std::function<std::vector<T>(const T&)>& childrenOf, const T& root, Ptr parent = nullptr) {
    Ptr node = create({}, parent, root);
    for (const T& child : childrenOf(root)) node->add(fromObject(childrenOf, child, node));
    return node;
  }

  std::vector<Ptr>& children() { return children_; }
  const std::vector<Ptr>& children() const { return children_; }
  const QUuid& uid() const { return uid_; }
  const T& data() const { return data_; }
  Ptr parent() const { return parent_.lock(); }

  void add(Ptr node) { children_.push_back(std::move(node)); }
  void addAll(const std::vector<Ptr>& nodes) { children_.insert(children_.end(), nodes.begin(), nodes.end()); }

  // Puts `node` in place of the first child with its uid; when there is none, asks every child
  // in turn (the whole subtree is searched).
  void replaceChildWithNewData(const Ptr& node) {
    for (auto& child : children_) {
      if (child->uid() == node->uid()) {
        child = node;
        return;
      }
    }
    for (auto& child : children_) child->replaceChildWithNewData(node);
  }

  Ptr nextSibling() const {
    const Ptr p = parent();
    if (!p) return nullptr;
    const auto& siblings = p->children();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i]->uid() == uid_) return i + 1 < siblings.size() ? siblings[i + 1] : nullptr;
    }
    return nullptr;
  }

  std::vector<Ptr>& whereRecursively(const std::function<bool(const TreeNode&)>& test, std::vector<Ptr>& writeTo) {
    if (test(*this)) writeTo.push_back(this->shared_from_this());
    for (auto& child : children_) child->whereRecursively(test, writeTo);
    return writeTo;
  }
  std::vector<Ptr> whereRecursively(const std::function<bool(const TreeNode&)>& test) {
    std::vector<Ptr> out;
    whereRecursively(test, out);
    return out;
  }

  // This node, then every direct child, then depth first into each child's subtree.
  virtual Ptr firstWhereOrNull(const std::function<bool(const TreeNode&)>& test) {
    if (test(*this)) return this->shared_from_this();
    for (auto& child : children_) {
      if (test(*child)) return child;
    }
    for (auto& child : children_) {
      if (Ptr found = child->firstWhereOrNull(test)) return found;
    }
    return nullptr;
  }

  // Same parent, data and uid; a new children list holding the same child nodes.
  Ptr clone() const { return Ptr(new TreeNode(children_, parent(), data_, uid_)); }

  bool operator==(const TreeNode& o) const {
    const Ptr p = parent(), op = o.parent();
    if ((p ? std::optional(p->uid()) : std::nullopt) != (op ? std::optional(op->uid()) : std::nullopt)) return false;
    if (uid_ != o.uid_ || !(data_ == o.data_) || children_.size() != o.children_.size()) return false;
    for (std::size_t i = 0; i < children_.size(); ++i) {
      if (!(*children_[i] == *o.children_[i])) return false;
    }
    return true;
  }

  virtual ~TreeNode() = default;

 protected:
  TreeNode(std::vector<Ptr> children, Ptr parent, T data, QUuid uid)
      : children_(std::move(children)), uid_(uid), data_(std::move(data)), parent_(parent) {}

 private:
  std::vector<Ptr> children_;
  QUuid uid_;
  T data_;
  std::weak_ptr<TreeNode> parent_;  // weak: a child must not keep its parent alive in a cycle
};

}  // namespace ostrel_common

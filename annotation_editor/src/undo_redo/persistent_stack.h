#pragma once
// An immutable stack whose copies share their tails: pushing and popping make a new stack in
// constant time and leave every earlier one as it was. Published undo states hold these, so a
// long history is never copied.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace annotation_editor {

template <typename T>
class PersistentStack {
 public:
  PersistentStack() = default;
  PersistentStack(const PersistentStack&) = default;
  PersistentStack(PersistentStack&&) noexcept = default;
  PersistentStack& operator=(const PersistentStack&) = default;
  PersistentStack& operator=(PersistentStack&&) noexcept = default;
  ~PersistentStack() {
    // Releases a long unshared chain node by node instead of recursively.
    auto node = std::move(head_);
    while (node && node.use_count() == 1) {
      auto next = node->next;
      node.reset();
      node = std::move(next);
    }
  }

  bool empty() const { return !head_; }
  std::size_t size() const { return head_ ? head_->size : 0; }
  const T& top() const { return head_->value; }
  PersistentStack push(T value) const {
    return PersistentStack(std::make_shared<const Node>(Node{std::move(value), head_, size() + 1}));
  }
  PersistentStack pop() const { return PersistentStack(head_->next); }
  // The entry `depth` places below the top.
  const T& at(std::size_t depth) const {
    const Node* n = head_.get();
    for (std::size_t i = 0; i < depth; ++i) n = n->next.get();
    return n->value;
  }

  // Visits the entries from the top down until `f` returns true; answers the depth it stopped
  // at (0 is the top), or size() when it never did.
  template <typename F>
  std::size_t findFromTop(F&& f) const {
    std::size_t depth = 0;
    for (const Node* n = head_.get(); n; n = n->next.get(), ++depth) {
      if (f(n->value)) return depth;
    }
    return depth;
  }

  // Replaces the entry at `depth` from the top; the entries above it are rebuilt.
  PersistentStack replaceAt(std::size_t depth, T value) const {
    std::vector<T> above;
    PersistentStack rest = *this;
    for (std::size_t i = 0; i < depth; ++i) {
      above.push_back(rest.top());
      rest = rest.pop();
    }
    PersistentStack result = rest.pop().push(std::move(value));
    for (auto it = above.rbegin(); it != above.rend(); ++it) result = result.push(*it);
    return result;
  }

  // Top first.
  std::vector<T> toVector() const {
    std::vector<T> items;
    for (const Node* n = head_.get(); n; n = n->next.get()) items.push_back(n->value);
    return items;
  }

  friend bool operator==(const PersistentStack& a, const PersistentStack& b) {
    const Node* x = a.head_.get();
    const Node* y = b.head_.get();
    if (a.size() != b.size()) return false;
    for (; x && y; x = x->next.get(), y = y->next.get()) {
      if (x == y) return true;
      if (!(x->value == y->value)) return false;
    }
    return x == y;
  }

 private:
  struct Node {
    T value;
    std::shared_ptr<const Node> next;
    std::size_t size;
  };
  explicit PersistentStack(std::shared_ptr<const Node> head) : head_(std::move(head)) {}
  std::shared_ptr<const Node> head_;
};

}  // namespace annotation_editor

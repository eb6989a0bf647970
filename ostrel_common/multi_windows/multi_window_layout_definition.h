#pragma once
// Window layouts described without views (stored layouts, automatic arrangements), the
// materializer that turns them into a live window tree, and the grid arithmetic of camera grids.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ostrel_common/multi_windows/multi_window_tree_node.h"

namespace ostrel_common {

template <class Content>
class MultiWindowLayoutDefinitionElement {
 public:
  using Ptr = std::shared_ptr<const MultiWindowLayoutDefinitionElement>;
  explicit MultiWindowLayoutDefinitionElement(double rate) : rate(rate) {}
  virtual ~MultiWindowLayoutDefinitionElement() = default;
  virtual bool equals(const MultiWindowLayoutDefinitionElement& other) const = 0;
  bool operator==(const MultiWindowLayoutDefinitionElement& other) const { return equals(other); }
  double rate;
};

template <class Content>
class MultiWindowLayoutDefinitionContainer : public MultiWindowLayoutDefinitionElement<Content> {
 public:
  using Element = MultiWindowLayoutDefinitionElement<Content>;
  MultiWindowLayoutDefinitionContainer(double rate, std::vector<typename Element::Ptr> children,
                                       MultiWindowElementOrientation orientation)
      : Element(rate), children(std::move(children)), orientation(orientation) {}
  bool equals(const Element& other) const override {
    const auto* o = dynamic_cast<const MultiWindowLayoutDefinitionContainer*>(&other);
    if (!o || o->rate != this->rate || o->orientation != orientation || o->children.size() != children.size()) {
      return false;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (!(*children[i] == *o->children[i])) return false;
    }
    return true;
  }
  std::vector<typename Element::Ptr> children;
  MultiWindowElementOrientation orientation;
};

template <class Content>
class MultiWindowLayoutDefinitionWindow : public MultiWindowLayoutDefinitionElement<Content> {
 public:
  using Element = MultiWindowLayoutDefinitionElement<Content>;
  MultiWindowLayoutDefinitionWindow(double rate, Content content, bool expanded = false, bool minimized = false)
      : Element(rate), content(std::move(content)), expanded(expanded), minimized(minimized) {}
  bool equals(const Element& other) const override {
    const auto* o = dynamic_cast<const MultiWindowLayoutDefinitionWindow*>(&other);
    return o && o->rate == this->rate && o->expanded == expanded && o->content == content && o->minimized == minimized;
  }
  Content content;
  bool expanded;
  bool minimized;
};

struct MultiWindowWalkResult {
  MultiWindowTreeNodePtr root;
  std::vector<MultiWindowTreeNodePtr> expandedNodes;
  MultiWindowTreeNodePtr expandedNode() const { return expandedNodes.empty() ? nullptr : expandedNodes.front(); }
};

class MultiWindowLayoutMaterializer {
 public:
  // Returns the content node for a window, or null to leave the window out.
  template <class Content>
  using WindowBuilder = std::function<MultiWindowTreeNodePtr(const MultiWindowTreeNodePtr& parent,
                                                             const MultiWindowLayoutDefinitionWindow<Content>& window)>;
  using NodeBuilder = std::function<MultiWindowTreeNodePtr(const MultiWindowTreeNodePtr& parent)>;

  // None when no window of the definition is kept.
  template <class Content>
  static std::optional<MultiWindowWalkResult> walk(const WindowBuilder<Content>& windowBuilder,
                                                   const MultiWindowLayoutDefinitionElement<Content>& root) {
    MultiWindowWalkResult result;
    result.root = build(windowBuilder, root, nullptr, result.expandedNodes);
    if (!result.root) return std::nullopt;
    const bool hasContent = result.root->firstWhereOrNull(
                                [](const MultiWindowTreeNode& n) { return n.isContentNode(); }) != nullptr;
    if (!hasContent) return std::nullopt;
    return result;
  }

  // Adds windows a stored layout lacks; a window root is first wrapped in a vertical container.
  static MultiWindowTreeNodePtr appendTrailingNodes(MultiWindowTreeNodePtr root, const std::vector<NodeBuilder>& builders);

 private:
  template <class Content>
  static MultiWindowTreeNodePtr build(const WindowBuilder<Content>& windowBuilder,
                                      const MultiWindowLayoutDefinitionElement<Content>& element,
                                      const MultiWindowTreeNodePtr& parent,
                                      std::vector<MultiWindowTreeNodePtr>& expanded) {
    if (const auto* window = dynamic_cast<const MultiWindowLayoutDefinitionWindow<Content>*>(&element)) {
      MultiWindowTreeNodePtr node = windowBuilder(parent, *window);
      if (node && window->expanded) expanded.push_back(node);
      return node;
    }
    const auto* container = dynamic_cast<const MultiWindowLayoutDefinitionContainer<Content>*>(&element);
    if (!container) throw std::invalid_argument("Unknown multi-window layout definition element");
    auto node = MultiWindowTreeNode::container(container->orientation, parent, container->rate);
    for (const auto& child : container->children) {
      if (!child) continue;
      if (auto built = build(windowBuilder, *child, node, expanded)) node->add(std::move(built));
    }
    return node->children().empty() ? nullptr : node;
  }
};

class MultiWindowGridColumns {
 public:
  // Column count for `count` windows in an area of width / height `aspect`.
  static int columnsFor(int count, double aspect);
  // Windows per row, every row but the last full.
  static std::vector<int> rowLengths(int columns, int count);
};

}  // namespace ostrel_common

#include "ostrel_common/multi_windows/multi_window_layout_controller_cubit.h"

#include <cmath>
#include <stdexcept>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

namespace {

using Ptr = MultiWindowTreeNodePtr;
using Orientation = MultiWindowElementOrientation;

bool sameTree(const Ptr& a, const Ptr& b) {
  if (!a || !b) return a == b;
  return a == b || *a == *b;
}

std::vector<Ptr> minimizedNodes(const Ptr& root) {
  return root->whereRecursively([](const MultiWindowTreeNode& n) { return n.def().minimized; });
}

Orientation dropAxis(WindowSide side) {
  return side == WindowSide::left || side == WindowSide::right ? Orientation::horizontal : Orientation::vertical;
}

bool goesBefore(WindowSide side) { return side == WindowSide::left || side == WindowSide::top; }

void shareEqually(const Ptr& container) {
  const double share = 1.0 / static_cast<double>(container->children().size());
  for (auto& c : container->children()) c->setRate(share);
}

Ptr requireNode(const Ptr& root, const QString& elementId, const char* what) {
  Ptr node = root->findByElementId(elementId);
  if (!node) throw std::invalid_argument(std::string(what) + " not found: " + elementId.toStdString());
  return node;
}

bool matches(const MultiWindowTreeNode& node, const QSet<QString>& ids) {
  if (node.isContentNode()) return ids.contains(node.def().elementId);
  if (node.children().empty()) return false;
  for (const auto& c : node.children()) {
    if (!matches(*c, ids)) return false;
  }
  return true;
}

std::vector<Ptr> matchingChildren(const MultiWindowTreeNode& node, const QSet<QString>& ids) {
  std::vector<Ptr> out;
  for (const auto& c : node.children()) {
    if (matches(*c, ids)) out.push_back(c);
  }
  return out;
}

bool equalizingChanges(const MultiWindowTreeNode& node, const QSet<QString>& ids) {
  const auto matching = matchingChildren(node, ids);
  if (matching.size() > 1) {
    double sum = 0;
    for (const auto& c : matching) sum += c->rate();
    const double mean = sum / static_cast<double>(matching.size());
    for (const auto& c : matching) {
      if (std::abs(c->rate() - mean) > 1e-9) return true;
    }
  }
  for (const auto& c : node.children()) {
    if (equalizingChanges(*c, ids)) return true;
  }
  return false;
}

void equalize(MultiWindowTreeNode& node, const QSet<QString>& ids) {
  const auto matching = matchingChildren(node, ids);
  if (matching.size() > 1) {
    double sum = 0;
    for (const auto& c : matching) sum += c->rate();
    for (const auto& c : matching) c->setRate(sum / static_cast<double>(matching.size()));
  }
  for (const auto& c : node.children()) equalize(*c, ids);
}

}  // namespace

WindowSide opposite(WindowSide side) {
  switch (side) {
    case WindowSide::left: return WindowSide::right;
    case WindowSide::right: return WindowSide::left;
    case WindowSide::top: return WindowSide::bottom;
    case WindowSide::bottom: return WindowSide::top;
  }
  return side;
}

bool MultiWindowDragInfo::operator==(const MultiWindowDragInfo& o) const {
  return sameTree(elementsBeforeDrag, o.elementsBeforeDrag) && sameTree(draggedNode, o.draggedNode);
}

MultiWindowLayoutControllerState MultiWindowLayoutControllerState::copyWith(CopyArgs args) const {
  MultiWindowLayoutControllerState next = *this;
  if (args.elements) next.elements = std::move(args.elements);
  if (args.tray) next.tray = std::move(*args.tray);
  if (args.dragInfo) next.dragInfo = args.dragInfo->value;
  if (args.fullScreenNode) next.fullScreenNode = args.fullScreenNode->value.value_or(nullptr);
  return next;
}

bool MultiWindowLayoutControllerState::operator==(const MultiWindowLayoutControllerState& o) const {
  if (!sameTree(elements, o.elements) || dragInfo != o.dragInfo) return false;
  if ((fullScreenNode == nullptr) != (o.fullScreenNode == nullptr)) return false;
  if (fullScreenNode && fullScreenNode->uid() != o.fullScreenNode->uid()) return false;
  if (tray.size() != o.tray.size()) return false;
  for (std::size_t i = 0; i < tray.size(); ++i) {
    if (tray[i]->uid() != o.tray[i]->uid()) return false;
  }
  return true;
}

MultiWindowLayoutControllerCubit::MultiWindowLayoutControllerCubit(Ptr root, Ptr expandedNode)
    : Cubit([&] {
        root->balanceRecursively();
        MultiWindowLayoutControllerState s;
        s.tray = minimizedNodes(root);
        s.elements = std::move(root);
        s.fullScreenNode = std::move(expandedNode);
        return s;
      }()) {}

void MultiWindowLayoutControllerCubit::publish(MultiWindowLayoutControllerState next) {
  next.elements->cleanUpContainersRecursively();
  next.elements->relinkParentsRecursively();
  emit(std::move(next));
}

void MultiWindowLayoutControllerCubit::replaceLayout(Ptr root, Ptr expandedNode) {
  root->balanceRecursively();
  MultiWindowLayoutControllerState next;
  next.tray = minimizedNodes(root);
  next.elements = std::move(root);
  next.fullScreenNode = std::move(expandedNode);
  publish(std::move(next));
}

void MultiWindowLayoutControllerCubit::addWindow(MultiWindowElementDefinitionPtr definition) {
  if (!definition || !definition->isContent()) throw std::invalid_argument("Window must be a content definition");
  Ptr root = state().elements->cloneRecursively();
  if (root->isContainerNode() && root->children().empty() && root->def().orientation != Orientation::horizontal) {
    root = MultiWindowTreeNode::container(Orientation::horizontal, nullptr, 1);
  } else if (root->isContentNode() || root->def().orientation != Orientation::horizontal) {
    auto wrapper = MultiWindowTreeNode::container(Orientation::horizontal, nullptr, 1);
    wrapper->add(root->copyWith(wrapper));
    root = wrapper;
  }
  const double a = definition->size.rate;
  for (auto& c : root->children()) c->setRate(c->rate() * (1 - a));
  root->add(MultiWindowTreeNode::create(std::move(definition), root));
  root->balanceOwnChildren();
  publish(state().copyWith({.elements = root}));
}

void MultiWindowLayoutControllerCubit::resize(const MultiWindowTreeNode& first, const MultiWindowTreeNode& second,
                                              double extent, double position) {
  Ptr root = state().elements->cloneRecursively();
  Ptr a = root->findByUid(first.uid());
  Ptr b = root->findByUid(second.uid());
  if (!a || !b) throw std::invalid_argument("Resized windows not found in the layout");
  Ptr parent = a->parent();
  if (!parent) throw std::invalid_argument("Resized window has no parent");
  parent->resizeChildren(*a, *b, extent, position);
  publish(state().copyWith({.elements = root}));
}

void MultiWindowLayoutControllerCubit::equalizeRatesAmong(const QSet<QString>& elementIds) {
  if (elementIds.isEmpty() || !equalizingChanges(*state().elements, elementIds)) return;
  Ptr root = state().elements->cloneRecursively();
  equalize(*root, elementIds);
  publish(state().copyWith({.elements = root}));
}

void MultiWindowLayoutControllerCubit::setMinimized(const Ptr& node, bool minimized, std::vector<Ptr> tray) {
  Ptr replacement = node->copyWith(nullptr, node->data()->copyWith(minimized));
  Ptr root = state().elements->cloneRecursively();
  root->replaceChildWithNewData(replacement);
  publish(state().copyWith({.elements = root, .tray = std::move(tray)}));
}

void MultiWindowLayoutControllerCubit::moveToTray(const Ptr& node) {
  auto tray = state().tray;
  tray.push_back(node);
  setMinimized(node, true, std::move(tray));
}

void MultiWindowLayoutControllerCubit::moveToTrayByElementId(const QString& elementId) {
  if (Ptr node = state().elements->findByElementId(elementId)) moveToTray(node);
}

void MultiWindowLayoutControllerCubit::removeFromTray(const Ptr& node) {
  auto tray = state().tray;
  for (auto it = tray.begin(); it != tray.end(); ++it) {
    if (*it == node || **it == *node) {
      tray.erase(it);
      break;
    }
  }
  setMinimized(node, false, std::move(tray));
}

void MultiWindowLayoutControllerCubit::removeFromTrayByElementId(const QString& elementId) {
  for (const auto& node : state().tray) {
    if (node->def().elementId == elementId) {
      removeFromTray(node);
      return;
    }
  }
}

void MultiWindowLayoutControllerCubit::enterFullScreen(const QString& elementId) {
  Ptr node = requireNode(state().elements, elementId, "Full-screen window");
  publish(state().copyWith({.fullScreenNode = Nullable<Ptr>(node)}));
}

void MultiWindowLayoutControllerCubit::exitFullScreen() {
  publish(state().copyWith({.fullScreenNode = Nullable<Ptr>()}));
}

void MultiWindowLayoutControllerCubit::onWindowDragStarted(const QString& elementId) {
  const Ptr before = state().elements;
  Ptr root = before->cloneRecursively();
  Ptr node = root->findByElementId(elementId);
  if (!node) {
    ostrel_telemetry::debugPrint("Drag started called but node not found. Element id: " + elementId.toStdString());
    return;
  }
  Ptr parent = node->parent();
  if (!parent) {
    ostrel_telemetry::debugPrint("Root window drag not supported");
    return;
  }
  parent->removeChild(elementId);
  parent->balanceOwnChildren();
  publish(state().copyWith({.elements = root,
                            .dragInfo = Nullable<MultiWindowDragInfo>(MultiWindowDragInfo{before, node})}));
}

void MultiWindowLayoutControllerCubit::onWindowDragCancelled() {
  if (!state().dragInfo) return;
  publish(state().copyWith(
      {.elements = state().dragInfo->elementsBeforeDrag, .dragInfo = Nullable<MultiWindowDragInfo>()}));
}

void MultiWindowLayoutControllerCubit::dropNextToTarget(const QString& draggedElementId, WindowSide side,
                                                        const QString& targetElementId, bool splitHalf) {
  if (!state().dragInfo) throw std::logic_error("Window dropped without a drag in progress");
  Ptr dragged = requireNode(state().dragInfo->elementsBeforeDrag, draggedElementId, "Dragged window");
  Ptr root = state().elements->cloneRecursively();
  Ptr target = requireNode(root, targetElementId, "Drop target");
  Ptr parent = target->parent();
  if (!parent) throw std::invalid_argument("Drop target has no parent");
  const Orientation axis = dropAxis(side);
  const bool before = goesBefore(side);
  const int index = parent->indexOfChild(target->uid());
  auto& siblings = parent->children();
  if (parent->def().orientation == axis) {
    Ptr moved = dragged->copyWith(parent, dragged->data()->clone());
    siblings.insert(siblings.begin() + index + (before ? 0 : 1), moved);
    if (splitHalf) {
      const double half = target->rate() / 2;
      target->setRate(half);
      moved->setRate(half);
    } else {
      shareEqually(parent);
    }
  } else {
    auto wrapper = MultiWindowTreeNode::create(MultiWindowElementDefinition::container(axis, target->def().size), parent);
    Ptr movedTarget = target->copyWith(wrapper);
    Ptr moved = dragged->copyWith(wrapper, dragged->data()->clone());
    movedTarget->setRate(0.5);
    moved->setRate(0.5);
    wrapper->add(before ? moved : movedTarget);
    wrapper->add(before ? movedTarget : moved);
    siblings[static_cast<std::size_t>(index)] = wrapper;
  }
  publish(state().copyWith({.elements = root, .dragInfo = Nullable<MultiWindowDragInfo>()}));
}

void MultiWindowLayoutControllerCubit::onWindowDragCompletedWithSplitHalfPattern(const QString& draggedElementId,
                                                                                 WindowSide side,
                                                                                 const QString& targetElementId) {
  dropNextToTarget(draggedElementId, side, targetElementId, true);
}

void MultiWindowLayoutControllerCubit::onWindowDragCompletedWithAddToEdgePattern(const QString& draggedElementId,
                                                                                 WindowSide side,
                                                                                 const QString& targetElementId) {
  dropNextToTarget(draggedElementId, side, targetElementId, false);
}

void MultiWindowLayoutControllerCubit::onWindowDragCompletedWithFullLengthPattern(const QString& draggedElementId,
                                                                                  WindowSide side,
                                                                                  const QString& targetElementId) {
  if (!state().dragInfo) throw std::logic_error("Window dropped without a drag in progress");
  Ptr dragged = requireNode(state().dragInfo->elementsBeforeDrag, draggedElementId, "Dragged window");
  Ptr root = state().elements->cloneRecursively();
  Ptr target = requireNode(root, targetElementId, "Drop target");
  const Orientation axis = dropAxis(side);
  const bool before = goesBefore(side);
  Ptr parent = target->parent();
  if (!parent) {
    if (target->isContentNode() || target->def().orientation != axis) {
      auto wrapper = MultiWindowTreeNode::container(axis, nullptr, 1);
      wrapper->add(target->copyWith(wrapper));
      root = wrapper;
    }
    parent = root;
    auto& children = parent->children();
    Ptr moved = dragged->copyWith(parent, dragged->data()->clone());
    if (before) {
      children.insert(children.begin(), moved);
    } else {
      children.push_back(moved);
    }
  } else {
    const int index = parent->indexOfChild(target->uid());
    auto& siblings = parent->children();
    siblings.insert(siblings.begin() + index + (before ? 0 : 1), dragged->copyWith(parent, dragged->data()->clone()));
  }
  shareEqually(parent);
  publish(state().copyWith({.elements = root, .dragInfo = Nullable<MultiWindowDragInfo>()}));
}

}  // namespace ostrel_common

#include "ostrel_common/multi_windows/multi_window_tree_node.h"

#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {

QString toString(MultiWindowElementOrientation orientation) {
  return orientation == MultiWindowElementOrientation::horizontal
             ? QStringLiteral("MultiWindowElementOrientation.horizontal")
             : QStringLiteral("MultiWindowElementOrientation.vertical");
}

void MultiWindowContentNotifier::setView(QWidget* view) {
  QPointer<QWidget> old = view_.value();
  view_.set(QPointer<QWidget>(view));
  if (old && old.data() != view) old->deleteLater();
}

platform::Subscription MultiWindowContentNotifier::listen(std::function<void(QWidget*)> onChange) const {
  return view_.listen([onChange = std::move(onChange)](const QPointer<QWidget>& v) { onChange(v.data()); });
}

void MultiWindowContentNotifier::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (QPointer<QWidget> v = view_.value()) v->deleteLater();
}

MultiWindowElementDefinitionPtr MultiWindowElementDefinition::content(QString elementId, bool minimized,
                                                                      MultiWindowElementSize size, QWidget* view,
                                                                      std::function<void()> onRemoved) {
  auto d = std::make_shared<MultiWindowElementDefinition>();
  d->size = size;
  d->elementId = std::move(elementId);
  d->minimized = minimized;
  d->onRemoved = std::move(onRemoved);
  d->contentNotifier = std::make_shared<MultiWindowContentNotifier>(view);
  return d;
}

MultiWindowElementDefinitionPtr MultiWindowElementDefinition::container(MultiWindowElementOrientation orientation,
                                                                        MultiWindowElementSize size) {
  auto d = std::make_shared<MultiWindowElementDefinition>();
  d->size = size;
  d->orientation = orientation;
  d->elementId = QString::fromStdString(uuidToText(newRandomUuid()));
  return d;
}

MultiWindowElementDefinitionPtr MultiWindowElementDefinition::copyWith(std::optional<bool> minimized) const {
  auto d = std::make_shared<MultiWindowElementDefinition>(*this);
  if (minimized) d->minimized = *minimized;
  return d;
}

void MultiWindowElementDefinition::dispose() {
  if (contentNotifier) contentNotifier->dispose();
}

void MultiWindowElementDefinition::updateContent(QWidget* view) {
  if (!contentNotifier) throw std::logic_error("Cannot update content of non-content node");
  contentNotifier->setView(view);
}

MultiWindowTreeNode::Ptr MultiWindowTreeNode::create(MultiWindowElementDefinitionPtr data, const Ptr& parent,
                                                     std::vector<Ptr> children, std::optional<QUuid> uid) {
  return Ptr(new MultiWindowTreeNode(std::move(data), parent, std::move(children), uid ? *uid : newRandomUuid()));
}

MultiWindowTreeNode::Ptr MultiWindowTreeNode::container(MultiWindowElementOrientation orientation, const Ptr& parent,
                                                        double rate) {
  return create(MultiWindowElementDefinition::container(orientation, MultiWindowElementSize::fromRate(rate)), parent);
}

MultiWindowTreeNode::Ptr MultiWindowTreeNode::content(QString elementId, const Ptr& parent, QWidget* view, double rate,
                                                      bool minimized) {
  return create(MultiWindowElementDefinition::content(std::move(elementId), minimized,
                                                      MultiWindowElementSize::fromRate(rate), view),
                parent);
}

bool MultiWindowTreeNode::allContentNodesMinimized() const {
  if (isContentNode()) return data_->minimized;
  if (children_.empty()) return false;
  return std::all_of(children_.begin(), children_.end(), [](const Ptr& c) { return c->allContentNodesMinimized(); });
}

MultiWindowTreeNode::Ptr MultiWindowTreeNode::copyWith(const Ptr& parent, MultiWindowElementDefinitionPtr value) const {
  return Ptr(new MultiWindowTreeNode(value ? std::move(value) : data_, parent ? parent : this->parent(), children_, uid_));
}

MultiWindowTreeNode::Ptr MultiWindowTreeNode::cloneRecursively(const Ptr& newParent) const {
  Ptr copy(new MultiWindowTreeNode(data_->copyWith(), newParent ? newParent : parent(), {}, uid_));
  copy->children_.reserve(children_.size());
  for (const auto& child : children_) copy->children_.push_back(child->cloneRecursively(copy));
  return copy;
}

std::vector<MultiWindowTreeNode::Ptr>& MultiWindowTreeNode::whereRecursively(const Test& test,
                                                                            std::vector<Ptr>& writeTo) {
  if (test(*this)) writeTo.push_back(shared_from_this());
  for (auto& child : children_) child->whereRecursively(test, writeTo);
  return writeTo;
}

std::vector<MultiWindowTreeNode::Ptr> MultiWindowTreeNode::whereRecursively(const Test& test) {
  std::vector<Ptr> out;
  whereRecursively(test, out);
  return out;
}

MultiWindowTreeNode::Ptr MultiWindowTreeNode::firstWhereOrNull(const Test& test) {
  if (test(*this)) return shared_from_this();
  for (auto& child : children_) {
    if (test(*child)) return child;
  }
  for (auto& child : children_) {
    if (Ptr found = child->firstWhereOrNull(test)) return found;
  }
  return nullptr;
}

void MultiWindowTreeNode::replaceChildWithNewData(const Ptr& node) {
  for (auto& child : children_) {
    if (child->uid() == node->uid()) {
      child = node;
      return;
    }
  }
  for (auto& child : children_) child->replaceChildWithNewData(node);
}

int MultiWindowTreeNode::indexOfChild(const QUuid& uid) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i]->uid() == uid) return static_cast<int>(i);
  }
  return -1;
}

bool MultiWindowTreeNode::balanceOwnChildren() {
  if (children_.empty()) return false;
  double sum = 0;
  for (const auto& c : children_) sum += c->rate();
  if (sum == 1 || (sum > 0.9999 && sum < 1.0001)) return false;
  // Rates that add up to nothing cannot be scaled: share the space equally instead.
  const bool equal = !(sum > 0);
  for (auto& c : children_) c->setRate(equal ? 1.0 / static_cast<double>(children_.size()) : c->rate() / sum);
  return true;
}

bool MultiWindowTreeNode::balanceRecursively() {
  bool changed = balanceOwnChildren();
  for (auto& c : children_) changed = c->balanceRecursively() || changed;
  return changed;
}

void MultiWindowTreeNode::cleanUpContainersRecursively() {
  if (isContentNode()) return;
  for (auto& c : children_) c->cleanUpContainersRecursively();
  for (int i = static_cast<int>(children_.size()) - 1; i >= 0; --i) cleanUpChildAt(static_cast<std::size_t>(i));
}

void MultiWindowTreeNode::cleanUpChildAt(std::size_t i) {
  const Ptr child = children_[i];
  if (!child->isContainerNode()) return;
  const Ptr self = shared_from_this();
  if (child->children_.empty()) {
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
  if (child->children_.size() == 1) {
    const Ptr grandchild = child->children_.front();
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    Ptr moved = grandchild->copyWith(self);
    moved->data_->size = child->data_->size;
    for (auto& c : moved->children_) c->parent_ = moved;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(i), moved);
    cleanUpChildAt(i);
    return;
  }
  if (child->def().orientation == def().orientation) {
    const double c = child->rate();
    double total = 0;
    for (const auto& g : child->children_) total += g->rate();
    const auto count = static_cast<double>(child->children_.size());
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    for (auto it = child->children_.rbegin(); it != child->children_.rend(); ++it) {
      const Ptr& g = *it;
      g->setRate(total > 0 ? g->rate() * c / total : c / count);
      Ptr lifted(new MultiWindowTreeNode(g->data_, self, g->children_, g->uid_));
      for (auto& gc : lifted->children_) gc->parent_ = lifted;
      children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(i), lifted);
      cleanUpChildAt(i);
    }
  }
}

void MultiWindowTreeNode::removeChildAt(std::size_t index) {
  const Ptr removed = children_[index];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  if (removed->data_->onRemoved) removed->data_->onRemoved();
  if (!children_.empty()) balanceOwnChildren();
}

bool MultiWindowTreeNode::removeChild(const QString& elementId) {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i]->def().elementId == elementId) {
      removeChildAt(i);
      return true;
    }
  }
  for (int i = static_cast<int>(children_.size()) - 1; i >= 0; --i) {
    const Ptr child = children_[static_cast<std::size_t>(i)];
    if (child->removeChild(elementId)) {
      if (child->children_.empty()) removeChildAt(static_cast<std::size_t>(i));
      return true;
    }
  }
  return false;
}

void MultiWindowTreeNode::resizeChildren(const MultiWindowTreeNode& first, const MultiWindowTreeNode& second,
                                         double extent, double position) {
  std::vector<Ptr> shown;
  for (const auto& c : children_) {
    if (!c->allContentNodesMinimized()) shown.push_back(c);
  }
  if (shown.size() <= 1 || !(extent > 0)) return;
  double before = 0;
  int k = -1;
  for (std::size_t j = 0; j + 1 < shown.size(); ++j) {
    before += shown[j]->rate();
    const QUuid& uid = shown[j]->uid();
    if (uid == first.uid() || uid == second.uid()) {
      const QUuid& other = uid == first.uid() ? second.uid() : first.uid();
      if (shown[j + 1]->uid() != other) return;
      k = static_cast<int>(j);
      break;
    }
  }
  if (k < 0) return;
  double total = 0;
  for (const auto& c : shown) total += c->rate();
  if (!(before > 0) || !(total - before > 0)) return;
  const double p = std::clamp(position * total, 0.001, total - 0.001);
  const double minRate = (def().orientation == MultiWindowElementOrientation::vertical ? MultiWindowConfig::minWindowHeight
                                                                                        : MultiWindowConfig::minWindowWidth) /
                         extent;
  double pinned = 0, free = 0;
  std::vector<bool> isPinned(shown.size(), false);
  for (std::size_t j = 0; j < shown.size(); ++j) {
    const double rate = shown[j]->rate();
    double r = static_cast<int>(j) <= k ? rate * p / before : rate * (total - p) / (total - before);
    r = std::clamp(r, 0.001, 0.999);
    if (r < minRate) {
      r = minRate;
      pinned += minRate;
      isPinned[j] = true;
    } else {
      free += r;
    }
    shown[j]->setRate(r);
  }
  if (pinned > 0 && free > 0) {
    const double sum = free + pinned;
    for (std::size_t j = 0; j < shown.size(); ++j) {
      if (isPinned[j]) continue;
      const double r = shown[j]->rate();
      shown[j]->setRate(r / sum - pinned * (1 - 1 / sum) * r / free);
    }
  }
}

void MultiWindowTreeNode::disposeRecursively() {
  data_->dispose();
  for (auto& c : children_) c->disposeRecursively();
}

void MultiWindowTreeNode::relinkParentsRecursively() {
  const Ptr self = shared_from_this();
  for (auto& c : children_) {
    c->parent_ = self;
    c->relinkParentsRecursively();
  }
}

bool MultiWindowTreeNode::operator==(const MultiWindowTreeNode& o) const {
  const Ptr p = parent(), op = o.parent();
  if ((p ? std::optional(p->uid()) : std::nullopt) != (op ? std::optional(op->uid()) : std::nullopt)) return false;
  if (uid_ != o.uid_ || !(*data_ == *o.data_) || children_.size() != o.children_.size()) return false;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (!(*children_[i] == *o.children_[i])) return false;
  }
  return true;
}

}  // namespace ostrel_common

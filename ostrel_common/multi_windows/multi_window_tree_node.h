#pragma once
// The tiling window layout: a tree whose leaves are content windows and whose inner nodes split
// their area among their children, each child taking a fraction (rate) of its container.
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/state/value_notifier.h"



namespace ostrel_common {

enum class MultiWindowElementOrientation { horizontal, vertical };
QString toString(MultiWindowElementOrientation orientation);

// The smallest window a divider drag may leave, in logical pixels.
struct MultiWindowConfig {
  static constexpr double minWindowWidth = 40;
  static constexpr double minWindowHeight = 24;
};

// A share of the parent's extent. `flex` is the rate in thousandths, truncated.
struct MultiWindowElementSize {
  double rate = 0;
  int flex = 0;
  static MultiWindowElementSize fromRate(double rate) { return {rate, static_cast<int>(rate * 1000)}; }
  bool operator==(const MultiWindowElementSize&) const = default;
};

// Holds the view a content window shows. Every copy of a window's definition shares it; the
// view belongs to it until `dispose`.
class MultiWindowContentNotifier {
 public:
  explicit MultiWindowContentNotifier(QWidget* view) : view_(QPointer<QWidget>(view)) {}
  ~MultiWindowContentNotifier() = default;
  QWidget* view() const { return view_.value().data(); }
  // Listeners hear the new view; the replaced view is deleted.
  void setView(QWidget* view);
  [[nodiscard]] platform::Subscription listen(std::function<void(QWidget*)> onChange) const;
  // Deletes the view held.
  void dispose();
  bool isDisposed() const { return disposed_; }

 private:
  platform::ValueNotifier<QPointer<QWidget>> view_;
  bool disposed_ = false;
};

class MultiWindowElementDefinition;
using MultiWindowElementDefinitionPtr = std::shared_ptr<MultiWindowElementDefinition>;

class MultiWindowElementDefinition {
 public:
  static MultiWindowElementDefinitionPtr content(QString elementId, bool minimized, MultiWindowElementSize size,
                                                QWidget* view, std::function<void()> onRemoved = {});
  static MultiWindowElementDefinitionPtr container(MultiWindowElementOrientation orientation,
                                                  MultiWindowElementSize size);

  // A new definition sharing size, id, callback and content holder.
  MultiWindowElementDefinitionPtr copyWith(std::optional<bool> minimized = std::nullopt) const;
  MultiWindowElementDefinitionPtr clone() const { return copyWith(); }
  void dispose();
  // Throws std::logic_error on a container.
  void updateContent(QWidget* view);

  bool isContent() const { return contentNotifier != nullptr; }
  bool operator==(const MultiWindowElementDefinition& o) const {
    return size == o.size && orientation == o.orientation && elementId == o.elementId && minimized == o.minimized &&
           contentNotifier == o.contentNotifier;
  }

  MultiWindowElementSize size;
  MultiWindowElementOrientation orientation = MultiWindowElementOrientation::horizontal;
  QString elementId;
  std::function<void()> onRemoved;
  bool minimized = false;
  std::shared_ptr<MultiWindowContentNotifier> contentNotifier;
};

class MultiWindowTreeNode;
using MultiWindowTreeNodePtr = std::shared_ptr<MultiWindowTreeNode>;

class MultiWindowTreeNode : public std::enable_shared_from_this<MultiWindowTreeNode> {
 public:
  using Ptr = MultiWindowTreeNodePtr;
  using Test = std::function<bool(const MultiWindowTreeNode&)>;

  static Ptr create(MultiWindowElementDefinitionPtr data, const Ptr& parent, std::vector<Ptr> children = {},
                    std::optional<QUuid> uid = std::nullopt);
  static Ptr container(MultiWindowElementOrientation orientation, const Ptr& parent, double rate);
  static Ptr content(QString elementId, const Ptr& parent, QWidget* view, double rate, bool minimized = false);

  const QUuid& uid() const { return uid_; }
  std::vector<Ptr>& children() { return children_; }
  const std::vector<Ptr>& children() const { return children_; }
  Ptr parent() const { return parent_.lock(); }
  void setParent(const Ptr& parent) { parent_ = parent; }
  const MultiWindowElementDefinitionPtr& data() const { return data_; }
  const MultiWindowElementDefinition& def() const { return *data_; }
  double rate() const { return data_->size.rate; }
  void setRate(double rate) { data_->size = MultiWindowElementSize::fromRate(rate); }

  void add(Ptr child) { children_.push_back(std::move(child)); }
  void addAll(const std::vector<Ptr>& children) { children_.insert(children_.end(), children.begin(), children.end()); }

  bool isContainerNode() const { return !data_->isContent(); }
  bool isContentNode() const { return data_->isContent(); }
  // A hidden node takes no space when laid out.
  bool allContentNodesMinimized() const;

  // Same uid and child nodes; the given parent and definition, or this node's.
  Ptr copyWith(const Ptr& parent = nullptr, MultiWindowElementDefinitionPtr value = nullptr) const;
  // A deep copy with the same uids, new definition objects and correct parent links.
  Ptr cloneRecursively(const Ptr& newParent = nullptr) const;

  std::vector<Ptr>& whereRecursively(const Test& test, std::vector<Ptr>& writeTo);
  std::vector<Ptr> whereRecursively(const Test& test);
  // This node, then the direct children, then depth first into each child.
  Ptr firstWhereOrNull(const Test& test);
  Ptr findByElementId(const QString& elementId) {
    return firstWhereOrNull([&](const MultiWindowTreeNode& n) { return n.def().elementId == elementId; });
  }
  Ptr findByUid(const QUuid& uid) {
    return firstWhereOrNull([&](const MultiWindowTreeNode& n) { return n.uid() == uid; });
  }
  // Puts `node` in place of the first node below this one with its uid.
  void replaceChildWithNewData(const Ptr& node);
  int indexOfChild(const QUuid& uid) const;

  bool balanceOwnChildren();
  bool balanceRecursively();
  void cleanUpContainersRecursively();
  bool removeChild(const QString& elementId);
  void resizeChildren(const MultiWindowTreeNode& first, const MultiWindowTreeNode& second, double extent,
                      double position);
  void disposeRecursively();
  // Points every child's parent link at the node that holds it (links are weak, and copies may
  // still point at the nodes they were copied from).
  void relinkParentsRecursively();

  // Value equality: parent uid, uid, definition and children.
  bool operator==(const MultiWindowTreeNode& o) const;

 private:
  MultiWindowTreeNode(MultiWindowElementDefinitionPtr data, const Ptr& parent, std::vector<Ptr> children, QUuid uid)
      : children_(std::move(children)), uid_(uid), data_(std::move(data)), parent_(parent) {}
  void removeChildAt(std::size_t index);
  void cleanUpChildAt(std::size_t index);

  std::vector<Ptr> children_;
  QUuid uid_;
  MultiWindowElementDefinitionPtr data_;
  std::weak_ptr<MultiWindowTreeNode> parent_;
};

}  // namespace ostrel_common

#pragma once
// Entries of hierarchical menus whose identifiers are members of an enumeration T. Items are
// immutable and shared; every change builds a new tree through deepCopy.
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace varnook {

template <typename T>
class MenuItem;

template <typename T>
using MenuItemPtr = std::shared_ptr<const MenuItem<T>>;

template <typename T>
using MenuItemList = std::vector<MenuItemPtr<T>>;

// Maps one item to another; applied to every node of a tree, children before their group.
template <typename T>
using MenuItemTransformation = std::function<MenuItemPtr<T>(const MenuItemPtr<T>&)>;

template <typename T>
MenuItemPtr<T> noOpMenuItemTransformation(const MenuItemPtr<T>& item) {
  return item;
}

template <typename T>
bool menuItemListsEqual(const MenuItemList<T>& a, const MenuItemList<T>& b);

template <typename T>
class MenuItem {
 public:
  MenuItem(T id, bool isActive) : id(id), isActive(isActive) {}
  virtual ~MenuItem() = default;

  const T id;
  const bool isActive;

  // A fresh copy of the same kind with only the active flag set (absent: kept).
  virtual MenuItemPtr<T> copyWithActive(std::optional<bool> isActive = std::nullopt) const = 0;
  // A copy of the same kind whose subtree went through `transformation`.
  virtual MenuItemPtr<T> deepCopy(const MenuItemTransformation<T>& transformation) const {
    return transformation(copyWithActive());
  }
  // Value equality: same kind, same fields.
  virtual bool equals(const MenuItem& other) const {
    return typeid(*this) == typeid(other) && id == other.id && isActive == other.isActive;
  }
};

template <typename T>
class SimpleMenuItem : public MenuItem<T> {
 public:
  explicit SimpleMenuItem(T id, bool isActive = false) : MenuItem<T>(id, isActive) {}

  std::shared_ptr<const SimpleMenuItem> copyWith(std::optional<bool> isActive = std::nullopt) const {
    return std::make_shared<const SimpleMenuItem>(this->id, isActive.value_or(this->isActive));
  }
  MenuItemPtr<T> copyWithActive(std::optional<bool> isActive) const override { return copyWith(isActive); }
};

template <typename T>
class GroupHeaderMenuItem : public MenuItem<T> {
 public:
  GroupHeaderMenuItem(T id, bool isActive, bool isExpanded, MenuItemList<T> children)
      : MenuItem<T>(id, isActive), isExpanded(isExpanded), children(std::move(children)) {}

  const bool isExpanded;
  const MenuItemList<T> children;

  std::shared_ptr<const GroupHeaderMenuItem> copyWith(std::optional<MenuItemList<T>> children = std::nullopt,
                                                      std::optional<bool> isActive = std::nullopt,
                                                      std::optional<bool> isExpanded = std::nullopt) const {
    return std::make_shared<const GroupHeaderMenuItem>(this->id, isActive.value_or(this->isActive),
                                                       isExpanded.value_or(this->isExpanded),
                                                       children ? std::move(*children) : this->children);
  }
  MenuItemPtr<T> copyWithActive(std::optional<bool> isActive) const override {
    return copyWith(std::nullopt, isActive);
  }
  MenuItemPtr<T> deepCopy(const MenuItemTransformation<T>& transformation) const override {
    MenuItemList<T> copied;
    copied.reserve(children.size());
    for (const auto& child : children) copied.push_back(child->deepCopy(transformation));
    return transformation(copyWith(std::move(copied)));
  }
  bool equals(const MenuItem<T>& other) const override {
    if (!MenuItem<T>::equals(other)) return false;
    const auto& group = static_cast<const GroupHeaderMenuItem&>(other);
    return isExpanded == group.isExpanded && menuItemListsEqual(children, group.children);
  }
};

template <typename T>
bool menuItemListsEqual(const MenuItemList<T>& a, const MenuItemList<T>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (!a[i] || !b[i] || !a[i]->equals(*b[i])) return false;
  }
  return true;
}

template <typename T>
struct NestedMenusUtils {
  // Pre-order depth-first search; the first match wins.
  static MenuItemPtr<T> deepFindById(const MenuItemList<T>& items, T id) {
    for (const auto& item : items) {
      if (!item) continue;
      if (item->id == id) return item;
      if (auto group = std::dynamic_pointer_cast<const GroupHeaderMenuItem<T>>(item)) {
        if (auto found = deepFindById(group->children, id)) return found;
      }
    }
    return nullptr;
  }

  // The identifiers from the top level down to `id`, or nothing when it is absent.
  static std::optional<std::vector<T>> getBreadcrumbs(const MenuItemList<T>& items, T id) {
    for (const auto& item : items) {
      if (!item) continue;
      if (item->id == id) return std::vector<T>{id};
      if (auto group = std::dynamic_pointer_cast<const GroupHeaderMenuItem<T>>(item)) {
        if (auto path = getBreadcrumbs(group->children, id)) {
          std::vector<T> result{group->id};
          for (T step : *path) {
            bool seen = false;
            for (T have : result) seen = seen || have == step;
            if (!seen) result.push_back(step);
          }
          return result;
        }
      }
    }
    return std::nullopt;
  }
};

}  // namespace varnook

#pragma once
// The state of a hierarchical menu: its tree and the selected identifier.
#include <optional>
#include <utility>

#include "varnook/common/menu/menu_item.h"

namespace varnook {

template <typename T>
class MenuState {
 public:
  MenuState() = default;
  explicit MenuState(MenuItemList<T> items, std::optional<T> activeItemId = std::nullopt)
      : items(std::move(items)), activeItemId(activeItemId) {}

  MenuItemList<T> items;
  std::optional<T> activeItemId;

  MenuItemList<T> deepCopyItemsWithTransformation(const MenuItemTransformation<T>& transformation) const {
    MenuItemList<T> result;
    result.reserve(items.size());
    for (const auto& item : items) {
      if (item) result.push_back(item->deepCopy(transformation));
    }
    return result;
  }

  // A new state with the tree passed through `transformation`; an absent id keeps the current one.
  MenuState copy(std::optional<T> activeItemId, const MenuItemTransformation<T>& transformation) const {
    return MenuState(deepCopyItemsWithTransformation(transformation),
                     activeItemId ? activeItemId : this->activeItemId);
  }

  MenuItemPtr<T> getMenuItem(T id) const { return NestedMenusUtils<T>::deepFindById(items, id); }

  // Which entry is selected already shows in the items' active flags.
  bool operator==(const MenuState& other) const { return menuItemListsEqual(items, other.items); }
};

}  // namespace varnook

#pragma once
// A state machine for hierarchical menus: selection (the entry and every group above it become
// active), clearing and expanding. It navigates nowhere and draws nothing.
//
// T is an enumeration with a free function `std::string menuIdText(T)` (found by argument-
// dependent lookup) giving its text form, "TypeName.member". S is MenuState<T> or a subclass
// that offers `S copy(std::optional<T>, const MenuItemTransformation<T>&) const`, so states of
// a subclass stay of that class.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/state/bloc.h"
#include "varnook/common/menu/menu_state.h"

namespace varnook {

template <typename T>
struct MenuEvent {
  virtual ~MenuEvent() = default;
};

template <typename T>
struct MenuItemSelected : MenuEvent<T> {
  explicit MenuItemSelected(T id) : id(id) {}
  T id;
};

template <typename T>
struct MenuItemClearSelection : MenuEvent<T> {};

template <typename T>
struct MenuItemExpandStatusToggled : MenuEvent<T> {
  explicit MenuItemExpandStatusToggled(T id) : id(id) {}
  T id;
};

template <typename T>
using MenuEventPtr = std::shared_ptr<const MenuEvent<T>>;

template <typename T, typename S = MenuState<T>>
class MenuBloc : public platform::Bloc<MenuEventPtr<T>, S> {
  using Base = platform::Bloc<MenuEventPtr<T>, S>;

 public:
  explicit MenuBloc(S initial) : Base(std::move(initial)) {
    this->template on<MenuItemSelected<T>>(
        [this](const MenuItemSelected<T>& e, platform::Emitter<S>& emit) { emit(selected(this->state(), e.id)); });
    this->template on<MenuItemClearSelection<T>>(
        [this](const MenuItemClearSelection<T>&, platform::Emitter<S>& emit) {
          emit(this->state().copy(std::nullopt, deactivate));
        });
    this->template on<MenuItemExpandStatusToggled<T>>(
        [this](const MenuItemExpandStatusToggled<T>& e, platform::Emitter<S>& emit) {
          emit(toggled(this->state(), e.id));
        });
  }

  // Shorthands for the three events.
  void select(T id) { this->add(std::make_shared<const MenuItemSelected<T>>(id)); }
  void clearSelection() { this->add(std::make_shared<const MenuItemClearSelection<T>>()); }
  void toggleExpanded(T id) { this->add(std::make_shared<const MenuItemExpandStatusToggled<T>>(id)); }

  // The state after selecting `id`; throws when the tree has no such entry.
  static S selected(const S& current, T id) {
    S cleared = current.copy(std::nullopt, deactivate);
    auto path = NestedMenusUtils<T>::getBreadcrumbs(cleared.items, id);
    if (!path) throw std::runtime_error("Cannot find menu item with id: " + menuIdText(id));
    return cleared.copy(id, [ids = std::move(*path)](const MenuItemPtr<T>& item) -> MenuItemPtr<T> {
      return contains(ids, item->id) ? item->copyWithActive(true) : item;
    });
  }

  // The state after expanding or collapsing the group `id`; throws when it is missing or a leaf.
  static S toggled(const S& current, T id) {
    auto item = NestedMenusUtils<T>::deepFindById(current.items, id);
    if (!item) throw std::runtime_error("Menu item not found. Item id: " + menuIdText(id));
    auto group = std::dynamic_pointer_cast<const GroupHeaderMenuItem<T>>(item);
    if (!group) throw std::runtime_error("Expand status change is not supported. Item id: " + menuIdText(id));
    const bool expand = !group->isExpanded;
    std::vector<T> ids{id};
    if (expand) {
      auto path = NestedMenusUtils<T>::getBreadcrumbs(current.items, id);
      if (!path) throw std::runtime_error("Cannot find menu item with id: " + menuIdText(id));
      ids = std::move(*path);
    }
    return current.copy(std::nullopt, [ids = std::move(ids), expand, id](const MenuItemPtr<T>& node) -> MenuItemPtr<T> {
      if (!contains(ids, node->id)) return node;
      auto header = std::dynamic_pointer_cast<const GroupHeaderMenuItem<T>>(node);
      if (!header) throw std::runtime_error("Expand status change is not supported. Item id: " + menuIdText(id));
      return header->copyWith(std::nullopt, std::nullopt, expand);
    });
  }

  static MenuItemPtr<T> deactivate(const MenuItemPtr<T>& item) { return item->copyWithActive(false); }

 private:
  static bool contains(const std::vector<T>& ids, T id) {
    for (T have : ids)
      if (have == id) return true;
    return false;
  }
};

}  // namespace varnook

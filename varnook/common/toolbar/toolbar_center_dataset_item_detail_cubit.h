#pragma once
// What the toolbar centre shows on item, sequence and episode detail pages: the previous/next
// handlers, the owner, and once known the file name or key of the item.
//
// Owner is the resolved owner identity type (value-equal); it is a parameter so this state
// does not depend on where owner identities are defined.
#include <QString>

#include <optional>
#include <utility>
#include <variant>

#include "platform/state/cubit.h"
#include "varnook/common/toolbar/toolbar_action.h"

namespace varnook {

template <typename Owner>
struct ToolbarCenterDetailViewButtonsInitial {
  ToolbarAction leftButtonCallback;
  ToolbarAction rightButtonCallback;
  std::optional<Owner> ownerIdentity;
  bool operator==(const ToolbarCenterDetailViewButtonsInitial&) const = default;
};

template <typename Owner>
struct ToolbarCenterDetailViewButtonsWithName {
  std::optional<QString> filename;
  // Absent, or present with a possibly absent text.
  std::optional<std::optional<QString>> key;
  bool showKey = false;
  bool showFilename = false;
  ToolbarAction leftButtonCallback;
  ToolbarAction rightButtonCallback;
  std::optional<Owner> ownerIdentity;
  bool operator==(const ToolbarCenterDetailViewButtonsWithName&) const = default;
};

template <typename Owner>
using ToolbarCenterDatasetItemDetailState =
    std::variant<ToolbarCenterDetailViewButtonsInitial<Owner>, ToolbarCenterDetailViewButtonsWithName<Owner>>;

template <typename Owner>
class ToolbarCenterDatasetItemDetailCubit : public platform::Cubit<ToolbarCenterDatasetItemDetailState<Owner>> {
  using State = ToolbarCenterDatasetItemDetailState<Owner>;
  using Base = platform::Cubit<State>;

 public:
  ToolbarCenterDatasetItemDetailCubit() : Base(ToolbarCenterDetailViewButtonsInitial<Owner>{}) {}

  void setLeftButtonHandler(ToolbarAction action) {
    update([&](auto& s) { s.leftButtonCallback = std::move(action); });
  }
  void setRightButtonHandler(ToolbarAction action) {
    update([&](auto& s) { s.rightButtonCallback = std::move(action); });
  }
  void setOwnerIdentity(Owner owner) {
    update([&](auto& s) { s.ownerIdentity = std::move(owner); });
  }
  void setFilename(std::optional<QString> filename, bool showFilename, bool showKey,
                   std::optional<std::optional<QString>> key = std::nullopt) {
    ToolbarCenterDetailViewButtonsWithName<Owner> next;
    next.filename = std::move(filename);
    next.key = std::move(key);
    next.showKey = showKey;
    next.showFilename = showFilename;
    std::visit(
        [&](const auto& s) {
          next.leftButtonCallback = s.leftButtonCallback;
          next.rightButtonCallback = s.rightButtonCallback;
          next.ownerIdentity = s.ownerIdentity;
        },
        this->state());
    this->emit(std::move(next));
  }

 private:
  // A copy of the current state, of the same kind, with one shared field changed.
  template <typename F>
  void update(F&& change) {
    State next = this->state();
    std::visit([&](auto& s) { change(s); }, next);
    this->emit(std::move(next));
  }
};

}  // namespace varnook

#pragma once
// The left navigation's identifiers, its full menu tree and its state.
#include <optional>
#include <string>
#include <string_view>

#include "varnook/common/menu/menu_state.h"

namespace varnook {

enum class LeftNavMenuId {
  home,
  profile,
  datasetsHeader,
  datasetsAddNew,
  datasetsPublicDatasets,
  slicesYourSlices,
  datasetsYourDatasets,
  datasetsDatasetsMarketplace,
  projectsHeader,
  projectsAddNew,
  projectsYourProjects,
  projectsQC,
  projectsExports,
  projectsProjectTemplates,
  modelsHeader,
  modelsAddNew,
  modelsYourModels,
  modelsPublicModels,
  modelsModelsMarketplace,
  imageTo3D,
  coworkerHeader,
  coworkerLessons,
  coworkerWallet,
  competitions,
  userRankings,
  modelBenchmarks,
  helpCenter,
  analyticsHeader,
  analyticsOverview,
  analyticsActiveUsers,
  analyticsSessionReplay,
  analyticsEngagement,
  analyticsHeatmap,
};

// The member name ("home"): the analytics value and the suffix of view keys.
std::string_view leftNavMenuIdName(LeftNavMenuId id);
// "LeftNavMenuId.home", as error messages show identifiers.
std::string menuIdText(LeftNavMenuId id);

// The full tree, every entry inactive; built once and shared.
const MenuItemList<LeftNavMenuId>& completeMenuStructure();

class LeftNavState : public MenuState<LeftNavMenuId> {
 public:
  using Base = MenuState<LeftNavMenuId>;

  LeftNavState() = default;
  LeftNavState(MenuItemList<LeftNavMenuId> items, bool isOpened, bool isSidebarCollapsed,
               std::optional<LeftNavMenuId> activeItemId = std::nullopt)
      : Base(std::move(items), activeItemId), isOpened(isOpened), isSidebarCollapsed(isSidebarCollapsed) {}

  bool isOpened = false;            // the overlay menu is shown
  bool isSidebarCollapsed = false;  // the user hid the docked menu

  struct CopyArgs {
    std::optional<LeftNavMenuId> activeItemId;
    std::optional<bool> isOpened;
    std::optional<bool> isSidebarCollapsed;
    // When given, taken as is and `transformation` is ignored.
    std::optional<MenuItemList<LeftNavMenuId>> items;
    MenuItemTransformation<LeftNavMenuId> transformation;
  };
  LeftNavState copy(CopyArgs args) const;
  // The form the generic menu machine uses.
  LeftNavState copy(std::optional<LeftNavMenuId> activeItemId,
                    const MenuItemTransformation<LeftNavMenuId>& transformation) const {
    return copy(CopyArgs{activeItemId, std::nullopt, std::nullopt, std::nullopt, transformation});
  }

  bool operator==(const LeftNavState& other) const {
    return Base::operator==(other) && isOpened == other.isOpened &&
           isSidebarCollapsed == other.isSidebarCollapsed;
  }
};

}  // namespace varnook

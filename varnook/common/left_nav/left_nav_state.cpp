#include "varnook/common/left_nav/left_nav_state.h"

#include <array>
#include <memory>

namespace varnook {

namespace {

using Id = LeftNavMenuId;

constexpr std::array<std::string_view, 33> kNames{
    "home",           "profile",          "datasetsHeader",        "datasetsAddNew",
    "datasetsPublicDatasets", "slicesYourSlices", "datasetsYourDatasets", "datasetsDatasetsMarketplace",
    "projectsHeader", "projectsAddNew",   "projectsYourProjects",  "projectsQC",
    "projectsExports", "projectsProjectTemplates", "modelsHeader", "modelsAddNew",
    "modelsYourModels", "modelsPublicModels", "modelsModelsMarketplace", "imageTo3D",
    "coworkerHeader", "coworkerLessons",  "coworkerWallet",        "competitions",
    "userRankings",   "modelBenchmarks",  "helpCenter",            "analyticsHeader",
    "analyticsOverview", "analyticsActiveUsers", "analyticsSessionReplay", "analyticsEngagement",
    "analyticsHeatmap",
};
static_assert(kNames.size() == static_cast<std::size_t>(Id::analyticsHeatmap) + 1);

MenuItemPtr<Id> leaf(Id id) { return std::make_shared<const SimpleMenuItem<Id>>(id); }
MenuItemPtr<Id> group(Id id, bool expanded, MenuItemList<Id> children) {
  return std::make_shared<const GroupHeaderMenuItem<Id>>(id, false, expanded, std::move(children));
}

}  // namespace

std::string_view leftNavMenuIdName(LeftNavMenuId id) {
  const auto index = static_cast<std::size_t>(id);
  return index < kNames.size() ? kNames[index] : std::string_view("unknown");
}

std::string menuIdText(LeftNavMenuId id) { return "LeftNavMenuId." + std::string(leftNavMenuIdName(id)); }

const MenuItemList<LeftNavMenuId>& completeMenuStructure() {
  static const MenuItemList<Id> items{
      leaf(Id::home),
      leaf(Id::profile),
      group(Id::datasetsHeader, true,
            {leaf(Id::datasetsAddNew), leaf(Id::datasetsPublicDatasets), leaf(Id::slicesYourSlices),
             leaf(Id::datasetsYourDatasets), leaf(Id::datasetsDatasetsMarketplace)}),
      group(Id::projectsHeader, true,
            {leaf(Id::projectsAddNew), leaf(Id::projectsYourProjects), leaf(Id::projectsQC),
             leaf(Id::projectsExports), leaf(Id::projectsProjectTemplates)}),
      group(Id::modelsHeader, true,
            {leaf(Id::modelsAddNew), leaf(Id::modelsYourModels), leaf(Id::modelsPublicModels),
             leaf(Id::modelsModelsMarketplace), leaf(Id::imageTo3D)}),
      group(Id::coworkerHeader, true, {leaf(Id::coworkerLessons), leaf(Id::coworkerWallet)}),
      leaf(Id::competitions),
      leaf(Id::userRankings),
      leaf(Id::modelBenchmarks),
      leaf(Id::helpCenter),
      group(Id::analyticsHeader, false,
            {leaf(Id::analyticsOverview), leaf(Id::analyticsActiveUsers), leaf(Id::analyticsSessionReplay),
             leaf(Id::analyticsEngagement), leaf(Id::analyticsHeatmap)}),
  };
  return items;
}

LeftNavState LeftNavState::copy(CopyArgs args) const {
  MenuItemList<Id> nextItems =
      args.items ? std::move(*args.items)
                 : deepCopyItemsWithTransformation(args.transformation ? args.transformation
                                                                       : noOpMenuItemTransformation<Id>);
  return LeftNavState(std::move(nextItems), args.isOpened.value_or(isOpened),
                      args.isSidebarCollapsed.value_or(isSidebarCollapsed),
                      args.activeItemId ? args.activeItemId : activeItemId);
}

}  // namespace varnook

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "varnook/industries/industries_cubit.h"
#include "varnook/common/toolbar/toolbar_center_dataset_item_detail_cubit.h"
#include "varnook/common/toolbar/toolbar_command_menu_model.h"
#include "varnook/common/toolbar/toolbar_history_buttons.h"
#include "varnook/common/toolbar/toolbar_page_cubits.h"
#include "varnook/common/toolbar/toolbar_thumbnail_cubits.h"

namespace varnook {
namespace {

struct Owner {
  std::string routeName;
  bool operator==(const Owner&) const = default;
};
using CentreCubit = ToolbarCenterDatasetItemDetailCubit<Owner>;
using WithName = ToolbarCenterDetailViewButtonsWithName<Owner>;
using Initial = ToolbarCenterDetailViewButtonsInitial<Owner>;

TEST(ToolbarCenterDatasetItemDetailCubit, NameKeepsHandlersAndHandlersKeepTheName) {
  CentreCubit cubit;
  int previous = 0;
  auto left = makeToolbarAction([&] { ++previous; });
  cubit.setLeftButtonHandler(left);
  cubit.setOwnerIdentity(Owner{"acme"});
  ASSERT_TRUE(std::holds_alternative<Initial>(cubit.state()));

  cubit.setFilename(QStringLiteral("a.png"), true, false);
  auto right = makeToolbarAction([] {});
  cubit.setRightButtonHandler(right);
  const auto& s = std::get<WithName>(cubit.state());
  EXPECT_EQ(s.filename, "a.png");
  EXPECT_TRUE(s.showFilename);
  EXPECT_FALSE(s.key.has_value());
  EXPECT_EQ(s.leftButtonCallback, left);
  EXPECT_EQ(s.rightButtonCallback, right);
  EXPECT_EQ(s.ownerIdentity, Owner{"acme"});
  runToolbarAction(s.leftButtonCallback);
  EXPECT_EQ(previous, 1);

  // A sequence: no file name, the key present with the sequence name.
  cubit.setFilename(std::nullopt, false, true, std::optional<QString>(QStringLiteral("seq/1")));
  EXPECT_EQ(std::get<WithName>(cubit.state()).key, std::optional<std::optional<QString>>(QStringLiteral("seq/1")));

  // Registering the same handler again changes nothing; another one does.
  int emissions = 0;
  auto sub = cubit.listen([&](const auto&) { ++emissions; });
  cubit.setRightButtonHandler(right);
  EXPECT_EQ(emissions, 0);
  cubit.setRightButtonHandler(makeToolbarAction([] {}));
  EXPECT_EQ(emissions, 1);
  runToolbarAction(nullptr);  // nothing to run, nothing breaks
}

TEST(ToolbarThumbnails, KindsKeepValuesAndTheMenuEditsOnlyInContext) {
  ToolbarSliderCubit size({true, 300});
  ToolbarAspectRatioButtonCubit aspect({true, false});
  size.setHidden();
  aspect.setHidden();
  size.setVisible();
  EXPECT_EQ(size.state(), (ToolbarSliderState{true, 300}));
  aspect.toggleValue();
  aspect.toggleValue();
  EXPECT_EQ(aspect.state(), (ToolbarAspectRatioButtonState{false, false}));
  EXPECT_EQ(thumbnailAspectLabel(nullptr, true), "Show thumbnails in native aspect ratio");
  EXPECT_EQ(thumbnailAspectLabel(nullptr, false), "Show thumbnails as squares");

  bool current = true;
  ThumbnailMenuEditor menu(&size, &aspect, [&] { return current; });
  menu.resize(500);  // not showing
  EXPECT_EQ(size.state().value, 300);
  menu.setShowing(true);
  menu.resize(500);
  EXPECT_EQ(size.state().value, 500);
  menu.toggleAspect();  // hidden control: ignored
  EXPECT_FALSE(aspect.state().value);
  aspect.setVisible();
  menu.toggleAspect();
  EXPECT_TRUE(aspect.state().value);
  current = false;  // another user, route or page
  menu.resize(700);
  EXPECT_EQ(size.state().value, 500);
  EXPECT_FALSE(menu.mayToggle());
  current = true;
  size.close();
  menu.resize(700);
  EXPECT_EQ(size.state().value, 500);

  EXPECT_EQ(thumbnailSliderRange(1400), (ThumbnailSliderRange{125, 1400}));
  EXPECT_EQ(thumbnailSliderRange(100), (ThumbnailSliderRange{125, 125}));
}

TEST(ToolbarCommandMenu, CascadeClosesRootFirstAndOnlyInContext) {
  bool gate = true;
  std::vector<std::string> log;
  ToolbarCommandMenuModel root(QStringLiteral("account"), [&] { return gate; });
  auto* theme = root.branch(QStringLiteral("theme"));
  auto* nested = theme->branch(QStringLiteral("more"));
  auto* scale = root.branch(QStringLiteral("scale"));
  for (auto* m : {&root, theme, nested, scale}) {
    m->onShowingChanged = [&log, m](bool showing) {
      log.push_back((showing ? "show " : "hide ") + m->menuId().toStdString());
    };
  }
  EXPECT_EQ(nested->rowKey(QStringLiteral("dark")), "jx-toolbar-account-theme-more-dark");

  theme->toggleMenu();  // the root is closed: a branch cannot open
  EXPECT_FALSE(theme->isShowing());
  root.toggleMenu();
  theme->toggleMenu();
  nested->toggleMenu();
  scale->toggleMenu();  // a sibling closes the open branch (and its own branch)
  EXPECT_FALSE(theme->isShowing());
  EXPECT_FALSE(nested->isShowing());
  scale->toggleMenu();
  theme->toggleMenu();
  nested->toggleMenu();
  log.clear();

  bool ran = false;
  auto command = nested->wrap([&] {
    ran = true;
    log.push_back("run");
  });
  gate = false;  // the account changed meanwhile
  command();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(nested->isShowing());
  gate = true;
  command();
  EXPECT_EQ(log, (std::vector<std::string>{"hide account", "hide account-theme", "hide account-theme-more", "run"}));

  // Closing the root from outside closes what is open below it.
  root.toggleMenu();
  theme->toggleMenu();
  root.onMenuChanged(false);
  EXPECT_FALSE(theme->isShowing());
  EXPECT_FALSE(root.isOpenContext());
}

TEST(ToolbarCommandMenu, RowMetrics) {
  EXPECT_EQ(commandRowHeight(1), 48);
  EXPECT_EQ(commandRowHeight(1.6), 48);
  EXPECT_EQ(commandRowHeight(3), 74);
  EXPECT_EQ(commandMenuPanelWidth(3), 840);
  EXPECT_EQ(commandMenuPanelWidth(0.5), 280);
}

TEST(ToolbarHistoryButtons, FollowTheIndex) {
  EXPECT_EQ(toolbarHistoryButtonStates(-1, 0), (ToolbarHistoryButtonStates{false, false, true}));
  EXPECT_EQ(toolbarHistoryButtonStates(2, 3), (ToolbarHistoryButtonStates{true, false, true}));
  EXPECT_EQ(toolbarHistoryButtonStates(1, 3), (ToolbarHistoryButtonStates{true, true, true}));
  EXPECT_EQ(toolbarHistoryButtonStates(0, 3), (ToolbarHistoryButtonStates{false, true, true}));
}

TEST(ToolbarExportButtonCubit, KeepsTheProjectForDatasetsAndTakesTheSlicesOwn) {
  ToolbarExportButtonCubit cubit({std::nullopt, std::nullopt, std::string("p1")});
  EXPECT_FALSE(cubit.state().canExport());
  ostrel_api::Dataset dataset;
  dataset.uid = "d1";
  cubit.onDatasetObtained(dataset);
  EXPECT_TRUE(cubit.state().canExport());
  EXPECT_EQ(cubit.state().projectId, "p1");
  ostrel_api::Slice slice;
  cubit.onSliceObtained(slice, std::nullopt);
  EXPECT_FALSE(cubit.state().dataset.has_value());
  EXPECT_FALSE(cubit.state().projectId.has_value());
}

TEST(IndustriesState, LoadedEmptyListDiffersFromIdle) {
  IndustriesState idle;
  IndustriesState loaded{ostrel_common::AsyncResource<std::vector<ostrel_api::ProjectConfigIndustry>>::loaded({})};
  EXPECT_FALSE(idle == loaded);
  EXPECT_TRUE(loaded == IndustriesState{loaded.industries});
}

}  // namespace
}  // namespace varnook

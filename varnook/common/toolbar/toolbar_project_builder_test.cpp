#include "varnook/common/toolbar/toolbar_project_builder.h"

#include <gtest/gtest.h>

#include "ostrel_common/debug/debug_cubit.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

TEST(ProjectBuilderTitle, OneRunOfNonSpaceCharacters) {
  EXPECT_FALSE(projectTitleValid("My project"));
  EXPECT_TRUE(projectTitleValid("My-project"));
  EXPECT_FALSE(projectTitleValid(""));
  EXPECT_FALSE(projectTitleValid(" x"));
}

TEST(ProjectBuilderCentre, TitleFollowsInitAndEditsEndOnlyByTheirEditor) {
  ToolbarCenterProjectCubit cubit;
  cubit.setTitle("ignored", true);  // not inited yet
  EXPECT_FALSE(cubit.getTitle());
  cubit.init(false, "Cars", QString("active"), true);
  cubit.setTitle("Cars v2", projectTitleValid("Cars v2"));
  const auto& inited = std::get<ToolbarCenterProjectInited>(cubit.state());
  EXPECT_EQ(inited.name, "Cars v2");
  EXPECT_FALSE(inited.titleValid);
  EXPECT_FALSE(inited.viewOnly);
  EXPECT_FALSE(inited.status);
  EXPECT_FALSE(inited.isDraft);
  int a = 0, b = 0;
  cubit.beginTitleEdit(&a);
  EXPECT_TRUE(cubit.titleEditing().value());
  cubit.endTitleEdit(&b);  // another view: no effect
  EXPECT_TRUE(cubit.titleEditing().value());
  cubit.endTitleEdit(&a);
  EXPECT_FALSE(cubit.titleEditing().value());
  cubit.close();
}

TEST(ProjectBuilderSaveStatus, FirstMatchingRowWins) {
  using K = ProjectSaveStatus::Kind;
  ToolbarRightProjectBuilderState s;
  EXPECT_EQ(projectSaveStatus(s).kind, K::none);
  s.lastSaveTime = QDateTime::currentDateTime();
  EXPECT_EQ(projectSaveStatus(s).kind, K::saved);
  EXPECT_TRUE(projectSaveTooltipShown(s));
  s.hasUnacknowledgedSave = true;
  EXPECT_EQ(projectSaveStatus(s).kind, K::none);
  EXPECT_FALSE(projectSaveTooltipShown(s));
  s.operationFailed = true;
  EXPECT_EQ(projectSaveStatus(s).kind, K::error);
  s.publishing = true;
  EXPECT_EQ(projectSaveStatus(s).kind, K::publishing);
  s.saving = true;
  EXPECT_EQ(projectSaveStatus(s), (ProjectSaveStatus{K::saving, 0xF0EE}));
}

class ProjectBuilderRightTest : public platform::testing::QtTest {};

TEST_F(ProjectBuilderRightTest, PublishFollowsTheLineAndTheSave) {
  platform::StreamController<std::vector<bool>> lines;
  ToolbarRightProjectBuilderCubit cubit(lines.stream());
  int published = 0;
  ToolbarRightProjectBuilder view({.onPublish = [&] { ++published; }}, &cubit);
  auto enabled = [&] {
    auto* b = dynamic_cast<ostrel_ui_kit::UIKitButton*>(view.actionButton());
    return b && !b->isDisabled();
  };
  EXPECT_TRUE(enabled());
  lines.add({true, false});
  pumpEvents(0);
  EXPECT_FALSE(cubit.state().enabledPublish);
  EXPECT_FALSE(enabled());
  lines.add({});
  cubit.setState({.saving = true});
  pumpEvents(0);
  EXPECT_FALSE(enabled());
  ASSERT_NE(view.statusRow(), nullptr);
  const QDateTime when(QDate(2026, 3, 1), QTime(10, 20, 30));
  cubit.setState({.saving = false, .lastSaveTime = when});
  cubit.setState({.saving = false});  // keeps the time
  pumpEvents(0);
  EXPECT_EQ(cubit.state().lastSaveTime, when);
  EXPECT_TRUE(enabled());
  EXPECT_TRUE(view.statusRow()->accessibleDescription().startsWith("Last saved at "));
  dynamic_cast<ostrel_ui_kit::UIKitButton*>(view.actionButton())->config().action();
  EXPECT_EQ(published, 1);
  cubit.close();
}

TEST_F(ProjectBuilderRightTest, PriceEstimateOnlyWhileSwitchedOn) {
  auto debug = std::make_shared<ostrel_common::DebugCubit>();
  ToolbarRightProjectBuilder view({.onPriceEstimate = [] {}, .debug = debug}, nullptr);
  EXPECT_EQ(view.actionButton(), nullptr);
  debug->togglePriceEstimationEnabled();
  pumpEvents(0);
  ASSERT_NE(view.actionButton(), nullptr);
  EXPECT_EQ(dynamic_cast<ostrel_ui_kit::UIKitButton*>(view.actionButton())->config().label, "Price Estimate");
  debug->togglePriceEstimationEnabled();
  pumpEvents(20);
  EXPECT_EQ(view.actionButton(), nullptr);
  debug->close();
}

}  // namespace
}  // namespace varnook

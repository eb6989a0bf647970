#include "varnook/common/toolbar/toolbar_center_project_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/animators/ui_kit_animators.h"
#include "ostrel_ui_kit/components/platform_specific/web/status_indicator/ui_kit_web_status_indicator.h"
#include "varnook/common/toolbar/project_status.h"

#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

class ToolbarCenterProjectBuilderTest : public platform::testing::QtTest {};

TEST(ToolbarCenterProjectRoutes, OrganizationOrOwner) {
  EXPECT_EQ(ToolbarCenterProjectBuilder::projectsRoute("acme", "ann")->fullUrl(), "/@acme/projects");
  EXPECT_EQ(ToolbarCenterProjectBuilder::projectsRoute(std::nullopt, "ann")->fullUrl(), "/@ann/projects");
  EXPECT_EQ(ToolbarCenterProjectBuilder::ownerRoute(std::nullopt, "ann")->fullUrl(), "/@ann");
}

TEST_F(ToolbarCenterProjectBuilderTest, TitleCommitsOnceAfterThePauseWithItsValidity) {
  ToolbarCenterProjectCubit cubit;
  cubit.init(true, "Untitled-1");
  ToolbarCenterProjectBuilder view({.ownerName = "ann"}, &cubit);
  view.show();
  QLineEdit* field = view.titleField();
  ASSERT_NE(field, nullptr);
  field->selectAll();
  QTest::keyClicks(field, "My project");
  EXPECT_TRUE(cubit.titleEditing().value());
  EXPECT_EQ(cubit.getTitle(), "Untitled-1");  // not yet
  pumpEvents(ToolbarCenterProjectBuilder::kTitleDebounceMs + 150);
  EXPECT_EQ(cubit.getTitle(), "My project");
  EXPECT_FALSE(std::get<ToolbarCenterProjectInited>(cubit.state()).titleValid);
  EXPECT_FALSE(cubit.titleEditing().value());
  EXPECT_EQ(view.titleField(), field);  // the field (and its cursor) stayed
  QTest::keyClick(field, Qt::Key_Backspace);
  field->setText("My-project");
  Q_EMIT field->textEdited(field->text());
  pumpEvents(ToolbarCenterProjectBuilder::kTitleDebounceMs + 150);
  EXPECT_TRUE(std::get<ToolbarCenterProjectInited>(cubit.state()).titleValid);
  cubit.close();
}

TEST_F(ToolbarCenterProjectBuilderTest, ANewHolderNeverGetsTheOldEdit) {
  ToolbarCenterProjectCubit first, second;
  first.init(true, "A");
  second.init(true, "B");
  ToolbarCenterProjectBuilder view({.ownerName = "ann"}, &first);
  view.show();
  QTest::keyClicks(view.titleField(), "xyz");
  EXPECT_TRUE(first.titleEditing().value());
  view.setCubit(&second);
  pumpEvents(ToolbarCenterProjectBuilder::kTitleDebounceMs + 150);
  EXPECT_EQ(second.getTitle(), "B");
  EXPECT_EQ(first.getTitle(), "A");
  EXPECT_FALSE(first.titleEditing().value());
  first.close();
  second.close();
}

TEST_F(ToolbarCenterProjectBuilderTest, OwnerAndProjectsLeadToTheOrganization) {
  ToolbarCenterProjectCubit cubit;
  cubit.init(true, "A");
  std::vector<std::string> went;
  ToolbarCenterProjectBuilder view(
      {.ownerName = "ann", .organizationSlug = "acme", .go = [&](routing::RoutePathPtr p) { went.push_back(p->fullUrl()); }},
      &cubit);
  view.show();
  auto* owner = view.findChild<QWidget*>("jx-toolbar-center-project-owner");
  ASSERT_NE(owner, nullptr);
  auto* avatar = owner->findChild<ostrel_ui_kit::UIKitZoomAnimator*>();
  ASSERT_NE(avatar, nullptr);
  QTest::mouseClick(avatar->child(), Qt::LeftButton);
  EXPECT_EQ(went, std::vector<std::string>{"/@acme"});
  cubit.close();
}

TEST_F(ToolbarCenterProjectBuilderTest, PublishedProjectsShowThePlainTitle) {
  ToolbarCenterProjectCubit cubit;
  ToolbarCenterProjectBuilder view({.ownerName = "ann"}, &cubit);
  EXPECT_EQ(view.findChild<QWidget*>("jx-toolbar-center-project-title"), nullptr);  // not inited: nothing
  auto shownStatus = [&] {
    auto* indicator = view.findChild<ostrel_ui_kit::UIKitWebStatusIndicator*>("jx-toolbar-center-project-status");
    return indicator ? indicator->config().status : ostrel_ui_kit::UIKitStatus::none;
  };
  cubit.init(true, "Draft-1");
  pumpEvents(0);
  EXPECT_EQ(shownStatus(), ostrel_ui_kit::UIKitStatus::draft);
  cubit.init(false, "Cars", QString("paused"), true);
  pumpEvents(0);
  EXPECT_EQ(shownStatus(), ostrel_ui_kit::UIKitStatus::paused);
  cubit.init(false, "Cars", QString("active"), true);
  pumpEvents(0);
  EXPECT_EQ(shownStatus(), ostrel_ui_kit::UIKitStatus::active);
  EXPECT_EQ(view.titleField(), nullptr);
  auto* title = view.findChild<QLabel*>("jx-toolbar-center-project-title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Cars");
  cubit.close();
}

TEST(ProjectStatus, KnownTextsAndErrorForTheRest) {
  using S = ostrel_ui_kit::UIKitStatus;
  EXPECT_EQ(projectStatusFromString("completed"), S::complete);
  EXPECT_EQ(projectStatusFromString("pending-approval"), S::pendingApproval);
  EXPECT_EQ(projectStatusFromString("pendingApproval"), S::pendingApproval);
  EXPECT_EQ(projectStatusFromString("Active"), S::error);  // texts compare exactly
  EXPECT_EQ(projectStatusFromString(""), S::error);
}

}  // namespace
}  // namespace varnook

#include "annotation_editor/src/lidar/bloc/lidar_annotation_projection_visibility_editor_action_cubit.h"

#include <gtest/gtest.h>

#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

IconButtonFields fieldsOf(const EditorActionConfig& config) {
  const auto element = config.builder(config.cubit->state());
  return element->presentation().as<IconButtonPresentation>()->fields();
}

TEST(LidarAnnotationProjectionVisibilityAction, TogglesTooltipAndSlash) {
  auto cubit = std::make_shared<LidarAnnotationProjectionVisibilityEditorActionCubit>();
  EXPECT_TRUE(cubit->isProjectionShown());
  EXPECT_TRUE(cubit->state()->isAvailable());
  EXPECT_EQ(cubit->state()->id(), "_LidarAnnotationProjectionVisibilityEditorActionCubitState");
  const auto config = LidarAnnotationProjectionVisibilityEditorActionCubit::buildEditorActionConfig(cubit);
  EXPECT_EQ(fieldsOf(config).tooltipInfo->tooltipMessage, "Hide 3d annotations projection");
  EXPECT_EQ(fieldsOf(config).icon, 0xF1B3u);
  EXPECT_FALSE(fieldsOf(config).overlayIconInfo);

  platform::testing::run(cubit->onTriggered());
  EXPECT_FALSE(cubit->isProjectionShown());
  EXPECT_EQ(fieldsOf(config).tooltipInfo->tooltipMessage, "Show 3d annotations projection");
  ASSERT_TRUE(fieldsOf(config).overlayIconInfo);
  EXPECT_EQ(fieldsOf(config).overlayIconInfo->icon, 0xF715u);

  platform::testing::run(cubit->onTriggered());
  EXPECT_TRUE(cubit->isProjectionShown());
  EXPECT_FALSE(fieldsOf(config).overlayIconInfo);
  cubit->close();
}

}  // namespace
}  // namespace annotation_editor

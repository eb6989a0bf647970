#include "ostrel_common/tasks/task_ui_info.h"

#include <gtest/gtest.h>

#include <QImage>
#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/tasks/classification_tool_config.h"
#include "ostrel_common/tasks/result_status.h"
#include "platform/testing/debug_print_capture.h"

namespace ostrel_common {
namespace {

TEST(TaskUiInfoTest, TableByTaskName) {
  const auto& box = TaskUiInfo::forTaskName("box");
  const auto& boxReview = TaskUiInfo::forTaskName("review.box");
  EXPECT_EQ(box.icon.codePoint, 0xF5EFu);
  EXPECT_EQ(boxReview.icon.codePoint, 0xF002u);
  EXPECT_EQ(box.color, boxReview.color);
  EXPECT_EQ(boxReview.shapeAssetPath, "assets/shapes/medium/Squares-hasHandles.svg");
  EXPECT_EQ(&TaskUiInfo::forTaskName("data collection"), &TaskUiInfo::forTaskName("dataCollection"));
  EXPECT_EQ(TaskUiInfo::forTaskName("review.dataCollection").color, 0xFF6FC1E0u);
  EXPECT_EQ(TaskUiInfo::forTaskName("review.image segmentation").labelBuilder(nullptr), "Review Image Segmentation");
  EXPECT_EQ(TaskUiInfo::forTaskNameOrNull("imageSegmentation"), nullptr);
  try {
    TaskUiInfo::forTaskName("imageSegmentation");
    FAIL() << "no throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Task not supported: >imageSegmentation<");
  }
  // Every shape picture is there to draw.
  for (const char* key : {"box", "review.crop", "classification", "review.cuboid", "polygon"}) {
    const QImage shape = ostrel_ui_kit::getUIKitShape(TaskUiInfo::forTaskName(key).shapeAssetPath, 0xFFA422E1, 32);
    EXPECT_FALSE(shape.isNull()) << key;
    bool painted = false;
    for (int y = 0; y < shape.height() && !painted; ++y) {
      for (int x = 0; x < shape.width() && !painted; ++x) painted = qAlpha(shape.pixel(x, y)) > 0;
    }
    EXPECT_TRUE(painted) << key;
  }
}

TEST(TaskUiInfoTest, ResultStatusWords) {
  EXPECT_EQ(ResultStatusExtension::fromString("pending"), ResultStatus::pending);
  EXPECT_EQ(ResultStatusExtension::fromString("overlooked"), ResultStatus::overlooked);
  platform::testing::DebugPrintCapture capture;
  EXPECT_EQ(ResultStatusExtension::fromString("Accepted"), std::nullopt);
  EXPECT_EQ(ResultStatusExtension::fromString("reviewed"), std::nullopt);
  EXPECT_TRUE(capture.printed("Not implemented `status` in `ResultStatusExtension.fromString()` method: Accepted"));
}

TEST(TaskUiInfoTest, ClassificationToolConfigJson) {
  using S = ClassificationToolConfigSerializer;
  const nlohmann::json empty = nlohmann::json::object(), labels = {{"mode", "labels"}}, text = {{"mode", "text"}};
  EXPECT_EQ(S::fromJson(nullptr).mode, ClassificationToolMode::predefinedLabels);
  EXPECT_EQ(S::fromJson(&empty).mode, ClassificationToolMode::predefinedLabels);
  EXPECT_EQ(S::fromJson(&labels).mode, ClassificationToolMode::predefinedLabels);
  EXPECT_EQ(S::toJson(S::fromJson(&labels)), labels);
  EXPECT_EQ(S::toJson(S::fromJson(&text)), text);
  const nlohmann::json odd = {{"mode", "radio"}}, number = {{"mode", 3}};
  EXPECT_THROW(S::fromJson(&odd), FormatException);
  EXPECT_THROW(S::fromJson(&number), nlohmann::json::type_error);
  EXPECT_EQ(ClassificationToolConfig{}.copyWith(ClassificationToolMode::textInput).mode, ClassificationToolMode::textInput);
}

}  // namespace
}  // namespace ostrel_common

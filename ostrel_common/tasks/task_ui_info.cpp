#include "ostrel_common/tasks/task_ui_info.h"

#include <map>
#include <stdexcept>

#include "ostrel_common/tasks/common_s.h"

namespace ostrel_common {

namespace {

using ostrel_ui_kit::UIKitIcon;
using ostrel_ui_kit::UIKitIconFamily;
using Label = QString (CommonS::*)(const QObject*) const;

constexpr QRgb kTaskPurple = 0xFFA422E1;
constexpr QRgb kDataCollectionBlue = 0xFF6FC1E0;
constexpr char32_t kReviewGlyph = 0xF002;

TaskUiInfo info(const char* shape, char32_t glyph, QRgb color, Label label) {
  return {QStringLiteral("assets/shapes/medium/") + QString::fromLatin1(shape), UIKitIcon::fromCodePoint(glyph, UIKitIconFamily::light),
          color, [label](const QObject* context) { return (CommonS::of(context).*label)(context); }};
}

TaskUiInfo fixedLabel(const char* shape, char32_t glyph, const char* text) {
  const QString label = QString::fromLatin1(text);
  return {QStringLiteral("assets/shapes/medium/") + QString::fromLatin1(shape), UIKitIcon::fromCodePoint(glyph, UIKitIconFamily::light),
          kTaskPurple, [label](const QObject*) { return label; }};
}

// Keys that share a row share one value.
const std::map<std::string, const TaskUiInfo*>& taskUiInfoMap() {
  static const TaskUiInfo box = info("Squares.svg", 0xF5EF, kTaskPurple, &CommonS::task_name_box);
  static const TaskUiInfo boxReview = info("Squares-hasHandles.svg", kReviewGlyph, kTaskPurple, &CommonS::task_name_boxReview);
  static const TaskUiInfo crop = info("Diamonds.svg", 0xF565, kTaskPurple, &CommonS::task_name_crop);
  static const TaskUiInfo cropReview = info("Diamonds-hasHandles.svg", kReviewGlyph, kTaskPurple, &CommonS::task_name_cropReview);
  static const TaskUiInfo classify = info("Circles.svg", 0xF24D, kTaskPurple, &CommonS::task_name_classify);
  static const TaskUiInfo classifyReview =
      info("Circles-hasHandles.svg", kReviewGlyph, kTaskPurple, &CommonS::task_name_classifyReview);
  static const TaskUiInfo cuboid = info("Hexagons.svg", 0xF1B2, kTaskPurple, &CommonS::task_name_cuboid);
  static const TaskUiInfo cuboidReview =
      info("Hexagons-hasHandles.svg", kReviewGlyph, kTaskPurple, &CommonS::task_name_cuboidReview);
  static const TaskUiInfo pointCloud =
      info("Squares.svg", 0xE0E8, kTaskPurple, &CommonS::task_name_pointCloudSegmentation);
  static const TaskUiInfo pointCloudReview =
      info("Squares-hasHandles.svg", 0xE0E8, kTaskPurple, &CommonS::task_name_pointCloudSegmentationReview);
  static const TaskUiInfo imageSegmentation = fixedLabel("Squares.svg", 0xF3E0, "Image Segmentation");
  static const TaskUiInfo imageSegmentationReview =
      fixedLabel("Squares-hasHandles.svg", 0xF3E0, "Review Image Segmentation");
  static const TaskUiInfo polygon = info("Squares.svg", 0xF5EE, kTaskPurple, &CommonS::task_name_polygon);
  static const TaskUiInfo polygonReview =
      info("Squares-hasHandles.svg", 0xF5EE, kTaskPurple, &CommonS::task_name_polygonReview);
  static const TaskUiInfo dataCollection =
      info("Circles.svg", 0xF03D, kDataCollectionBlue, &CommonS::task_name_dataCollection);
  static const TaskUiInfo dataCollectionReview =
      info("Circles-hasHandles.svg", kReviewGlyph, kDataCollectionBlue, &CommonS::task_name_dataCollection);
  static const std::map<std::string, const TaskUiInfo*> map = {
      {"box", &box},
      {"review.box", &boxReview},
      {"crop", &crop},
      {"review.crop", &cropReview},
      {"classification", &classify},
      {"review.classification", &classifyReview},
      {"cuboid", &cuboid},
      {"review.cuboid", &cuboidReview},
      {"point cloud segmentation", &pointCloud},
      {"pointCloudSegmentation", &pointCloud},
      {"review.point cloud segmentation", &pointCloudReview},
      {"review.pointCloudSegmentation", &pointCloudReview},
      {"image segmentation", &imageSegmentation},
      {"review.image segmentation", &imageSegmentationReview},
      {"polygon", &polygon},
      {"review.polygon", &polygonReview},
      {"dataCollection", &dataCollection},
      {"data collection", &dataCollection},
      {"review.dataCollection", &dataCollectionReview},
      {"review.data collection", &dataCollectionReview},
  };
  return map;
}

}  // namespace

const TaskUiInfo* TaskUiInfo::forTaskNameOrNull(const std::string& key) {
  const auto& map = taskUiInfoMap();
  const auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

const TaskUiInfo& TaskUiInfo::forTaskName(const std::string& key) {
  if (const TaskUiInfo* info = forTaskNameOrNull(key)) return *info;
  throw std::invalid_argument("Task not supported: >" + key + "<");
}

}  // namespace ostrel_common

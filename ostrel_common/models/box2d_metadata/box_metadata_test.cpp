#include "ostrel_common/models/box2d_metadata/box_metadata.h"

#include <gtest/gtest.h>

#include <limits>

#include "ostrel_common/models/box2d_metadata/tamber_constants.h"

namespace ostrel_common {
namespace {

using json = nlohmann::ordered_json;

AttachedAnnotation classification(std::string name, std::string value,
                                  AnnotationStatus status = AnnotationStatus::accepted) {
  return AttachedAnnotation{status, ClassificationData{std::move(value), std::move(name)}};
}

Box box(std::string occlusion, std::string truncation, json metadata) {
  Box b;
  b.metadata = std::move(metadata);
  b.annotations = {classification("Occlusion", std::move(occlusion)), classification("truncation", std::move(truncation))};
  return b;
}

Box measured(double distance, double iou) {
  return box("20-60%", "<20% cut off", json{{"min_distance_from_camera", distance}, {"iou", iou}});
}

TEST(BoxMetadataTest, IouVerdictUsesTheCameraDistanceBands) {
  struct Case {
    const char* name;
    Box box;
    const char* camera;
    std::optional<IoUValidationStatus> status;
  };
  using S = IoUValidationStatus;
  const Case cases[] = {
      {"RNC_C band [40,80) 0.35", measured(50, 0.41), "RNC_C", S::passed},
      {"other band [40,80) 0.4", measured(50, 0.41), "FRONT", S::passed},
      {"0.38 passes on RNC_C", measured(50, 0.38), "RNC_C", S::passed},
      {"0.38 fails elsewhere", measured(50, 0.38), "FRONT", S::failed},
      {"threshold reached exactly", measured(50, 0.4), "FRONT", S::passed},
      {"too close", measured(9.99, 0.9), "FRONT", S::excluded},
      {"first band from 10", measured(10, 0.44), "FRONT", S::failed},
      {"200 is in the last band", measured(200, 0.25), "FRONT", S::passed},
      {"beyond the last band", measured(200.5, 0.9), "FRONT", std::nullopt},
      {"mostly hidden", box(">60% (mostly hidden)", "<20% cut off", {{"min_distance_from_camera", 50}, {"iou", 0.9}}),
       "FRONT", S::excluded},
      {"cut off", box("20-60%", "20-60%", {{"min_distance_from_camera", 50}, {"iou", 0.9}}), "FRONT", S::excluded},
      {"unclassified", box("unclassified", "<20% cut off", {{"min_distance_from_camera", 50}, {"iou", 0.9}}), "FRONT",
       std::nullopt},
      {"unknown value", box("20-60% ", "<20% cut off", {{"min_distance_from_camera", 50}, {"iou", 0.9}}), "FRONT",
       std::nullopt},
      {"no iou", box("20-60%", "<20% cut off", {{"min_distance_from_camera", 50}}), "FRONT", std::nullopt},
      {"iou as text", box("20-60%", "<20% cut off", {{"min_distance_from_camera", "50"}, {"iou", "0.5"}}), "FRONT",
       S::passed},
      {"iou not a number", box("20-60%", "<20% cut off", {{"min_distance_from_camera", 50}, {"iou", "n/a"}}), "FRONT",
       std::nullopt},
      {"NaN distance", box("20-60%", "<20% cut off", {{"min_distance_from_camera", "NaN"}, {"iou", 0.9}}), "FRONT",
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxMetadataExtensions::getIouValidationStatus(c.box, c.camera), c.status) << c.name;

  Box noMetadata = measured(50, 0.5);
  noMetadata.metadata.reset();
  EXPECT_EQ(BoxMetadataExtensions::getIouValidationStatus(noMetadata, "FRONT"), std::nullopt);
  Box listMetadata = measured(50, 0.5);
  listMetadata.metadata = json::array({1, 2});
  EXPECT_EQ(BoxMetadataExtensions::iou(listMetadata), std::nullopt);
}

TEST(BoxMetadataTest, OnlyAcceptedClassificationsCount) {
  Box b = measured(50, 0.5);
  b.annotations[0] = classification("occlusion", "20-60%", AnnotationStatus::pending);
  EXPECT_EQ(BoxMetadataExtensions::occlusionClassification(b), std::nullopt);
  EXPECT_EQ(BoxMetadataExtensions::getIouValidationStatus(b, "FRONT"), std::nullopt);

  // A later accepted one is found; attached annotations that are not classifications are skipped.
  b.annotations.push_back(AttachedAnnotation{AnnotationStatus::accepted, std::nullopt});
  b.annotations.push_back(classification("OCCLUSION", "100%"));
  EXPECT_EQ(BoxMetadataExtensions::occlusionClassification(b)->value, "100%");
  EXPECT_EQ(BoxMetadataExtensions::truncationClassification(b)->value, "<20% cut off");
}

TEST(BoxMetadataTest, OriginalBoxAndRefinementFlags) {
  Box b;
  b.metadata = json{{"original_box", {{"left", 1}, {"top", "2"}, {"width", 10}, {"height", 20}}},
                    {"refinement_applied", "true"}};
  EXPECT_EQ(BoxMetadataExtensions::originalBox(b), Rect::fromLTRB(1, 2, 11, 22));
  EXPECT_FALSE(BoxMetadataExtensions::refinementApplied(b));

  b.metadata = json{{"original_box", {{"left", 1}, {"top", 2}, {"height", 20}}}, {"sam3_refinement_applied", true}};
  EXPECT_EQ(BoxMetadataExtensions::originalBox(b), std::nullopt);
  EXPECT_TRUE(BoxMetadataExtensions::refinementApplied(b));

  b.metadata = json{{"original_box", "1,2,3,4"}, {"refinement_applied", true}, {"sam3_refinement_applied", false}};
  EXPECT_EQ(BoxMetadataExtensions::originalBox(b), std::nullopt);
  EXPECT_TRUE(BoxMetadataExtensions::refinementApplied(b));
}

TEST(BoxMetadataTest, LabelRectStartsAtTheBottomLeftCorner) {
  const Rect r = BoxDataExtensions::labelRect(BoxData{.top = 10, .left = 5, .width = 100, .height = 30});
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right, 5 + std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(r.bottom, 60);
}

TEST(TamberConstantsTest, BandsPerCamera) {
  const auto rnc = TamberConstants::iouValidationThresholdPerCamera("RNC_C");
  const auto other = TamberConstants::iouValidationThresholdPerCamera("LEFT");
  ASSERT_EQ(rnc.size(), 5u);
  EXPECT_EQ(rnc[0].dump(), R"({"min":10.0,"max":40.0,"inclusive_max":false,"iou":0.4})");
  EXPECT_EQ(rnc[4]["iou"], 0.2);
  EXPECT_EQ(rnc[4]["inclusive_max"], true);
  EXPECT_EQ(other[0]["iou"], 0.45);
  EXPECT_EQ(other[4]["max"], 200.0);
}

}  // namespace
}  // namespace ostrel_common

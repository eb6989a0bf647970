#include "annotation_editor/src/editor/models/editor_config.h"

#include <gtest/gtest.h>

namespace annotation_editor {
namespace {

using ostrel_common::Polyline2dType;

const CustomerImageCheck isCustomer = [](std::string_view url) { return url.starts_with("https://customer/"); };

TEST(EditorConfig, ClampsThenRoundsAsConfigured) {
  const ImageCoordinatesProcessor pixels(EditorConfig{CoordinatesRounding::snapToPixel}, QSizeF(100, 50));
  const ImageCoordinatesProcessor digits(EditorConfig{CoordinatesRounding::roundToFractionalDigits}, QSizeF(100, 50));
  EXPECT_EQ(pixels.process({-3.2, 7.55555}), QPointF(0, 8));
  EXPECT_EQ(digits.process({-3.2, 7.55555}), QPointF(0, 7.5556));
  EXPECT_EQ(pixels.process({130, 60}), QPointF(100, 50));
  EXPECT_EQ(clientSpecificRounding("https://customer/a.jpg", isCustomer), CoordinatesRounding::roundToFractionalDigits);
  EXPECT_EQ(clientSpecificRounding("https://other/a.jpg", isCustomer), CoordinatesRounding::snapToPixel);
}

TEST(PolygonEditorConfig, TheCustomersImagesGetComplexLinesWithOcclusion) {
  const auto customer =
      PolygonEditorConfig::create(true, false, "https://customer/a.jpg", Polyline2dType::singleLineOpen, isCustomer);
  EXPECT_EQ(customer.polylineType, Polyline2dType::complex);
  ASSERT_EQ(customer.edgeClassifications.size(), 1u);
  EXPECT_EQ(customer.edgeClassifications[0].name, "occlusion");
  EXPECT_EQ(customer.edgeClassifications[0].classes, (std::vector<std::string>{"occluded", "visible"}));
  EXPECT_FALSE(customer.keepCurvesWhenSplittingEdges);

  const auto other =
      PolygonEditorConfig::create(true, false, "https://other/a.jpg", Polyline2dType::singleLineClosed, isCustomer);
  EXPECT_EQ(other.polylineType, Polyline2dType::singleLineClosed);
  EXPECT_TRUE(other.edgeClassifications.empty());
  EXPECT_TRUE(other.keepCurvesWhenSplittingEdges);
}

TEST(PolygonEditorConfig, EqualityLeavesOutArrowDirectionAndCallback) {
  const auto a = PolygonEditorConfig::create(true, true, "u", Polyline2dType::complex, isCustomer,
                                             PolygonEditorOptions{.supportArrowDirectionChange = false});
  const auto b = PolygonEditorConfig::create(true, true, "u", Polyline2dType::complex, isCustomer)
                     .withOnPolygonFinished([](const PolygonFinishedReport&) {});
  EXPECT_EQ(a, b);
  EXPECT_TRUE(b.onPolygonFinished);
  EXPECT_FALSE(a == PolygonEditorConfig::create(true, true, "u", Polyline2dType::complex, isCustomer,
                                                PolygonEditorOptions{.maxFigures = 3}));
}

}  // namespace
}  // namespace annotation_editor

#include "ostrel_common/models/mask/segmentation_types.h"

#include <gtest/gtest.h>

namespace ostrel_common {
namespace {

TEST(SegmentationTypesTest, ModelCatalogue) {
  std::vector<std::string> labels;
  for (SegmentationModelType m : kSegmentationModelTypes) labels.push_back(modelPickerLabel(m));
  EXPECT_EQ(labels, (std::vector<std::string>{"Mobile SAM (~44MB)", "EfficientSAM Tiny (~55MB)",
                                              "SAM2 Tiny (~155MB)", "SAM2 Large (~910MB)"}));
  EXPECT_EQ(modelInfo(SegmentationModelType::efficientSamTiny).description,
            "Recommended default (~55MB), better masks than MobileSAM");
  EXPECT_EQ(modelInfo(kUnmaskedAreaDefaultModel).displayName, "SAM2 Tiny");
  EXPECT_EQ(stageProgress(SegmentationStage::computingEmbedding), 0.2);
}

TEST(SegmentationTypesTest, PointsAndHandles) {
  const SegmentationPoint in{12, 7.5, SegmentationPointType::include};
  const SegmentationPoint out{12, 7.5, SegmentationPointType::exclude};
  EXPECT_FALSE(in == out);
  const SegmentationPointHandle a(in), b(out);
  EXPECT_EQ(a.uid(), "seg-point-12.0-7.5-include");
  EXPECT_NE(a.uid(), b.uid());
  EXPECT_EQ(a.position(), (Offset{12, 7.5}));
  const auto selected = a.copyWith(true);
  EXPECT_TRUE(selected.selected());
  EXPECT_FALSE(selected.equals(a));
  EXPECT_TRUE(selected.copyWith(false).equals(a));

  const SegmentationRectCornerHandle corner(RectCorner::topLeft, {1, 2});
  EXPECT_EQ(corner.uid(), "seg-rect-topLeft");
  EXPECT_TRUE(corner.equals(SegmentationRectCornerHandle(RectCorner::topLeft, {5, 5})));  // position not compared
  EXPECT_FALSE(corner.equals(SegmentationRectCornerHandle(RectCorner::bottomRight, {1, 2})));
  EXPECT_FALSE(corner.equals(a));
  EXPECT_EQ(corner.copyWith(true).position(), (Offset{1, 2}));
}

TEST(SegmentationTypesTest, CategoryVisibility) {
  auto state = SegmentationCategoriesVisibilityState::allVisible({1, 2, 3});
  EXPECT_FALSE(state.hasHiddenCategories);
  auto isolated = state.isolated(2);
  EXPECT_TRUE(isolated.hasHiddenCategories);
  EXPECT_EQ(isolated.visibilityByCategory.at(1), SegmentationCategoryVisibility::hidden);
  EXPECT_EQ(isolated.visibilityByCategory.at(2), SegmentationCategoryVisibility::visible);
  auto oneHidden = state.toggled(3);
  EXPECT_TRUE(oneHidden.hasHiddenCategories);
  EXPECT_FALSE(oneHidden.toggled(3).hasHiddenCategories);  // toggling the only hidden one back
  EXPECT_EQ(state.copyWith(std::nullopt, true).visibilityByCategory, state.visibilityByCategory);
}

TEST(SegmentationTypesTest, ResultKinds) {
  const SegmentationResult failed{SegmentationFailure{"r1", "no object", SegmentationErrorCode::noObjectFound}};
  EXPECT_EQ(failed.when([](const SegmentationSuccess&) { return std::string("ok"); },
                        [](const SegmentationFailure& f) { return f.message; }),
            "no object");
  EXPECT_FALSE(failed == (SegmentationResult{SegmentationFailure{"r1", "no object", SegmentationErrorCode::unknown}}));
  EXPECT_TRUE((SegmentationOptions{true, 3}) == (SegmentationOptions{true, 3, 0.0, SegmentationMaskFormat::rle}));
  EXPECT_FALSE((SegmentationOptions{true, 3}) == (SegmentationOptions{true}));
}

}  // namespace
}  // namespace ostrel_common

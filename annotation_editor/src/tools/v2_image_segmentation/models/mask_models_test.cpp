#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "annotation_editor/src/tools/v2_image_segmentation/models/image_segmentation_tool_policy.h"
#include "annotation_editor/src/tools/v2_image_segmentation/testing/mask_tool_fixture.h"
#include "ostrel_common/models/support/model_errors.h"

namespace annotation_editor {
namespace {

using namespace testing;
using nlohmann::json;

V2ImageSegmentationMaskMetadata metadata(std::map<std::string, std::string> classifications,
                                         std::optional<bool> uncertainty, json attributes = json::object()) {
  return V2ImageSegmentationMaskMetadata(std::move(classifications), attributes, uncertainty);
}

TEST(MaskFigureModel, ClassChangeKeepsOrDropsClassScopedMetadata) {
  auto figure = maskFigure("m", QSize(8, 8), QRect(1, 1, 2, 2), false, maskClass("Car"))
                    ->copyWith({.metadata = metadata({{"colour", "red"}}, true, json{{"k", 1}})});
  const auto sameClass = figure->copyWith({.object = maskClass("  cAR ")});
  EXPECT_EQ(sameClass->data().metadata.classifications().at("colour"), "red");
  EXPECT_EQ(sameClass->data().metadata.attributes(), (json{{"k", 1}}));
  const auto otherClass = figure->copyWith({.object = maskClass("Bus")});
  EXPECT_TRUE(otherClass->data().metadata.classifications().empty());
  EXPECT_TRUE(otherClass->data().metadata.attributes().empty());
  EXPECT_EQ(otherClass->data().metadata.uncertainty(), true);
  EXPECT_EQ(otherClass->uid(), "m");
}

TEST(MaskFigureModel, EqualityFollowsTheRecordedMaskVersion) {
  const auto figure = maskFigure("m", QSize(8, 8), QRect(1, 1, 2, 2));
  const auto again = figure->copyWith({.mask = figure->data().mask});
  EXPECT_EQ(figure->data(), again->data());
  figure->data().mask->fillCircle(6, 6, 1);  // in place
  const auto rewrapped = figure->copyWith({.mask = figure->data().mask});
  EXPECT_FALSE(figure->data() == rewrapped->data());

  const auto display = figure->copyWith({.maskOpacity = 0.9, .isLocked = true});
  EXPECT_EQ(display->data().mask.get(), figure->data().mask.get());
  EXPECT_EQ(display->data(), figure->data());
  EXPECT_TRUE(display->attributes().isLocked);

  EXPECT_EQ(figure->copyWith({.trackingUid = "t", .clearTrackingUid = true})->data().trackingUid, std::nullopt);
}

TEST(MaskFigureModel, MetadataComparesMapsDeeplyAndUncertaintyExactly) {
  std::map<std::string, std::string> a{{"x", "1"}, {"y", "2"}};
  std::map<std::string, std::string> b{{"y", "2"}, {"x", "1"}};
  EXPECT_EQ(metadata(a, std::nullopt), metadata(b, std::nullopt));
  EXPECT_FALSE(metadata(a, true) == metadata(a, std::nullopt));
  EXPECT_EQ(metadata({}, std::nullopt), V2ImageSegmentationMaskMetadata::empty());
  const auto onlyUncertainty = metadata(a, false).withoutClassScopedEntries();
  EXPECT_TRUE(onlyUncertainty.classifications().empty());
  EXPECT_EQ(onlyUncertainty.uncertainty(), false);
}

TEST(MaskFigureModel, PendingStrokeComparesByPointCount) {
  V2ImageSegmentationFigureAttributes a;
  a.pendingStrokePoints = std::make_shared<const std::vector<QPointF>>(std::vector<QPointF>{{1, 1}, {2, 2}});
  auto b = a;
  b.pendingStrokePoints = std::make_shared<const std::vector<QPointF>>(std::vector<QPointF>{{5, 5}, {9, 9}});
  EXPECT_EQ(a, b);
  b.pendingStrokePoints = std::make_shared<const std::vector<QPointF>>(std::vector<QPointF>{{5, 5}, {9, 9}, {3, 3}});
  EXPECT_FALSE(a == b);
  b.pendingStrokePoints = std::make_shared<const std::vector<QPointF>>();
  EXPECT_FALSE(V2ImageSegmentationFigureAttributes() == b);
}

// ---- lookup, lock and order ----

TEST(MaskLookup, TheLastMaskInListOrderWinsAndPointsRoundHalfAwayFromZero) {
  MaskToolFixture f({maskFigure("a", QSize(10, 10), QRect(0, 0, 5, 5)), maskFigure("b", QSize(10, 10), QRect(2, 2, 5, 5), true)});
  EXPECT_EQ(segmentationFigureAt(f.editor->state(), QPointF(3, 3))->uid(), "b");
  EXPECT_EQ(segmentationFigureAt(f.editor->state(), QPointF(-0.4, 0.2))->uid(), "a");
  EXPECT_FALSE(segmentationFigureAt(f.editor->state(), QPointF(-0.6, 0)));
  EXPECT_EQ(hoveredMaskLockStateAt(f.editor->state(), QPointF(3, 3), MaskOverrideMode::override),
            HoveredMaskLockState::locked);
  EXPECT_EQ(hoveredMaskLockStateAt(f.editor->state(), QPointF(0, 0), MaskOverrideMode::override),
            HoveredMaskLockState::unlocked);
  EXPECT_EQ(hoveredMaskLockStateAt(f.editor->state(), QPointF(3, 3), MaskOverrideMode::preserve),
            HoveredMaskLockState::none);
  EXPECT_EQ(hoveredMaskLockStateAt(f.editor->state(), std::nullopt, MaskOverrideMode::override),
            HoveredMaskLockState::none);
}

TEST(MaskLookup, LockingChangesCommittedMasksOnlyWhenTheFlagChanges) {
  MaskToolFixture f({maskFigure("a", QSize(10, 10), QRect(0, 0, 2, 2)), maskFigure("b", QSize(10, 10), QRect(4, 4, 2, 2), true)});
  int emitted = 0;
  auto sub = f.editor->listen([&emitted](const EditorCubitState&) { ++emitted; });
  EXPECT_FALSE(applyFigureLock(*f.editor, f.committed("b"), true));
  EXPECT_EQ(emitted, 0);
  EXPECT_TRUE(applyFigureLock(*f.editor, f.committed("a"), true));
  EXPECT_TRUE(f.committed("a").attributes().isLocked);
  EXPECT_EQ(unlockAllSegmentationFigures(*f.editor), 2);
  EXPECT_FALSE(f.committed("a").attributes().isLocked);
  EXPECT_FALSE(f.committed("b").attributes().isLocked);
}

TEST(MaskLookup, OverlapOrderPutsPreservedMasksFirst) {
  const auto a = maskFigure("A", QSize(4, 4), QRect(0, 0, 1, 1));
  const auto b = maskFigure("B", QSize(4, 4), QRect(0, 0, 1, 1), true);
  const auto c = maskFigure("C", QSize(4, 4), QRect(0, 0, 1, 1));
  const auto uids = [](const std::vector<Value<V2ImageSegmentationFigure>>& list) {
    std::string out;
    for (const auto& f : list) out += f->uid();
    return out;
  };
  EXPECT_EQ(uids(overlapResolutionOrder({a, b, c}, MaskOverrideMode::override)), "BAC");
  EXPECT_EQ(uids(overlapResolutionOrder({a, b, c}, MaskOverrideMode::preserve)), "ABC");
}

TEST(MaskLookup, LockedNonEditableMasksMustMatchTheImageSize) {
  MaskToolFixture f;
  f.editor->setNonEditableFigures(FigureList({maskFigure("same", QSize(10, 8), QRect(0, 0, 2, 2), true),
                                              maskFigure("other", QSize(12, 8), QRect(0, 0, 2, 2), true),
                                              maskFigure("unlocked", QSize(10, 8), QRect(0, 0, 2, 2)),
                                              maskFigure("empty", QSize(10, 8), QRect(), true)}));
  const auto found = lockedNonEditableSegmentationFigures(f.editor->state(), 8, 10);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->uid(), "same");
}

// ---- policy ----

ImageSegmentationToolPolicy policyOf(const std::string& text) {
  const auto config = json::parse(text);
  return ImageSegmentationToolPolicy::fromConfig(&config);
}

std::string rejection(const std::string& text) {
  try {
    policyOf(text);
  } catch (const ostrel_common::FormatException& e) {
    return e.what();
  }
  return "accepted";
}

TEST(ImageSegmentationToolPolicy, RejectsMalformedConfigurationsWithTheirMessages) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"allowed": ["ai"]})", R"(tools.allowed must include a painting tool, merge or segment_unmasked: ["ai"])"},
      {R"({"allowed": ["brush", "spray"]})", "Unknown segmentation tool id: spray"},
      {R"({"allowed": ["brush", 3]})", "Unknown segmentation tool id: 3"},
      {R"({"mask_override": "sometimes"})", "Unknown mask_override: sometimes"},
      {R"({"disallowed_presentation": "hide"})", "Unknown disallowed_presentation: hide"},
      {R"({"initial": "spray"})", "Unknown segmentation tool id: spray"},
      {R"(["brush"])", R"(tools must be a JSON object: ["brush"])"},
  };
  for (const auto& [config, message] : cases) EXPECT_EQ(rejection(config), message) << config;
  EXPECT_THROW(policyOf(R"({"allowed": "brush"})"), json::type_error);
}

TEST(ImageSegmentationToolPolicy, ModesAndRefusalsFollowTheAllowedTools) {
  const ImageSegmentationToolPolicy none = ImageSegmentationToolPolicy::fromConfig(nullptr);
  EXPECT_TRUE(none.allows(SegmentationTool::scissors));
  EXPECT_EQ(none.disallowedPresentation(), DisallowedToolPresentation::disabled);
  EXPECT_EQ(none, policyOf("null"));

  const auto mergeOnly = policyOf(R"({"allowed": ["merge"]})");
  EXPECT_FALSE(mergeOnly.allowsPainting());

  EXPECT_EQ(policyOf(R"({"allowed": ["lasso", "polygon"], "initial": "brush"})").initialMode(), MaskBrushMode::polygon);
  const auto eraserOnly = policyOf(R"({"allowed": ["eraser"]})");
  EXPECT_EQ(eraserOnly.resolveMode(), MaskBrushMode::eraser);
  EXPECT_EQ(eraserOnly.refusalFor(SegmentationTool::brush)->message(),
            "Use Eraser at this step (Brush is not available)");
  EXPECT_EQ(policyOf(R"({"allowed": ["polygon"]})").refusalFor(SegmentationTool::scissors)->message(),
            "Use Polygon at this step (Scissors is not available)");
  EXPECT_EQ(policyOf(R"({"allowed": ["polygon", "merge"]})").refusalFor(SegmentationTool::scissors)->message(),
            "Use Polygon or Merge masks at this step (Scissors is not available)");
  EXPECT_EQ((ToolNotAllowed{SegmentationTool::ai, {}}.message()), "AI assist is not available at this step");

  const auto fixed = policyOf(R"({"mask_override": "preserve"})");
  EXPECT_FALSE(fixed.presentsMaskOverrideToggleAvailable());
  EXPECT_TRUE(policyOf(R"({"mask_override": "preserve", "disallowed_presentation": "notify"})")
                  .presentsMaskOverrideToggleAvailable());
  EXPECT_EQ(policyOf(R"({"mask_override": "user"})").maskOverride(), std::nullopt);
}

}  // namespace
}  // namespace annotation_editor

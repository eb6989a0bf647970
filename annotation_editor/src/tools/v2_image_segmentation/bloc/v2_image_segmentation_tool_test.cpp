#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "annotation_editor/src/tools/v2_image_segmentation/bloc/painting_state_callbacks_handler.h"
#include "annotation_editor/src/tools/v2_image_segmentation/testing/mask_tool_fixture.h"
#include "annotation_editor/src/undo_redo/segmentation_undo_commands.h"
#include "ostrel_common/models/support/model_errors.h"
#include "annotation_editor/src/tools/polygon/polygon_tool_actions.h"
#include "platform/testing/task_runner.h"

#include <qcoro/qcorotimer.h>

namespace annotation_editor {
namespace {

using namespace testing;
using ostrel_common::SegmentationMask2D;

ImageSegmentationToolPolicy policyOf(const std::string& text) {
  const auto config = nlohmann::json::parse(text);
  return ImageSegmentationToolPolicy::fromConfig(&config);
}

template <typename A>
bool hasAction(const ToolCubitState& state) {
  return std::any_of(state.toolActions().begin(), state.toolActions().end(),
                     [](const Value<ToolAction>& a) { return a.as<A>() != nullptr; });
}

// Pixels of a disc of radius r, counted directly.
std::int64_t discPixels(int r) {
  std::int64_t n = 0;
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) n += x * x + y * y <= r * r;
  return n;
}

// Lets the editor apply a finish requested for the next turn of the event loop.
void settle() { platform::testing::run(QCoro::sleepFor(std::chrono::milliseconds(1))); }

// ---- states ----

TEST(MaskToolStates, ActionRowFollowsObjectsMaskAndDraft) {
  PaintingFields fields;
  fields.availableObjects = {maskClass("Car")};
  fields.figure = V2ImageSegmentationFigure::emptyFor(QSize(8, 8), maskClass("Car"));
  const PaintingV2ImageSegmentationToolState empty(fields);
  EXPECT_FALSE(hasAction<SelectObjectAction>(empty));
  for (bool present : {hasAction<ExpandMaskAction>(empty), hasAction<ContractMaskAction>(empty),
                       hasAction<ScissorModeAction>(empty), hasAction<SeparateMaskIslandsAction>(empty),
                       hasAction<StartMaskMergeAction>(empty), hasAction<ToolActionDone>(empty)}) {
    EXPECT_FALSE(present);
  }
  for (bool present : {hasAction<FillHolesAction>(empty), hasAction<ToggleMaskOverrideAction>(empty),
                       hasAction<StartAiSegmentationAction>(empty), hasAction<EditMaskTrackingUidToolAction>(empty),
                       hasAction<ToolActionRemoveFigure>(empty), hasAction<BrushSizeAction>(empty)}) {
    EXPECT_TRUE(present);
  }

  fields.availableObjects.push_back(maskClass("Bus"));
  fields.figure = maskFigure("m", QSize(8, 8), QRect(1, 1, 2, 2));
  fields.mode = MaskBrushMode::polygon;
  fields.polygonVertices = {{1, 1}, {5, 1}};
  const PaintingV2ImageSegmentationToolState two(fields);
  EXPECT_TRUE(two.toolActions().front().as<SelectObjectAction>());
  EXPECT_FALSE(hasAction<ClosePolygonAction>(two));
  EXPECT_TRUE(hasAction<ToolActionDone>(two));
  EXPECT_FALSE(hasAction<BrushSizeAction>(two));
  EXPECT_TRUE(hasAction<ClosePolygonAction>(*two.copyWith({.polygonVertices = std::vector<QPointF>{{1, 1}, {5, 1}, {5, 5}}})));
}

TEST(MaskToolStates, CursorPreviewAndPansNeedTheModesTool) {
  PaintingFields fields;
  fields.availableObjects = {maskClass("Car")};
  fields.figure = V2ImageSegmentationFigure::emptyFor(QSize(8, 8), maskClass("Car"));
  fields.cursorPosition = QPointF(3, 3);
  const PaintingV2ImageSegmentationToolState allowed(fields);
  ASSERT_EQ(allowed.helperFigures().size(), 1u);
  EXPECT_TRUE(allowed.helperFigures()[0].as<BrushPreviewFigure>());
  EXPECT_TRUE(allowed.listensToScreenPan());

  fields.policy = policyOf(R"({"allowed": ["merge"]})");
  const PaintingV2ImageSegmentationToolState refused(fields);
  EXPECT_TRUE(refused.helperFigures().empty());
  EXPECT_FALSE(refused.listensToScreenPan());
  EXPECT_TRUE(refused.listensToScreenTap());
}

TEST(MaskToolStates, SplitNoticeBelongsToItsFigureAndMode) {
  PaintingFields fields;
  fields.availableObjects = {maskClass("Car")};
  fields.figure = maskFigure("m", QSize(8, 8), QRect(1, 1, 2, 2));
  fields.splitNotice = "Split into 2 masks";
  const PaintingV2ImageSegmentationToolState state(fields);
  EXPECT_EQ(state.copyWith({.brushSize = 3})->fields().splitNotice, "Split into 2 masks");
  EXPECT_EQ(state.copyWith({.mode = MaskBrushMode::eraser, .splitNotice = "x"})->fields().splitNotice, std::nullopt);
  const auto merging = MergingV2ImageSegmentationToolState(makeValue<PaintingV2ImageSegmentationToolState>(fields),
                                                           QPointF(1, 1));
  EXPECT_TRUE(merging.helperFigures().empty());
  EXPECT_EQ(merging.copyWith({}, {}, std::nullopt, QPointF(4, 4))->helperFigures().size(), 1u);
}

// ---- cubit ----

TEST(MaskToolCubit, ActivationFollowsThePolicy) {
  MaskToolFixture mergeOnly({maskFigure("m", QSize(64, 48), QRect(2, 2, 4, 4))}, policyOf(R"({"allowed": ["merge"]})"));
  mergeOnly.tool->activate({});
  EXPECT_TRUE(mergeOnly.tool->state().as<DeactivatedV2ImageSegmentationToolState>());

  MaskToolFixture lassoFirst({}, policyOf(R"({"allowed": ["lasso", "brush"], "initial": "lasso"})"));
  lassoFirst.createMask();
  EXPECT_EQ(lassoFirst.painting().fields().mode, MaskBrushMode::lasso);
  EXPECT_EQ(lassoFirst.painting().maskFigure().data().object, maskClass("Car"));
  EXPECT_EQ(lassoFirst.painting().maskFigure().attributes().maskColor, QColor::fromRgba(0xFFAA55FF));
}

TEST(MaskToolCubit, ActivationClipsAMaskToTheEditableAreaAndMarksItEdited) {
  auto area = std::make_shared<SegmentationMask2D>(SegmentationMask2D::empty(64, 48));
  for (int x = 0; x < 4; ++x) area->setPixel(x, 2, true);
  MaskToolFixture f({maskFigure("m", QSize(64, 48), QRect(2, 2, 4, 4))}, {}, {maskClass("Car")}, area);
  f.editor->onFigureActivated(f.editor->state().figures[0]);
  EXPECT_EQ(f.editedMask().setPixelCount(), 2);
  EXPECT_EQ(f.painting().maskFigure().attributes().maskColor, QColor::fromRgba(0xFFAA55FF));
  // Left with its class colour.
  const auto result = f.painting().canDeactivate();
  EXPECT_EQ(result.as<CanDeactivateDeactivationResult>()->figure().as<V2ImageSegmentationFigure>()->attributes().maskColor,
            QColor::fromRgba(0xFF3366CC));
}

TEST(MaskToolCubit, RefusalNoticeLastsFourSecondsFromTheNewestRefusal) {
  MaskToolFixture f({}, policyOf(R"({"allowed": ["brush"]})"));
  std::vector<ToolNotAllowed> refusals;
  auto sub = f.tool->refusals().listen([&refusals](const ToolNotAllowed& r) { refusals.push_back(r); });
  f.createMask();
  EXPECT_TRUE(f.tool->refuseIfNotAllowed(SegmentationTool::scissors));
  EXPECT_EQ(f.painting().fields().toolNotice, "Use Brush at this step (Scissors is not available)");
  f.clock.advance(std::chrono::milliseconds(3000));
  EXPECT_TRUE(f.tool->refuseIfNotAllowed(SegmentationTool::eraser));
  f.clock.advance(std::chrono::milliseconds(1500));
  EXPECT_EQ(f.painting().fields().toolNotice, "Use Brush at this step (Eraser is not available)");
  f.clock.advance(std::chrono::milliseconds(2500));
  EXPECT_EQ(f.painting().fields().toolNotice, std::nullopt);
  EXPECT_EQ(refusals.size(), 2u);
  EXPECT_FALSE(f.tool->refuseIfNotAllowed(SegmentationTool::brush));

  // An eraser click is refused without touching the mask.
  f.tool->onToolActionSelected(makeValue<BrushModeAction>(BrushModeFields{true, MaskBrushMode::brush, true}));
  EXPECT_EQ(f.painting().fields().mode, MaskBrushMode::brush);
}

TEST(MaskToolCubit, FixedOverrideModeRefusesTheToggle) {
  MaskToolFixture f({}, policyOf(R"({"mask_override": "preserve", "disallowed_presentation": "notify"})"));
  f.createMask();
  f.tool->toggleMaskOverrideMode();
  EXPECT_EQ(f.tool->maskOverrideMode(), MaskOverrideMode::preserve);
  EXPECT_EQ(f.painting().fields().toolNotice, "Override mode is fixed at this step");
}

TEST(MaskToolCubit, ClassesMetadataAndTrackingUids) {
  MaskToolFixture f({maskFigure("c", QSize(64, 48), QRect(0, 0, 2, 2))});
  EXPECT_THROW(f.tool->selectObject(maskClass("Tram")), ostrel_common::ArgumentError);
  f.createMask();
  f.tool->selectObject(maskClass("Bus"));
  EXPECT_EQ(f.painting().maskFigure().data().object, maskClass("Bus"));
  EXPECT_EQ(V2ImageSegmentationToolCubit::rememberedClassName(), "Bus");
  // A new tool starts on the remembered class.
  auto next = std::make_shared<V2ImageSegmentationToolCubit>(
      V2ImageSegmentationToolCubit::Args{{maskClass("Car"), maskClass("Bus")}, {}, nullptr, QSize(8, 8), {}, {}, &f.timers});
  EXPECT_EQ(next->selectedObject(), maskClass("Bus"));
  next->close();

  EXPECT_EQ(f.tool->setCommittedFiguresMetadata({{"c", V2ImageSegmentationMaskMetadata({{"a", "b"}}, {}, true)}}), 0);
  const auto depth = f.history->state().history.size();
  f.tool->setActiveFigureTrackingUid(std::nullopt);
  EXPECT_EQ(f.history->state().history.size(), depth);
  f.tool->setActiveFigureTrackingUid("track-1");
  EXPECT_EQ(f.painting().maskFigure().data().trackingUid, "track-1");
  EXPECT_EQ(f.history->state().history.size(), depth + 1);
  f.history->undo();
  EXPECT_EQ(f.painting().maskFigure().data().trackingUid, std::nullopt);
}

TEST(MaskToolCubit, CommittedMetadataIsOneUndoableStep) {
  MaskToolFixture f({maskFigure("a", QSize(64, 48), QRect(0, 0, 2, 2)), maskFigure("b", QSize(64, 48), QRect(4, 4, 2, 2))});
  const V2ImageSegmentationMaskMetadata tagged({{"kind", "parked"}}, {}, std::nullopt);
  EXPECT_EQ(f.tool->setCommittedFiguresMetadata({{"a", tagged}, {"b", V2ImageSegmentationMaskMetadata()}, {"x", tagged}}), 1);
  EXPECT_EQ(f.committed("a").data().metadata, tagged);
  f.history->undo();
  EXPECT_EQ(f.committed("a").data().metadata, V2ImageSegmentationMaskMetadata());
  f.history->redo();
  EXPECT_EQ(f.committed("a").data().metadata, tagged);
}

TEST(MaskToolCubit, DeleteDiscardsTheMaskUnlessInputIsLocked) {
  MaskToolFixture f;
  f.createMask();
  f.tool->lockInputAfterSplit();
  const EditorKeyEvent del{EditorKeyEvent::Kind::down, 0x10000007f};
  EXPECT_FALSE(f.tool->onKeyEvent(del, {del.logicalKey}));
  settle();
  EXPECT_TRUE(f.editor->state().activeFigureToolState);

  f.tool->restoreState(f.tool->state());
  f.editor->onTap(QPointF(10, 10), QPointF(10, 10));
  EXPECT_TRUE(f.tool->onKeyEvent(del, {del.logicalKey}));
  settle();
  EXPECT_FALSE(f.editor->state().activeFigureToolState);
  EXPECT_TRUE(f.editor->state().figures.empty());
}

TEST(MaskToolCubit, DoneKeepsThePaintedMaskInItsClassColourAndEmptyMasksAreDropped) {
  MaskToolFixture f;
  f.createMask();
  EXPECT_TRUE(f.painting().canDeactivate().as<FigureIsNotCompleteDeactivationResult>());
  f.editor->onTap(QPointF(10, 10), {});
  ASSERT_TRUE(f.editor->onToolActionSelected(makeValue<ToolActionDone>(true)));
  settle();
  ASSERT_EQ(f.editor->state().figures.size(), 1u);
  const auto& kept = *f.editor->state().figures[0].as<V2ImageSegmentationFigure>();
  EXPECT_EQ(kept.attributes().maskColor, QColor::fromRgba(0xFF3366CC));
  EXPECT_EQ(kept.mask().setPixelCount(), discPixels(4));
  EXPECT_TRUE(f.tool->state().as<DeactivatedV2ImageSegmentationToolState>());
}

TEST(MaskToolCubit, UndoTakesAPolygonDraftAwayAndRedoBringsItBack) {
  MaskToolFixture f;
  f.createMask();
  f.tool->restorePolygonDraft(MaskBrushMode::polygon, {{3, 3}});
  // The undo takes the one-vertex draft away and redo brings it back.
  f.history->undo();
  EXPECT_TRUE(f.painting().fields().polygonVertices.empty());
  EXPECT_EQ(f.painting().fields().mode, MaskBrushMode::polygon);
  f.history->redo();
  EXPECT_EQ(f.painting().fields().polygonVertices.size(), 1u);
}

// ---- brush and eraser ----

TEST(MaskBrush, ClickPaintsADiscOfTheBrushRadius) {
  struct Case {
    int size;
    std::int64_t pixels;
  };
  // Size 1 and 2 paint one pixel; 320 paints radius 159.
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 5}, Case{10, discPixels(4)}, Case{320, discPixels(159)}}) {
    MaskToolFixture f({}, {}, {maskClass("Car")}, nullptr, QSize(400, 400));
    f.createMask();
    f.setBrushSize(c.size);
    f.editor->onTap(QPointF(200.4, 199.6), {});
    EXPECT_EQ(f.editedMask().setPixelCount(), c.pixels) << c.size;
    EXPECT_TRUE(f.editedMask().isSet(200, 200));
  }
}

TEST(MaskBrush, BrushSizesClampAndStepThroughPresets) {
  MaskToolFixture f;
  f.createMask();
  f.setBrushSize(999);
  EXPECT_EQ(f.painting().fields().brushSize, 320);
  f.setBrushSize(-4);
  EXPECT_EQ(f.painting().fields().brushSize, 1);
  EXPECT_EQ(f.tool->rememberedBrushSize(), 1);
  EXPECT_EQ(PaintingStateCallbacksHandler::brushSizeStepUp(7), 20);
  EXPECT_EQ(PaintingStateCallbacksHandler::brushSizeStepDown(7), 3);
  EXPECT_EQ(PaintingStateCallbacksHandler::brushSizeStepUp(320), 320);
  EXPECT_EQ(PaintingStateCallbacksHandler::brushSizeStepDown(1), 1);
  EXPECT_TRUE(PaintingStateCallbacksHandler::interpolate({0, 0}, {0.8, 0}).empty());
  const auto points = PaintingStateCallbacksHandler::interpolate({0, 0}, {5.5, 0});
  ASSERT_EQ(points.size(), 5u);
  EXPECT_DOUBLE_EQ(points[0].x(), 5.5 / 6);
}

TEST(MaskBrush, DragPaintsOnlyOnReleaseAndIsOneUndoStep) {
  MaskToolFixture f({}, {}, {maskClass("Car")}, nullptr, QSize(100, 60));
  f.createMask();
  f.setBrushSize(5);  // radius 2
  const auto depth = f.history->state().history.size();
  f.editor->onPanStart(QPointF(10, 30), {});
  f.editor->onPanUpdate(QPointF(30, 30), {});
  EXPECT_EQ(f.editedMask().setPixelCount(), 0);
  EXPECT_EQ(f.painting().maskFigure().attributes().pendingStrokePoints->size(), 21u);
  EXPECT_TRUE(f.painting().fields().isPainting);
  f.editor->onPanEnd();
  // Discs of radius 2 at x 10 to 30: rows of 25, 23 and 21 pixels.
  EXPECT_EQ(f.editedMask().setPixelCount(), 25 + 2 * 23 + 2 * 21);
  EXPECT_FALSE(f.painting().maskFigure().attributes().pendingStrokePoints);
  EXPECT_EQ(f.history->state().history.size(), depth + 1);

  // A pan that never moves paints one disc; the eraser takes it away again.
  f.editor->onPanStart(QPointF(70, 30), {});
  f.editor->onPanEnd();
  EXPECT_TRUE(f.editedMask().isSet(70, 30));
  f.tool->onToolActionSelected(makeValue<BrushModeAction>(BrushModeFields{true, MaskBrushMode::brush, true}));
  ASSERT_EQ(f.painting().fields().mode, MaskBrushMode::eraser);
  f.editor->onTap(QPointF(70, 30), {});
  EXPECT_FALSE(f.editedMask().isSet(70, 30));
}

TEST(MaskBrush, SwitchingToTheEraserMidStrokeFinishesTheStrokeAsPaint) {
  MaskToolFixture f;
  f.createMask();
  f.setBrushSize(3);
  f.editor->onPanStart(QPointF(10, 10), {});
  f.tool->onToolActionSelected(makeValue<BrushModeAction>(BrushModeFields{true, MaskBrushMode::brush, true}));
  f.editor->onPanUpdate(QPointF(12, 10), {});
  f.editor->onPanEnd();
  EXPECT_EQ(f.painting().fields().mode, MaskBrushMode::eraser);
  // Discs of radius 1 at x 10, 11 and 12: a row of 5 and two rows of 3.
  EXPECT_EQ(f.editedMask().setPixelCount(), 5 + 2 * 3);
  // A switch to an outline mode abandons the stroke without touching the mask.
  f.editor->onPanStart(QPointF(30, 30), {});
  f.tool->onToolActionSelected(makeValue<LassoModeAction>(BrushModeFields{true, MaskBrushMode::eraser, true}));
  EXPECT_EQ(f.painting().fields().mode, MaskBrushMode::lassoEraser);
  EXPECT_FALSE(f.painting().fields().isPainting);
  EXPECT_FALSE(f.editedMask().isSet(30, 30));
  EXPECT_FALSE(f.editedMask().isPathCacheFrozen());
}

TEST(MaskBrush, HoverShowsTheLockHintOfTheMaskUnderTheCursorInOverrideMode) {
  MaskToolFixture f({maskFigure("locked", QSize(64, 48), QRect(0, 0, 10, 10), true)});
  f.createMask();
  f.editor->onHoverPointerMove(QPointF(5, 5), {});
  EXPECT_EQ(f.painting().fields().hoveredMaskLockState, HoveredMaskLockState::none);
  f.tool->toggleMaskOverrideMode();
  EXPECT_EQ(f.painting().fields().hoveredMaskLockState, HoveredMaskLockState::locked);
  EXPECT_EQ(f.painting().fields().cursorPosition, QPointF(5, 5));
  f.editor->onHoverPointerMove(QPointF(30, 30), {});
  EXPECT_EQ(f.painting().fields().hoveredMaskLockState, HoveredMaskLockState::none);
}

}  // namespace
}  // namespace annotation_editor

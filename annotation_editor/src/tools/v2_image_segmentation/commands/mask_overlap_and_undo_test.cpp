#include <gtest/gtest.h>

#include <random>

#include "annotation_editor/src/tools/v2_image_segmentation/testing/mask_tool_fixture.h"
#include "annotation_editor/src/tools/v2_image_segmentation/utils/mask_overlap_rule.h"
#include "annotation_editor/src/undo_redo/segmentation_undo_commands.h"
#include "platform/testing/task_runner.h"

#include <qcoro/qcorotimer.h>

namespace annotation_editor {
namespace {

using namespace testing;
using ostrel_common::SegmentationMask2D;

const QSize kSize(40, 30);

// No pixel is held by two of the masks.
bool disjoint(const std::vector<const SegmentationMask2D*>& masks) {
  for (std::size_t i = 0; i < masks.size(); ++i) {
    for (std::size_t j = i + 1; j < masks.size(); ++j) {
      auto both = masks[i]->copy();
      both.intersect(*masks[j]);
      if (both.isNotEmpty()) return false;
    }
  }
  return true;
}

TEST(SegmentationMaskStrokeChange, PatchesOnlyItsRectangleAndClampsToTheImage) {
  auto before = SegmentationMask2D::empty(10, 8);
  before.fillCircle(2, 2, 1);
  auto after = before.copy();
  after.fillCircle(7, 5, 2);
  const auto change = SegmentationMaskStrokeChange::fromCompletedStroke(QRectF(4.7, 2.2, 20, 20), after, before);
  EXPECT_EQ(change.region(), QRect(4, 2, 6, 6));
  EXPECT_EQ(change.beforeRle(), std::vector<std::int64_t>{36});
  auto target = before.copy();
  change.redo(target);
  EXPECT_TRUE(target.contentEquals(after));
  change.undo(target);
  EXPECT_TRUE(target.contentEquals(before));
  EXPECT_FALSE(SegmentationMaskStrokeChange::fromCompletedStroke(QRectF(-30, -30, 10, 10), after, before).isNotEmpty());
  EXPECT_FALSE(SegmentationMaskStrokeChange::fromCompletedStroke(QRectF(10, 0, 5, 5), after, before).isNotEmpty());
}

struct OverlapCase {
  const char* name;
  MaskOverrideMode mode;
  bool otherLocked;
  // Pixels the other mask keeps, and whether the painted pixels it held are the edited mask's.
  bool otherLoses;
};

TEST(MaskOverlapRule, NoPixelEverEndsUpInTwoMasks) {
  for (const auto& c : {OverlapCase{"override", MaskOverrideMode::override, false, true},
                        OverlapCase{"preserve", MaskOverrideMode::preserve, false, false},
                        OverlapCase{"locked in override", MaskOverrideMode::override, true, false}}) {
    MaskToolFixture f({maskFigure("b", kSize, QRect(10, 5, 10, 10), c.otherLocked)}, {}, {maskClass("Car")}, nullptr, kSize);
    f.createMask();
    f.tool->setMaskOverrideMode(c.mode);
    f.setBrushSize(5);
    const auto otherBefore = f.committed("b").mask().copy();
    f.drag({QPointF(5, 10), QPointF(25, 10)});
    const auto& edited = f.editedMask();
    const auto& other = f.committed("b").mask();
    EXPECT_TRUE(disjoint({&edited, &other})) << c.name;
    // Rows y 8..12 from x 10 to 19 are where the stroke meets the other mask.
    EXPECT_EQ(edited.isSet(15, 10), c.otherLoses) << c.name;
    EXPECT_EQ(other.isSet(15, 10), !c.otherLoses) << c.name;
    EXPECT_EQ(other.setPixelCount(), c.otherLoses ? 100 - 50 : 100) << c.name;
    EXPECT_TRUE(edited.isSet(5, 10)) << c.name;

    // One step of history restores both masks exactly.
    f.history->undo();
    EXPECT_EQ(f.editedMask().setPixelCount(), 0) << c.name;
    EXPECT_TRUE(f.committed("b").mask().contentEquals(otherBefore)) << c.name;
    f.history->redo();
    EXPECT_TRUE(f.committed("b").mask().contentEquals(other)) << c.name;
    EXPECT_EQ(f.editedMask().isSet(15, 10), c.otherLoses) << c.name;
  }
}

TEST(MaskOverlapRule, OverrideFootprintClaimsPixelsTheEditedMaskAlreadyHeld) {
  // The edited mask and B both hold (12, 10); brushing over it in override mode takes it from B.
  auto edited = maskFigure("m", kSize, QRect(10, 8, 5, 5));
  auto other = maskFigure("b", kSize, QRect(12, 10, 6, 6));
  MaskToolFixture f({edited, other}, {}, {maskClass("Car")}, nullptr, kSize);
  f.editor->onFigureActivated(f.editor->state().figures[0]);
  f.tool->setMaskOverrideMode(MaskOverrideMode::override);
  f.setBrushSize(1);
  f.editor->onTap(QPointF(12, 10), {});
  EXPECT_FALSE(f.committed("b").mask().isSet(12, 10));
  EXPECT_EQ(f.committed("b").mask().setPixelCount(), 35);
  // An override click that takes pixels from another mask is one composite step, the edited mask first.
  const auto& top = f.history->state().history.top();
  const auto* composite = dynamic_cast<const CompositeSegmentationStrokeCommand*>(top.command.get());
  ASSERT_TRUE(composite);
  ASSERT_EQ(composite->entries().size(), 2u);
  EXPECT_EQ(composite->entries()[0].figureUid, "m");
  EXPECT_EQ(composite->entries()[1].figureUid, "b");
  f.history->undo();
  EXPECT_EQ(f.committed("b").mask().setPixelCount(), 36);
}

TEST(MaskOverlapRule, AStrokeOverALockedMaskChangesNothingButIsStillRecorded) {
  MaskToolFixture f({maskFigure("locked", kSize, QRect(0, 0, 40, 30), true)}, {}, {maskClass("Car")}, nullptr, kSize);
  f.createMask();
  f.tool->setMaskOverrideMode(MaskOverrideMode::override);
  const auto depth = f.history->state().history.size();
  f.drag({QPointF(5, 5), QPointF(30, 20)});
  EXPECT_EQ(f.editedMask().setPixelCount(), 0);
  EXPECT_EQ(f.committed("locked").mask().setPixelCount(), 1200);
  ASSERT_EQ(f.history->state().history.size(), depth + 1);
  EXPECT_TRUE(dynamic_cast<const SegmentationStrokeCommand*>(f.history->state().history.top().command.get()));
}

TEST(MaskOverlapRule, LockedNonEditableMasksKeepTheirPixels) {
  MaskToolFixture f({}, {}, {maskClass("Car")}, nullptr, kSize);
  f.editor->setNonEditableFigures(FigureList({maskFigure("reference", kSize, QRect(10, 0, 10, 30), true)}));
  f.createMask();
  f.tool->setMaskOverrideMode(MaskOverrideMode::override);
  f.setBrushSize(7);
  f.drag({QPointF(2, 15), QPointF(35, 15)});
  const auto& reference = *f.editor->state().nonEditableFigures[0].as<V2ImageSegmentationFigure>();
  EXPECT_EQ(reference.mask().setPixelCount(), 300);
  EXPECT_TRUE(disjoint({&f.editedMask(), &reference.mask()}));
  EXPECT_TRUE(f.editedMask().isSet(5, 15));
  EXPECT_TRUE(f.editedMask().isSet(25, 15));
}

TEST(MaskOverlapRule, ErasingNeverTouchesOtherMasks) {
  auto m = maskFigure("m", kSize, QRect(0, 0, 20, 20));
  MaskToolFixture f({m, maskFigure("b", kSize, QRect(5, 5, 20, 20))}, {}, {maskClass("Car")}, nullptr, kSize);
  f.editor->onFigureActivated(f.editor->state().figures[0]);
  f.tool->setMaskOverrideMode(MaskOverrideMode::override);
  f.tool->onToolActionSelected(makeValue<BrushModeAction>(BrushModeFields{true, MaskBrushMode::brush, true}));
  f.setBrushSize(9);
  f.drag({QPointF(10, 10), QPointF(18, 10)});
  EXPECT_EQ(f.committed("b").mask().setPixelCount(), 400);
  EXPECT_FALSE(f.editedMask().isSet(14, 10));
}

TEST(MaskOverlapRule, AnEditOutsideTheImageRecordsNothing) {
  MaskToolFixture f({}, {}, {maskClass("Car")}, nullptr, kSize);
  f.createMask();
  const auto& figure = f.painting().maskFigure();
  const auto before = figure.mask().copy();
  EXPECT_EQ(buildCommandWithOverlapEnforcement(*f.editor, MaskEdit{before, figure, QRectF(100, 100, 5, 5)}, {}), nullptr);
}

// Random strokes, clicks and erasing in both modes over masks of which one is locked: after every
// edit no pixel is in two masks and the locked mask is untouched; undoing every step restores
// all masks exactly, and redoing them brings back the final pixels.
TEST(MaskOverlapRule, RandomEditsKeepMasksDisjointAndUndoRestoresEveryPixel) {
  MaskToolFixture f({maskFigure("a", kSize, QRect(2, 2, 12, 10)), maskFigure("locked", kSize, QRect(16, 4, 8, 20), true),
                     maskFigure("c", kSize, QRect(26, 10, 12, 16))},
                    {}, {maskClass("Car")}, nullptr, kSize);
  const auto snapshot = [&f] {
    std::vector<SegmentationMask2D> masks;
    for (const auto* uid : {"a", "locked", "c"}) masks.push_back(f.committed(uid).mask().copy());
    masks.push_back(f.editedMask().copy());
    return masks;
  };
  f.createMask();
  const auto initial = snapshot();
  const auto start = f.history->state().history.size();
  std::mt19937 random(11);
  std::uniform_real_distribution<double> x(-3, kSize.width() + 3), y(-3, kSize.height() + 3);
  for (int step = 0; step < 40; ++step) {
    f.tool->setMaskOverrideMode(random() % 2 ? MaskOverrideMode::override : MaskOverrideMode::preserve);
    f.setBrushSize(1 + static_cast<int>(random() % 12));
    if (random() % 4 == 0) {
      f.tool->onToolActionSelected(makeValue<BrushModeAction>(BrushModeFields{true, MaskBrushMode::brush, true}));
    }
    if (random() % 3 == 0) {
      f.editor->onTap(QPointF(x(random), y(random)), {});
    } else {
      f.drag({QPointF(x(random), y(random)), QPointF(x(random), y(random)), QPointF(x(random), y(random))});
    }
    const auto& edited = f.editedMask();
    ASSERT_TRUE(disjoint({&edited, &f.committed("a").mask(), &f.committed("locked").mask(), &f.committed("c").mask()}))
        << step;
    ASSERT_TRUE(f.committed("locked").mask().contentEquals(initial[1])) << step;
  }
  const auto final = snapshot();
  const auto steps = f.history->state().history.size() - start;
  for (std::size_t i = 0; i < steps; ++i) f.history->undo();
  auto restored = snapshot();
  for (std::size_t i = 0; i < initial.size(); ++i) EXPECT_TRUE(restored[i].contentEquals(initial[i])) << i;
  for (std::size_t i = 0; i < steps; ++i) f.history->redo();
  restored = snapshot();
  for (std::size_t i = 0; i < final.size(); ++i) EXPECT_TRUE(restored[i].contentEquals(final[i])) << i;
  EXPECT_GT(final[3].setPixelCount(), 0);
}

TEST(SegmentationCommands, UndoAfterTheToolLeftPatchesTheCommittedMask) {
  MaskToolFixture f({}, {}, {maskClass("Car")}, nullptr, kSize);
  f.createMask();
  f.setBrushSize(3);
  f.editor->onTap(QPointF(5, 5), {});
  f.editor->onTap(QPointF(20, 20), {});
  const auto uid = f.painting().figure()->uid();
  auto done = f.editor->onFigureToolFinished(true);
  (void)done;
  platform::testing::run(QCoro::sleepFor(std::chrono::milliseconds(1)));
  ASSERT_EQ(f.committed(uid).mask().setPixelCount(), 10);
  // Replay the second click backwards on the committed figure.
  SegmentationStrokeCommand(uid, SegmentationMaskStrokeChange::fromCompletedStroke(
                                     QRectF(18, 18, 4, 4), f.committed(uid).mask(),
                                     SegmentationMask2D::empty(kSize.width(), kSize.height())))
      .undo(*f.editor);
  EXPECT_EQ(f.committed(uid).mask().setPixelCount(), 5);
  EXPECT_TRUE(f.committed(uid).mask().isSet(5, 5));
}

TEST(SegmentationCommands, PolygonCloseUndoBringsTheDraftBackOnlyWhileTheToolEditsTheFigure) {
  MaskToolFixture f({}, {}, {maskClass("Car")}, nullptr, kSize);
  f.createMask();
  const auto uid = f.painting().figure()->uid();
  auto& mask = *f.painting().maskFigure().data().mask;
  const auto before = mask.copy();
  const std::vector<QPointF> draft{{2, 2}, {12, 2}, {12, 12}};
  mask.fillPolygon({{2, 2}, {12, 2}, {12, 12}});
  auto inner = std::make_shared<SegmentationStrokeCommand>(
      uid, SegmentationMaskStrokeChange::fromCompletedStroke(QRectF(0, 0, 14, 14), mask, before));
  SegmentationPolygonCloseCommand close(inner, uid, draft, MaskBrushMode::polygonEraser);
  close.undo(*f.editor);
  EXPECT_EQ(f.editedMask().setPixelCount(), 0);
  EXPECT_EQ(f.painting().fields().polygonVertices, draft);
  EXPECT_EQ(f.painting().fields().mode, MaskBrushMode::polygonEraser);
  close.redo(*f.editor);
  EXPECT_TRUE(f.painting().fields().polygonVertices.empty());
  EXPECT_GT(f.editedMask().setPixelCount(), 0);

  // A tracking uid replayed after the tool left changes the committed figure.
  SegmentationTrackingUidCommand tracking(uid, std::nullopt, "t-1");
  auto done = f.editor->onFigureToolFinished(true);
  (void)done;
  platform::testing::run(QCoro::sleepFor(std::chrono::milliseconds(1)));
  tracking.redo(*f.editor);
  EXPECT_EQ(f.committed(uid).data().trackingUid, "t-1");
  close.undo(*f.editor);  // the patch only: no tool edits the figure now
  EXPECT_EQ(f.committed(uid).mask().setPixelCount(), 0);
  EXPECT_FALSE(f.editor->state().activeFigureToolState);
}

TEST(SegmentationCommands, TakeoverAndRemovalComeBackOnUndo) {
  auto holder = maskFigure("holder", kSize, QRect(0, 0, 3, 3))->copyWith({.trackingUid = "track-7"});
  MaskToolFixture f({holder}, {}, {maskClass("Car")}, nullptr, kSize);
  f.createMask();
  f.editor->onTap(QPointF(20, 20), {});
  const auto colliding = f.tool->findCollidingSegmentationFigure("track-7");
  ASSERT_TRUE(colliding);
  f.tool->assignTrackingUidWithCollisionTakeover(*colliding, "track-7");
  EXPECT_EQ(f.painting().maskFigure().data().trackingUid, "track-7");
  EXPECT_TRUE(f.editor->state().figures.empty());
  f.history->undo();
  EXPECT_EQ(f.committed("holder").data().trackingUid, "track-7");
  EXPECT_EQ(f.painting().maskFigure().data().trackingUid, std::nullopt);
}

TEST(SegmentationCommands, MergeUndoRestoresRemovedFiguresAtTheirPositions) {
  MaskToolFixture f({maskFigure("r0", kSize, QRect(0, 0, 2, 2)), maskFigure("keeper", kSize, QRect(4, 4, 2, 2)),
                     maskFigure("r2", kSize, QRect(8, 8, 2, 2))});
  const auto keeper = f.editor->state().figures[1].cast<V2ImageSegmentationFigure>();
  auto merged = keeper->mask().copy();
  merged.unionWith(f.committed("r0").mask());
  merged.unionWith(f.committed("r2").mask());
  const auto after = keeper->copyWith({.mask = std::make_shared<SegmentationMask2D>(std::move(merged))});
  SegmentationMergeFiguresCommand command(
      keeper, after,
      {{f.editor->state().figures[2].cast<V2ImageSegmentationFigure>(), 2},
       {f.editor->state().figures[0].cast<V2ImageSegmentationFigure>(), 0}},
      false);
  command.redo(*f.editor);
  ASSERT_EQ(f.editor->state().figures.size(), 1u);
  EXPECT_EQ(f.committed("keeper").mask().setPixelCount(), 12);
  command.undo(*f.editor);
  ASSERT_EQ(f.editor->state().figures.size(), 3u);
  EXPECT_EQ(f.editor->state().figures[0]->uid(), "r0");
  EXPECT_EQ(f.editor->state().figures[1]->uid(), "keeper");
  EXPECT_EQ(f.editor->state().figures[2]->uid(), "r2");
  EXPECT_EQ(f.committed("keeper").mask().setPixelCount(), 4);
}

}  // namespace
}  // namespace annotation_editor

#include "annotation_editor/src/tools/v2_image_segmentation/utils/mask_overlap_rule.h"

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/undo_redo/segmentation_undo_commands.h"

namespace annotation_editor {

using ostrel_common::SegmentationMask2D;

std::shared_ptr<EditorUndoCommand> buildCommandWithOverlapEnforcement(
    EditorCubit& editor, const MaskEdit& edit, const std::function<void(SegmentationMask2D&)>& clipToEditableArea) {
  auto& mask = *edit.figure.data().mask;
  if (clipToEditableArea) clipToEditableArea(mask);
  std::vector<SegmentationChangeEntry> changes;

  if (edit.additive) {
    auto added = mask.copy();
    added.subtract(edit.before);
    auto claim = edit.paintedPixels ? edit.paintedPixels->copy() : added.copy();
    if (edit.paintedPixels) claim.intersect(mask);
    if (added.isNotEmpty() || claim.isNotEmpty()) {
      std::vector<Value<V2ImageSegmentationFigure>> others;
      for (const auto& figure : editor.state().figures) {
        const auto* other = figure.as<V2ImageSegmentationFigure>();
        if (other && other->uid() != edit.figure.uid() && other->data().mask) {
          others.push_back(figure.cast<V2ImageSegmentationFigure>());
        }
      }
      for (auto& locked : lockedNonEditableSegmentationFigures(editor.state(), mask.imageHeight(), mask.imageWidth())) {
        others.push_back(std::move(locked));
      }
      for (const auto& other : overlapResolutionOrder(others, edit.mode)) {
        auto& otherMask = *other->data().mask;
        // Masks of another image size cannot share pixels with this one.
        if (otherMask.imageWidth() != mask.imageWidth() || otherMask.imageHeight() != mask.imageHeight()) continue;
        if (effectiveOverrideMode(*other, edit.mode) == MaskOverrideMode::preserve) {
          auto overlap = otherMask.copy();
          overlap.intersect(added);
          if (overlap.isNotEmpty()) mask.subtract(overlap);
          added.subtract(overlap);
          claim.subtract(otherMask);
        } else {
          auto taken = otherMask.copy();
          taken.intersect(claim);
          if (!taken.isNotEmpty()) continue;
          const auto before = otherMask.copy();
          otherMask.subtract(taken);
          auto change = SegmentationMaskStrokeChange::fromCompletedStroke(edit.dirtyRect, otherMask, before);
          if (change.isNotEmpty()) changes.push_back({std::move(change), other->uid()});
          editor.replaceFigureByUid(other->uid(), other->copyWith({.mask = other->data().mask}));
        }
      }
    }
  }

  auto main = SegmentationMaskStrokeChange::fromCompletedStroke(edit.dirtyRect, mask, edit.before);
  if (!main.isNotEmpty() && changes.empty()) return nullptr;
  std::vector<SegmentationChangeEntry> entries;
  if (main.isNotEmpty()) entries.push_back({std::move(main), edit.figure.uid()});
  for (auto& change : changes) entries.push_back(std::move(change));
  if (entries.size() == 1) {
    return std::make_shared<SegmentationStrokeCommand>(entries.front().figureUid, entries.front().change);
  }
  return std::make_shared<CompositeSegmentationStrokeCommand>(std::move(entries));
}

}  // namespace annotation_editor

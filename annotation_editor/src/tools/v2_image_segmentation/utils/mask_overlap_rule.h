#pragma once
// Settles the overlap between an edited mask and every other mask of the editor, and records the
// edit of all masks it changed as one undo command.
#include <QRectF>
#include <functional>
#include <memory>

#include "annotation_editor/src/tools/v2_image_segmentation/utils/mask_figure_lookup.h"

namespace annotation_editor {

class EditorUndoCommand;

struct MaskEdit {
  // A copy of the edited mask taken before the edit.
  const ostrel_common::SegmentationMask2D& before;
  // The edited figure; its mask already holds the result.
  const V2ImageSegmentationFigure& figure;
  // Covers every pixel the edit may have changed.
  QRectF dirtyRect;
  // Painting, filling, growing; false for erasing and shrinking.
  bool additive = true;
  MaskOverrideMode mode = MaskOverrideMode::preserve;
  // Every pixel the brush or polygon covered; given only for painting in override mode.
  const ostrel_common::SegmentationMask2D* paintedPixels = nullptr;
};

// May change the edited mask further (editable area, preserved masks) and replaces the other
// masks it takes pixels from in the editor. None when nothing was recorded.
std::shared_ptr<EditorUndoCommand> buildCommandWithOverlapEnforcement(
    EditorCubit& editor, const MaskEdit& edit,
    const std::function<void(ostrel_common::SegmentationMask2D&)>& clipToEditableArea);

}  // namespace annotation_editor

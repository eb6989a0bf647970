#pragma once
// Finding the mask under an image point, the lock hint for it, locking committed masks, and the
// order in which the overlap rule visits the other masks.
#include <QPointF>
#include <optional>
#include <vector>

#include "annotation_editor/src/tools/v2_image_segmentation/models/v2_image_segmentation_figure.h"

namespace annotation_editor {

class EditorCubit;
struct EditorCubitState;

// How new paint treats the pixels of other masks.
enum class MaskOverrideMode { override, preserve };

enum class HoveredMaskLockState { none, unlocked, locked };

// Image positions become pixels by rounding to the nearest integer, halves away from zero.
int roundToPixel(double coordinate);

// The committed mask whose mask holds the pixel under the point; the last in list order wins.
Value<V2ImageSegmentationFigure> segmentationFigureAt(const EditorCubitState& state, QPointF imagePoint);
// Lock hints matter only in override mode.
HoveredMaskLockState hoveredMaskLockStateAt(const EditorCubitState& state, std::optional<QPointF> imagePoint,
                                            MaskOverrideMode mode);
// False when the flag already has that value; otherwise replaces the committed figure.
bool applyFigureLock(EditorCubit& editor, const V2ImageSegmentationFigure& figure, bool locked);
// Returns how many masks were unlocked.
int unlockAllSegmentationFigures(EditorCubit& editor);

// A figure's effective mode: preserve when it is locked, else the tool's mode.
MaskOverrideMode effectiveOverrideMode(const V2ImageSegmentationFigure& figure, MaskOverrideMode toolMode);
// Effective preserve figures first, then override figures, each group in input order.
std::vector<Value<V2ImageSegmentationFigure>> overlapResolutionOrder(
    const std::vector<Value<V2ImageSegmentationFigure>>& figures, MaskOverrideMode toolMode);
// Locked, non-empty non-editable masks of exactly the given size.
std::vector<Value<V2ImageSegmentationFigure>> lockedNonEditableSegmentationFigures(const EditorCubitState& state,
                                                                                   int imageHeight, int imageWidth);

}  // namespace annotation_editor

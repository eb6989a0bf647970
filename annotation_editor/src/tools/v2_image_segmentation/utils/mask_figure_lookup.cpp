#include "annotation_editor/src/tools/v2_image_segmentation/utils/mask_figure_lookup.h"

#include <cmath>
#include <map>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"

namespace annotation_editor {

int roundToPixel(double coordinate) { return static_cast<int>(std::round(coordinate)); }

Value<V2ImageSegmentationFigure> segmentationFigureAt(const EditorCubitState& state, QPointF imagePoint) {
  if (!std::isfinite(imagePoint.x()) || !std::isfinite(imagePoint.y())) return {};
  const int x = roundToPixel(imagePoint.x());
  const int y = roundToPixel(imagePoint.y());
  Value<V2ImageSegmentationFigure> hit;
  for (const auto& figure : state.figures) {
    const auto* mask = figure.as<V2ImageSegmentationFigure>();
    if (!mask || !mask->data().mask) continue;
    if (mask->mask().containsPixel(x, y)) hit = figure.cast<V2ImageSegmentationFigure>();
  }
  return hit;
}

HoveredMaskLockState hoveredMaskLockStateAt(const EditorCubitState& state, std::optional<QPointF> imagePoint,
                                            MaskOverrideMode mode) {
  if (!imagePoint || mode == MaskOverrideMode::preserve) return HoveredMaskLockState::none;
  const auto figure = segmentationFigureAt(state, *imagePoint);
  if (!figure) return HoveredMaskLockState::none;
  return figure->attributes().isLocked ? HoveredMaskLockState::locked : HoveredMaskLockState::unlocked;
}

bool applyFigureLock(EditorCubit& editor, const V2ImageSegmentationFigure& figure, bool locked) {
  if (figure.attributes().isLocked == locked) return false;
  editor.replaceFigureByUid(figure.uid(), figure.copyWith({.isLocked = locked}));
  return true;
}

int unlockAllSegmentationFigures(EditorCubit& editor) {
  std::map<std::string, Value<Figure>> unlocked;
  for (const auto& figure : editor.state().figures) {
    const auto* mask = figure.as<V2ImageSegmentationFigure>();
    if (mask && mask->attributes().isLocked) unlocked.emplace(mask->uid(), mask->copyWith({.isLocked = false}));
  }
  if (!unlocked.empty()) editor.replaceFiguresByUid(unlocked);
  return static_cast<int>(unlocked.size());
}

MaskOverrideMode effectiveOverrideMode(const V2ImageSegmentationFigure& figure, MaskOverrideMode toolMode) {
  return figure.attributes().isLocked ? MaskOverrideMode::preserve : toolMode;
}

std::vector<Value<V2ImageSegmentationFigure>> overlapResolutionOrder(
    const std::vector<Value<V2ImageSegmentationFigure>>& figures, MaskOverrideMode toolMode) {
  std::vector<Value<V2ImageSegmentationFigure>> ordered;
  ordered.reserve(figures.size());
  for (auto mode : {MaskOverrideMode::preserve, MaskOverrideMode::override}) {
    for (const auto& figure : figures) {
      if (effectiveOverrideMode(*figure, toolMode) == mode) ordered.push_back(figure);
    }
  }
  return ordered;
}

std::vector<Value<V2ImageSegmentationFigure>> lockedNonEditableSegmentationFigures(const EditorCubitState& state,
                                                                                   int imageHeight, int imageWidth) {
  std::vector<Value<V2ImageSegmentationFigure>> found;
  for (const auto& figure : state.nonEditableFigures) {
    const auto* mask = figure.as<V2ImageSegmentationFigure>();
    if (!mask || !mask->data().mask || !mask->attributes().isLocked || !mask->isValid()) continue;
    if (mask->mask().imageWidth() == imageWidth && mask->mask().imageHeight() == imageHeight) {
      found.push_back(figure.cast<V2ImageSegmentationFigure>());
    }
  }
  return found;
}

}  // namespace annotation_editor

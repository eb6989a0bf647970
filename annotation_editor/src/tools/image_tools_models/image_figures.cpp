#include "annotation_editor/src/tools/image_tools_models/image_figures.h"

namespace annotation_editor {

Value<PolygonFigure> PolygonBasedBoxFigure::innerPolygonFigure() const {
  return makeValue<PolygonFigure>(uid(), data().polygon, attributes().polygonAttributes.value_or(PolygonFigureAttributes{
                                                             {}, attributes().stroke, std::nullopt, false}));
}

namespace {
template <typename... Figures>
bool ignoresCorrectionsOf(const Figure& figure) {
  bool ignores = false;
  auto check = [&ignores](const auto* typed) {
    if (typed) ignores = typed->attributes().ignoresNonSelectedStateCorrections;
  };
  (check(dynamic_cast<const Figures*>(&figure)), ...);
  return ignores;
}
}  // namespace

bool ignoresNonSelectedStateCorrections(const Figure& figure) {
  return ignoresCorrectionsOf<PolygonFigure, PolygonBasedBoxFigure, PolygonFigureWithMutableList, PolygonPreviewFigure,
                              BrushPreviewFigure, V2ImageSegmentationFigure, AiSegmentationFigure>(figure);
}

}  // namespace annotation_editor

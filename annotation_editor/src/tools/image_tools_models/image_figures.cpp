#include "annotation_editor/src/tools/image_tools_models/image_figures.h"

namespace annotation_editor {

Value<PolygonFigure> PolygonBasedBoxFigure::innerPolygonFigure() const {
  return makeValue<PolygonFigure>(uid(), data().polygon, attributes().polygonAttributes.value_or(PolygonFigureAttributes{
                                                             {}, attributes().stroke, std::nullopt, false}));
}

}  // namespace annotation_editor

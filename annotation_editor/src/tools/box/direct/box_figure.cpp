// The box figures' factories: a box is kept as the polygon through the midpoints of its sides,
// and read back as the bounding rectangle of that polygon's vertices.
#include <algorithm>
#include <stdexcept>

#include "annotation_editor/src/tools/image_tools_models/image_figures.h"

namespace annotation_editor {
namespace {

using ostrel_common::Offset;
using ostrel_common::Polyline2d;

std::optional<QRectF> boundingBoxOf(const Polyline2d::Ptr& polygon) {
  if (!polygon || polygon->vertices().size() < 2) return std::nullopt;
  const auto& vertices = polygon->vertices();
  double left = vertices.front().position.x, right = left;
  double top = vertices.front().position.y, bottom = top;
  for (const auto& v : vertices) {
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

PolygonBasedBoxFigureData boxDataOf(PolygonFigureData polygon) {
  auto box = boundingBoxOf(polygon.polygon);
  return {std::move(polygon), box};
}

// Top centre, centre right, bottom centre, centre left, as an open line.
PolygonFigureData syntheticPolygon(const QRectF& rect, std::optional<QUuid> trackingUid) {
  const double cx = rect.left() + rect.width() / 2;
  const double cy = rect.top() + rect.height() / 2;
  const std::vector<Offset> midpoints{{cx, rect.top()}, {rect.right(), cy}, {cx, rect.bottom()}, {rect.left(), cy}};
  return {Polyline2d::fromVerticesPositionsList(false, midpoints, trackingUid), std::nullopt};
}

}  // namespace

Value<PolygonBasedBoxFigure> PolygonBasedBoxFigure::fromRect(PolygonBasedBoxFigureAttributes attributes,
                                                             const QRectF& rect, std::optional<std::string> uid,
                                                             std::optional<QUuid> trackingUid,
                                                             std::optional<QRectF> originalBox) {
  return makeValue<PolygonBasedBoxFigure>(std::move(uid), boxDataOf(syntheticPolygon(rect, trackingUid)),
                                          std::move(attributes), BoxAlternatives{originalBox, std::nullopt, false});
}

Value<BoxFigure> BoxFigure::fromRect(PolygonBasedBoxFigureAttributes attributes, const QRectF& rect,
                                     std::optional<std::string> uid, BoxAlternatives alternatives) {
  return makeValue<BoxFigure>(std::move(uid), boxDataOf(syntheticPolygon(rect, std::nullopt)), std::move(attributes),
                              std::move(alternatives));
}

Value<BoxFigure> BoxFigure::fromPolygonBasedBoxFigure(const PolygonBasedBoxFigure& figure) {
  PolygonBasedBoxFigureAttributes attributes;
  attributes.ignoresNonSelectedStateCorrections = figure.attributes().ignoresNonSelectedStateCorrections;
  attributes.stroke = figure.attributes().stroke;
  attributes.boxFill = figure.attributes().boxFill;
  return makeValue<BoxFigure>(figure.uid(), boxDataOf(figure.data().polygon), std::move(attributes),
                              figure.alternatives());
}

Value<BoxFigure> BoxFigure::copyWith(const CopyArgs& args) const {
  const std::optional<QRectF> rect = args.rect ? args.rect : data().box;
  if (!rect) throw std::logic_error("Cannot create BoxFigure copy without a rect");
  BoxAlternatives alternatives = this->alternatives();
  if (args.refinedBox) alternatives.refinedBox = *args.refinedBox;
  if (args.isShowingOriginalBox) alternatives.isShowingOriginalBox = *args.isShowingOriginalBox;
  return fromRect(args.attributes ? *args.attributes : attributes(), *rect, uid(), std::move(alternatives));
}

}  // namespace annotation_editor

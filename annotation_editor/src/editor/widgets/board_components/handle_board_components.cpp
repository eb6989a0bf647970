#include "annotation_editor/src/editor/widgets/board_components/handle_board_components.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "annotation_editor/src/editor/widgets/board_components/canvas_marks.h"
#include "annotation_editor/src/editor/widgets/board_components/segmentation_board_components.h"
#include "ostrel_common/models/support/polyline_bezier.h"

namespace annotation_editor {

using canvas_marks::kWhite;

namespace {

QRectF centredSquare(QPointF centre, double side) {
  return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

QRectF unite(const QRectF& a, const QRectF& b) {
  return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

ostrel_common::Offset toOffset(QPointF p) { return {p.x(), p.y()}; }
QPointF toPoint(ostrel_common::Offset o) { return {o.x, o.y}; }

}  // namespace

double handleSize(double screenPixels, double boardUnitsCap, const board::BoardTransformation& t) {
  return std::min(t.screenNumVectorToBoard(screenPixels), boardUnitsCap);
}

// Input of every handle.

bool PainterBasedHandleBoardComponent::takesTap() const {
  if (options_.supportTap) return true;
  const auto* withActions = handle_.as<DefaultHandle>();
  return withActions && !withActions->actions().empty();
}

bool PainterBasedHandleBoardComponent::takesPan(int buttons) const {
  return options_.supportPan && (buttons & (board::kPrimaryButton | board::kSecondaryButton)) != 0;
}

void PainterBasedHandleBoardComponent::onTap(const board::BoardInputContext& context) const {
  auto* editor = editorFrom(context);
  if (!editor) return;
  if (options_.supportTap) {
    editor->onHandleTap(handle_);
  } else if (takesTap()) {
    // A vertex with actions: a tap toggles its selection, which shows or hides its actions.
    editor->onHandleSelectionChanged(handle_, !handle_->selected());
  }
}

void PainterBasedHandleBoardComponent::onPanStart(const board::BoardInputContext& context,
                                                  const board::DragStartDetails& details, int buttons) const {
  if (auto* editor = editorFrom(context)) editor->onHandleMoveStart(details.localPosition, buttons);
}

void PainterBasedHandleBoardComponent::onPanUpdate(const board::BoardInputContext& context,
                                                   const board::DragUpdateDetails& details) const {
  if (auto* editor = editorFrom(context)) editor->onHandleMoved(handle_, details.delta);
}

void PainterBasedHandleBoardComponent::onPanEnd(const board::BoardInputContext& context) const {
  if (auto* editor = editorFrom(context)) editor->onHandleMoveFinished(handle_);
}

// Polygon vertices.

DefaultHandleBoardComponent::DefaultHandleBoardComponent(Value<Handle> handle, QColor primary)
    : PrimaryColourHandleBoardComponent(std::move(handle), 50, {Qt::ArrowCursor, true, false}, primary) {}

QRectF DefaultHandleBoardComponent::computeObjectRect(const board::BoardTransformation& t) const {
  return centredSquare(as<DefaultHandle>().position(), handleSize(16, 40, t));
}

void DefaultHandleBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                                const ostrel_common::CommonUser*) const {
  const QRectF r = computeObjectRect(t);
  canvas.setPen(QPen(primary_, t.screenNumVectorToBoard(2)));
  canvas.setBrush(handle()->selected() ? QBrush(primary_) : Qt::NoBrush);
  canvas.drawRect(r);
}

// Box corners and edges.

namespace {
Qt::CursorShape cornerCursor(BoxCorner corner, bool moveMode) {
  if (moveMode) return Qt::SizeAllCursor;
  return corner == BoxCorner::topLeft || corner == BoxCorner::bottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
}
Qt::CursorShape edgeCursor(BoxEdge edge, bool moveMode) {
  if (moveMode) return Qt::SizeAllCursor;
  return edge == BoxEdge::top || edge == BoxEdge::bottom ? Qt::SizeVerCursor : Qt::SizeHorCursor;
}
}  // namespace

BoxCornerHandleBoardComponent::BoxCornerHandleBoardComponent(Value<Handle> handle, QColor primary)
    : PrimaryColourHandleBoardComponent(
          handle,
          50,
          {cornerCursor(handle.as<BoxCornerHandle>()->fields().corner, handle.as<BoxCornerHandle>()->fields().isMoveMode),
           true, false}, primary) {}

QRectF BoxCornerHandleBoardComponent::computeObjectRect(const board::BoardTransformation& t) const {
  return centredSquare(as<BoxCornerHandle>().fields().position, handleSize(12, 44, t));
}

void BoxCornerHandleBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                                  const ostrel_common::CommonUser*) const {
  const QRectF r = computeObjectRect(t);
  canvas.fillRect(r, primary_);
  canvas.setPen(QPen(kWhite, t.screenNumVectorToBoard(2)));
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRect(r);
}

BoxEdgeHandleBoardComponent::BoxEdgeHandleBoardComponent(Value<Handle> handle, QColor primary)
    : PrimaryColourHandleBoardComponent(
          handle,
          49,
          {edgeCursor(handle.as<BoxEdgeHandle>()->fields().edge, handle.as<BoxEdgeHandle>()->fields().isMoveMode), true,
           false}, primary) {}

QRectF BoxEdgeHandleBoardComponent::computeObjectRect(const board::BoardTransformation& t) const {
  const auto& f = as<BoxEdgeHandle>().fields();
  const QRectF& r = f.boxRect;
  const double half = t.screenNumVectorToBoard(20) / 2;
  const double inset = t.screenNumVectorToBoard(12);
  switch (f.edge) {
    case BoxEdge::top:
    case BoxEdge::bottom: {
      const double y = f.edge == BoxEdge::top ? r.top() : r.bottom();
      const double left = r.left() + inset;
      return QRectF(left, y - half, std::max(0.0, r.right() - inset - left), 2 * half);
    }
    case BoxEdge::left:
    case BoxEdge::right: {
      const double x = f.edge == BoxEdge::left ? r.left() : r.right();
      const double top = r.top() + inset;
      return QRectF(x - half, top, 2 * half, std::max(0.0, r.bottom() - inset - top));
    }
  }
  return {};
}

QRectF BoxEdgeHandleBoardComponent::indicatorBar(const board::BoardTransformation& t) const {
  const auto& f = as<BoxEdgeHandle>().fields();
  const QRectF& r = f.boxRect;
  const double along = t.screenNumVectorToBoard(20);
  const double across = t.screenNumVectorToBoard(6);
  switch (f.edge) {
    case BoxEdge::top:
      return QRectF(r.center().x() - along / 2, r.top() - across / 2, along, across);
    case BoxEdge::bottom:
      return QRectF(r.center().x() - along / 2, r.bottom() - across / 2, along, across);
    case BoxEdge::left:
      return QRectF(r.left() - across / 2, r.center().y() - along / 2, across, along);
    case BoxEdge::right:
      return QRectF(r.right() - across / 2, r.center().y() - along / 2, across, along);
  }
  return {};
}

void BoxEdgeHandleBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                                const ostrel_common::CommonUser*) const {
  const QRectF bar = indicatorBar(t);
  canvas.fillRect(bar, primary_);
  canvas.setPen(QPen(kWhite, t.screenNumVectorToBoard(1.5)));
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRect(bar);
}

// Polyline vertex, curve and edge selection.

Polyline2dVertexSelectionHandleBoardComponent::Polyline2dVertexSelectionHandleBoardComponent(Value<Handle> handle,
                                                                                           QColor primary)
    : PrimaryColourHandleBoardComponent(std::move(handle), 50, {std::nullopt, false, true}, primary) {}

QRectF Polyline2dVertexSelectionHandleBoardComponent::computeObjectRect(const board::BoardTransformation& t) const {
  return centredSquare(as<Polyline2dVertexSelectionHandle>().fields().vertex, handleSize(24, 40, t));
}

void Polyline2dVertexSelectionHandleBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF,
                                                                  const board::BoardTransformation& t,
                                                                  const ostrel_common::CommonUser*) const {
  canvas.setPen(QPen(primary_, t.screenNumVectorToBoard(2)));
  canvas.setBrush(as<Polyline2dVertexSelectionHandle>().fields().showFilled ? QBrush(primary_) : Qt::NoBrush);
  canvas.drawEllipse(computeObjectRect(t));
}

Polyline2dCurveHandleBoardComponent::Polyline2dCurveHandleBoardComponent(Value<Handle> handle, QColor primary)
    : PrimaryColourHandleBoardComponent(std::move(handle), 50, {std::nullopt, true, false}, primary) {}

QRectF Polyline2dCurveHandleBoardComponent::handleSquare(const board::BoardTransformation& t) const {
  return centredSquare(as<Polyline2dCurveHandle>().fields().controlPoint, handleSize(14, 24, t));
}

QRectF Polyline2dCurveHandleBoardComponent::computeObjectRect(const board::BoardTransformation& t) const {
  return unite(handleSquare(t), centredSquare(as<Polyline2dCurveHandle>().anchor(), 2));
}

std::optional<bool> Polyline2dCurveHandleBoardComponent::checkHitTest(QPointF p,
                                                                      const board::BoardTransformation& t) const {
  return board::rectContains(handleSquare(t), p);
}

void Polyline2dCurveHandleBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                                        const ostrel_common::CommonUser*) const {
  QColor guide = primary_;
  guide.setAlphaF(0.6f);
  canvas.setPen(QPen(guide, t.screenNumVectorToBoard(1)));
  canvas.drawLine(as<Polyline2dCurveHandle>().anchor(), as<Polyline2dCurveHandle>().fields().controlPoint);
  canvas.setPen(QPen(kWhite, t.screenNumVectorToBoard(2)));
  canvas.setBrush(primary_);
  canvas.drawEllipse(handleSquare(t));
}

Polyline2dEdgeSelectionHandleBoardComponent::Polyline2dEdgeSelectionHandleBoardComponent(Value<Handle> handle,
                                                                                       QColor primary)
    : PrimaryColourHandleBoardComponent(std::move(handle), 49, {std::nullopt, false, true}, primary) {}

std::vector<QPointF> Polyline2dEdgeSelectionHandleBoardComponent::bandPoints(
    const Polyline2dEdgeSelectionHandleFields& f, double w) {
  const QPointF a = f.start;
  const QPointF b = f.end;
  if (!f.curve) {
    const QPointF ab = b - a;
    const double length = std::hypot(ab.x(), ab.y());
    // A zero-length edge has no area.
    if (length == 0) return {a, a, b, b, b, a};
    const QPointF n = QPointF(-ab.y(), ab.x()) / length * (w / 2);
    const QPointF d = ab / length * (std::min(w, length) / 2);
    return {a, a + n + d, b + n - d, b, b - n - d, a - n + d};
  }
  std::vector<QPointF> left;
  std::vector<QPointF> right;
  for (int i = 0; i <= 16; ++i) {
    const double s = i / 16.0;
    const auto p =
        toPoint(ostrel_common::PolylineBezier::evaluate(toOffset(a), f.curve->cp1, f.curve->cp2, toOffset(b), s));
    const auto tangent =
        toPoint(ostrel_common::PolylineBezier::tangent(toOffset(a), f.curve->cp1, f.curve->cp2, toOffset(b), s));
    const double length = std::hypot(tangent.x(), tangent.y());
    if (length != 0) {
      const QPointF offset = QPointF(-tangent.y(), tangent.x()) * (w / 2) / length;
      left.push_back(p + offset);
      right.push_back(p - offset);
    } else {
      left.push_back(p);
      right.push_back(p);
    }
  }
  left.insert(left.end(), right.rbegin(), right.rend());
  return left;
}

const QPainterPath& Polyline2dEdgeSelectionHandleBoardComponent::band(const board::BoardTransformation& t) const {
  if (cachedFor_ && *cachedFor_ == t) return band_;
  const auto points = bandPoints(as<Polyline2dEdgeSelectionHandle>().fields(), handleSize(24, 44, t));
  QPainterPath path;
  path.moveTo(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
  path.closeSubpath();
  band_ = path;
  bounds_ = path.boundingRect();
  cachedFor_ = t;
  return band_;
}

QRectF Polyline2dEdgeSelectionHandleBoardComponent::computeObjectRect(const board::BoardTransformation& t) const {
  band(t);
  return bounds_;
}

std::optional<bool> Polyline2dEdgeSelectionHandleBoardComponent::checkHitTest(
    QPointF p, const board::BoardTransformation& t) const {
  return band(t).contains(p);
}

void Polyline2dEdgeSelectionHandleBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF,
                                                                const board::BoardTransformation& t,
                                                                const ostrel_common::CommonUser*) const {
  QColor color;
  if (handle()->selected()) {
    color = primary_;
  } else if (as<Polyline2dEdgeSelectionHandle>().fields().selectable) {
    color = canvas_marks::kSelectableEdge;
  } else {
    return;
  }
  canvas.setPen(QPen(color, t.screenNumVectorToBoard(1)));
  canvas.setBrush(Qt::NoBrush);
  canvas.drawPath(band(t));
}

// Side splitter.

SplitSideHandleBoardComponent::SplitSideHandleBoardComponent(Value<Handle> handle, QColor primary)
    : PrimaryColourHandleBoardComponent(std::move(handle), 50, {Qt::PointingHandCursor, false, true}, primary) {}

QRectF SplitSideHandleBoardComponent::computeObjectRect(const board::BoardTransformation& t) const {
  return centredSquare(as<SplitSideHandle>().position(), handleSize(16, 40, t));
}

void SplitSideHandleBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                                  const ostrel_common::CommonUser*) const {
  const QRectF r = computeObjectRect(t);
  const double d = r.width();
  const QPointF c = r.center();
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(primary_);
  canvas.drawEllipse(r);
  canvas.setPen(QPen(kWhite, 0.1 * d));
  const double arm = 0.35 * d;
  canvas.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
  canvas.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
}

// Aim crosshair.

AimingHandleBoardComponent::AimingHandleBoardComponent(Value<Handle> handle, ostrel_ui_kit::AimingHandlesTheme theme,
                                                       Value<CoordinatesProcessor> processor)
    : PainterBasedHandleBoardComponent(std::move(handle), 51, {}), theme_(theme), processor_(std::move(processor)) {}

QPointF AimingHandleBoardComponent::aimPoint(const board::BoardTransformation& t) const {
  const Alignment a = as<AimingScreenSpaceHandle>().aimAlignment();
  return processor_->process(board::toOffset(t.screenAlignmentCoordsToBoardSpace(a.x, a.y)));
}

QRectF AimingHandleBoardComponent::computeObjectRect(const board::BoardTransformation& t) const {
  const QRectF visible = t.boardViewport().rect;
  return centredSquare(aimPoint(t), theme_.aimSizeFactor * std::min(visible.width(), visible.height()));
}

void AimingHandleBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                               const ostrel_common::CommonUser*) const {
  const QRectF outer = computeObjectRect(t);
  const QPointF c = outer.center();
  const double half = outer.width() / 2;
  const double quarter = half / 2;
  const QColor color = QColor::fromRgba(theme_.aimColor);
  canvas.setPen(QPen(color, t.screenNumVectorToBoard(theme_.strokeWidth)));
  canvas.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() - quarter, c.y()));
  canvas.drawLine(QPointF(c.x() + half, c.y()), QPointF(c.x() + quarter, c.y()));
  canvas.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() - quarter));
  canvas.drawLine(QPointF(c.x(), c.y() + half), QPointF(c.x(), c.y() + quarter));
  const double dot = t.screenNumVectorToBoard(2) / 2;
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(color);
  canvas.drawEllipse(c, dot, dot);
}

// Movable grip.

MovableHandleBoardComponent::MovableHandleBoardComponent(Value<Handle> handle, ostrel_ui_kit::MovableHandleTheme theme,
                                                         Value<CoordinatesProcessor> processor)
    : PainterBasedHandleBoardComponent(std::move(handle), 50, {std::nullopt, true, false}),
      theme_(theme),
      processor_(std::move(processor)) {}

QPointF MovableHandleBoardComponent::focus() const { return processor_->process(as<MovableHandle>().fields().position); }

double MovableHandleBoardComponent::gripSize(const board::BoardTransformation& t) const {
  const QRectF visible = t.boardViewport().rect;
  return 0.1 * std::min(visible.width(), visible.height());
}

QRectF MovableHandleBoardComponent::gripSquare(const board::BoardTransformation& t) const {
  const double g = gripSize(t);
  return centredSquare(focus() + QPointF(2 * g, 2 * g), g);
}

QRectF MovableHandleBoardComponent::computeObjectRect(const board::BoardTransformation& t) const {
  const double g = gripSize(t);
  const QPointF f = focus();
  const QPointF far = f + QPointF(2 * g, 2 * g) + QPointF(g / 2, g / 2);
  return QRectF(f, far).normalized();
}

std::optional<bool> MovableHandleBoardComponent::checkHitTest(QPointF p, const board::BoardTransformation& t) const {
  return board::rectContains(gripSquare(t), p);
}

void MovableHandleBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                                const ostrel_common::CommonUser*) const {
  const double g = gripSize(t);
  const QPointF f = focus();
  const QPointF grip = f + QPointF(2 * g, 2 * g);
  const QColor color = QColor::fromRgba(theme_.handleColor);
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(color);
  canvas.drawEllipse(grip, g / 2, g / 2);
  const QPointF toGrip = grip - f;
  const double length = std::hypot(toGrip.x(), toGrip.y());
  const QPointF d = length > 0 ? QPointF(-toGrip.y(), toGrip.x()) / length * (g / 2) : QPointF();
  canvas.setPen(QPen(color, 0));
  canvas.drawLine(f, grip + d);
  canvas.drawLine(f, grip - d);
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(kWhite);
  const QPointF directions[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  for (const QPointF& dir : directions) {
    const QPointF tip = grip + dir * (0.35 * g);
    const QPointF back = tip - dir * (0.1 * g);
    const QPointF side(-dir.y(), dir.x());
    const QPointF triangle[] = {tip, back + side * (0.1 * g), back - side * (0.1 * g)};
    canvas.drawPolygon(triangle, 3);
  }
}

// Factory.

board::BoardComponentPtr HandleBoardComponentsFactory::get(const Value<Handle>& handle,
                                                           const Value<CoordinatesProcessor>& processor,
                                                           const AnnotationEditorTheme& theme) {
  const QColor p = QColor::fromRgba(theme.primaryColor());
  if (handle.as<BoxEdgeHandle>()) return std::make_shared<BoxEdgeHandleBoardComponent>(handle, p);
  if (handle.as<BoxCornerHandle>()) return std::make_shared<BoxCornerHandleBoardComponent>(handle, p);
  if (handle.as<SegmentationRectCornerHandle>()) return std::make_shared<SegmentationRectCornerHandleBoardComponent>(handle);
  if (handle.as<SegmentationPointHandle>()) return std::make_shared<SegmentationPointHandleBoardComponent>(handle);
  if (handle.as<Polyline2dVertexSelectionHandle>()) {
    return std::make_shared<Polyline2dVertexSelectionHandleBoardComponent>(handle, p);
  }
  if (handle.as<Polyline2dCurveHandle>()) return std::make_shared<Polyline2dCurveHandleBoardComponent>(handle, p);
  if (handle.as<Polyline2dEdgeSelectionHandle>()) {
    return std::make_shared<Polyline2dEdgeSelectionHandleBoardComponent>(handle, p);
  }
  if (handle.as<SplitSideHandle>()) return std::make_shared<SplitSideHandleBoardComponent>(handle, p);
  if (handle.as<AimingScreenSpaceHandle>()) {
    return std::make_shared<AimingHandleBoardComponent>(handle, theme.aimingHandlesTheme(), processor);
  }
  if (handle.as<MovableHandle>()) {
    return std::make_shared<MovableHandleBoardComponent>(handle, theme.movableHandleTheme(), processor);
  }
  if (handle.as<DefaultHandle>()) return std::make_shared<DefaultHandleBoardComponent>(handle, p);
  throw std::invalid_argument("Handle not supported: " + (handle ? handle->describe() : std::string("null")));
}

}  // namespace annotation_editor

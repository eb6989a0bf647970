#include "annotation_editor/src/tools/polygon/cubit/polygon_tool_handlers.h"

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/tools/polygon/utils/polygon_handles.h"
#include "board/src/board/transformations/board_transformation.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace annotation_editor {

using ostrel_common::Offset;
using ostrel_common::Polyline2d;
using ostrel_common::Polyline2dType;
using ostrel_common::Polyline2dVertex;

namespace {

// Keys as the editor reports them.
constexpr LogicalKey kSpace = 0x20;
constexpr LogicalKey kKeyC = 0x63;
constexpr LogicalKey kKeyD = 0x64;
constexpr LogicalKey kKeyM = 0x6d;
constexpr LogicalKey kKeyS = 0x73;
constexpr std::array<LogicalKey, 4> kControlOrMeta{0x200000100, 0x200000101, 0x200000106, 0x200000107};
constexpr double kClickTolerance = 6.0;

Offset toOffset(QPointF p) { return {p.x(), p.y()}; }
double squaredDistance(Offset a, Offset b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }
bool nearEqual(Offset a, Offset b) { return std::abs(a.x - b.x) <= 1e-4 && std::abs(a.y - b.y) <= 1e-4; }

ToolStateStream one(Value<ToolCubitState> state) { return ToolStateStream::of({std::move(state)}); }

// The vertex exactly at the position, if any.
std::optional<Polyline2dVertex> vertexAt(const Polyline2d& polygon, QPointF position) {
  const int index = polygon.vertexIndexOf(toOffset(position));
  if (index < 0) return std::nullopt;
  return polygon.vertices()[index];
}

// The state with another figure, undo flag and drag, of whichever polygon state it is.
Value<ToolCubitState> copyPolygonState(const PolygonToolCubitState& state, Value<PolygonFigure> figure,
                                       bool storeToUndoRedo, std::optional<MoveGestureDetails> gesture) {
  if (const auto* s = dynamic_cast<const AddingSegmentPolygonToolState*>(&state)) {
    return s->copyWith({.figure = figure, .moveGestureDetails = gesture, .storeToUndoRedo = storeToUndoRedo});
  }
  if (const auto* s = dynamic_cast<const SelectedPolygonToolState*>(&state)) {
    return s->copyWith({.figure = figure, .moveGestureDetails = gesture, .storeToUndoRedo = storeToUndoRedo});
  }
  if (const auto* s = dynamic_cast<const MovingVertexPolygonToolState*>(&state)) {
    return s->copyWith({.figure = figure, .moveGestureDetails = gesture, .storeToUndoRedo = storeToUndoRedo});
  }
  if (const auto* s = dynamic_cast<const EdgesSelectedPolygonToolState*>(&state)) {
    return s->copyWith({.figure = figure, .moveGestureDetails = gesture, .storeToUndoRedo = storeToUndoRedo});
  }
  if (const auto* s = dynamic_cast<const SelectBranchToRemovePolygonToolState*>(&state)) {
    return makeValue<SelectBranchToRemovePolygonToolState>(figure, s->branchVertex(), std::nullopt, gesture,
                                                           storeToUndoRedo);
  }
  throw std::logic_error("Not a polygon tool state: " + state.describe());
}

}  // namespace

double PolygonHandlerContext::snapDistanceSquared() const {
  return PolygonSettings::snapToDistanceSquaredWorldSpace(boardTransformation(*editor));
}

// ---- handle moves ----

Value<ToolCubitState> HandleMoveProcessor::onHandleMoved(const StatesFactory& factory, QPointF handlePosition,
                                                         const PolygonToolCubitState& state, QPointF displacement) {
  const bool first = !state.moveGestureDetails();
  if (first && !context_.modifiers().control) {
    gluedVertices_.clear();
    for (const auto& figure : context_.editor->state().figures) {
      const auto* polygon = figure.as<PolygonFigure>();
      if (!polygon || !polygon->data().polygon) continue;
      std::vector<Polyline2dVertex> glued;
      for (const auto& v : polygon->data().polygon->vertices()) {
        if (nearEqual(v.position, toOffset(handlePosition))) glued.push_back(v);
      }
      if (!glued.empty()) gluedVertices_[polygon->uid()] = std::move(glued);
    }
  }
  const QPointF previous = first ? handlePosition
                                 : context_.coordinates(state.moveGestureDetails()->start +
                                                        state.moveGestureDetails()->offset);
  const MoveGestureDetails gesture{first ? handlePosition : state.moveGestureDetails()->start, displacement};
  const QPointF next = context_.coordinates(gesture.start + gesture.offset);
  const auto [polygon, vertex] = state.polygon()->replaceVertexPosition(toOffset(next), toOffset(previous));
  const auto figure = withPolygon(state.polygonFigure(), polygon);

  if (!first && !gluedVertices_.empty()) {
    auto figures = context_.editor->state().figures.copy();
    for (const auto& entry : gluedVertices_) {
      const std::string& uid = entry.first;
      const auto& vertices = entry.second;
      const auto it = std::find_if(figures.begin(), figures.end(), [&uid](const Value<Figure>& f) { return f->uid() == uid; });
      const PolygonFigure* other = it == figures.end() ? nullptr : it->as<PolygonFigure>();
      if (!other) {
        ostrel_telemetry::debugPrintException(std::runtime_error("Figure not found now but was there when gesture starts"));
        continue;
      }
      Polyline2d::Ptr moved = other->data().polygon;
      for (const auto& glued : vertices) {
        for (const auto& current : moved->vertices()) {
          if (current.uid == glued.uid) {
            moved = moved->replaceVertexPosition(toOffset(next), current.position).first;
            break;
          }
        }
      }
      *it = withPolygon(*other, moved);
    }
    context_.editor->onToolUpdatedOtherFigures(FigureList(std::move(figures)));
  }
  return factory({figure, vertex, gesture});
}

std::optional<Offset> PolygonHandlerContext::otherPolygonVertexNear(Offset point) const {
  if (modifiers().control) return std::nullopt;
  const double limit = snapDistanceSquared();
  for (const auto& figure : editor->state().figures) {
    const auto* polygon = figure.as<PolygonFigure>();
    if (!polygon || !polygon->data().polygon) continue;
    for (const auto& v : polygon->data().polygon->vertices()) {
      if (squaredDistance(v.position, point) < limit) return v.position;
    }
  }
  return std::nullopt;
}

Value<ToolCubitState> HandleMoveProcessor::onHandleMoveFinished(const StatesFactory& factory, QPointF handlePosition,
                                                                const PolygonToolCubitState& state) {
  std::optional<Moved> snapped;
  if (const auto target = context_.otherPolygonVertexNear(toOffset(handlePosition))) {
    const auto [polygon, vertex] = state.polygon()->replaceVertexPosition(*target, toOffset(handlePosition));
    snapped = Moved{withPolygon(state.polygonFigure(), polygon), vertex, std::nullopt};
  }
  gluedVertices_.clear();
  if (snapped) return factory(*snapped);
  const auto vertex = vertexAt(*state.polygon(), handlePosition);
  if (!vertex) throw std::logic_error("No vertex at the moved handle");
  return factory({state.typedFigure(), *vertex, std::nullopt});
}

// ---- the handlers ----

namespace {

class BasePolygonHandler : public EditorCallbacksHandler {
 public:
  BasePolygonHandler(PolygonHandlerContext context, std::shared_ptr<HandleMoveProcessor> processor)
      : EditorCallbacksHandler(context.coordinates), context_(std::move(context)), processor_(std::move(processor)) {}

  HandlerAnswer onHandleTap(const ToolStateValue& state, const Value<Handle>& handle) override {
    const auto& polygonState = static_cast<const PolygonToolCubitState&>(*state);
    if (const auto* split = handle.as<SplitSideHandle>()) {
      AddingSegmentPolygonToolState::CreateArgs args;
      args.firstConnectionVertexIndex = std::min(split->fields().startIndex, split->fields().endIndex);
      args.secondConnectionVertexIndex = std::max(split->fields().startIndex, split->fields().endIndex);
      args.storeToUndoRedo = true;
      return one(AddingSegmentPolygonToolState::create(polygonState.polygonFigure(), context_.placementMode(),
                                                       context_.config, args));
    }
    if (const auto* edge = handle.as<Polyline2dEdgeSelectionHandle>()) {
      return one(makeValue<EdgesSelectedPolygonToolState>(
          context_.config.edgeClassifications, context_.config.keepCurvesWhenSplittingEdges,
          polygonState.typedFigure(),
          std::make_shared<const EdgesSelectedPolygonToolState::Edges>(
              EdgesSelectedPolygonToolState::Edges{edge->fields().edge})));
    }
    return EditorCallbacksHandler::onHandleTap(state, handle);
  }

  HandlerAnswer onHandleActionSelected(const ToolStateValue& state, const Value<Handle>& handle,
                                       const Value<HandleAction>& action) override {
    const auto& polygonState = static_cast<const PolygonToolCubitState&>(*state);
    const auto* vertexHandle = handle.as<DefaultHandle>();
    if (vertexHandle && action.as<DeleteHandleAction>()) return deleteVertex(polygonState, vertexHandle->position());
    if (vertexHandle && action.as<AddMoreVerticesToPolylineWithNoBranchesHandleAction>()) {
      const int index = polygonState.polygon()->vertexIndexOf(toOffset(vertexHandle->position()));
      if (index < 0) {
        ostrel_telemetry::debugThrowOrCaptureMessage("Cannot resolve vertex for handle");
        return ToolStateStream::empty();
      }
      AddingSegmentPolygonToolState::CreateArgs args;
      args.firstConnectionVertexIndex = index;
      return one(AddingSegmentPolygonToolState::create(polygonState.polygonFigure(), context_.placementMode(),
                                                       context_.config, args));
    }
    if (const auto* branch = action.as<DeleteBranchHandleAction>()) {
      const auto vertex = vertexAt(*polygonState.polygon(), branch->branchVertex());
      if (vertex) return one(makeValue<SelectBranchToRemovePolygonToolState>(polygonState.typedFigure(), *vertex));
    }
    return EditorCallbacksHandler::onHandleActionSelected(state, handle, action);
  }

  HandlerAnswer onHandleMoved(const ToolStateValue& state, const Value<Handle>& handle, PointerType type,
                              QPointF displacement) override {
    const auto* vertexHandle = handle.as<DefaultHandle>();
    if (!vertexHandle) return EditorCallbacksHandler::onHandleMoved(state, handle, type, displacement);
    const auto& polygonState = static_cast<const PolygonToolCubitState&>(*state);
    if (!polygonState.moveGestureDetails()) {
      translatingWholeShape_ = dynamic_cast<const SelectedPolygonToolState*>(&polygonState) && context_.modifiers().shift;
      shapeAtGestureStart_ = translatingWholeShape_ ? polygonState.polygon() : nullptr;
    }
    if (translatingWholeShape_) {
      return one(translateWholeShape(polygonState, shapeAtGestureStart_, displacement, vertexHandle->position(), false));
    }
    return one(processor_->onHandleMoved(
        [&polygonState](const HandleMoveProcessor::Moved& moved) {
          return copyPolygonState(polygonState, moved.figure, false, moved.moveGestureDetails);
        },
        vertexHandle->position(), polygonState, displacement));
  }

  HandlerAnswer onHandleMoveFinished(const ToolStateValue& state, const Value<Handle>& handle) override {
    const auto* vertexHandle = handle.as<DefaultHandle>();
    if (!vertexHandle) return EditorCallbacksHandler::onHandleMoveFinished(state, handle);
    const auto& polygonState = static_cast<const PolygonToolCubitState&>(*state);
    if (translatingWholeShape_) {
      const auto start = shapeAtGestureStart_ ? shapeAtGestureStart_ : polygonState.polygon();
      translatingWholeShape_ = false;
      shapeAtGestureStart_ = nullptr;
      const auto& gesture = polygonState.moveGestureDetails();
      return one(translateWholeShape(polygonState, start, gesture ? gesture->offset : QPointF(),
                                     vertexHandle->position(), true));
    }
    return one(processor_->onHandleMoveFinished(
        [&polygonState](const HandleMoveProcessor::Moved& moved) {
          return copyPolygonState(polygonState, moved.figure, true, std::nullopt);
        },
        vertexHandle->position(), polygonState));
  }

 protected:
  HandlerAnswer deleteVertex(const PolygonToolCubitState& state, QPointF position) const {
    const auto& old = *state.polygon();
    const auto polygon = old.deleteVertex(toOffset(position));
    const auto figure = withPendingVertexConfig(*withPolygon(state.polygonFigure(), polygon), std::nullopt);
    if (old.type() == Polyline2dType::complex || polygon->hasEnoughVertices()) {
      return one(SelectedPolygonToolState::create(context_.allPolygonFigures(), *figure, context_.config));
    }
    // Too few vertices left for a line: continue drawing from what remains.
    const auto n = polygon->vertices().size();
    const bool closedPair = polygon->type() == Polyline2dType::singleLineClosed && n == 2;
    AddingSegmentPolygonToolState::CreateArgs args;
    if (closedPair || n == 1) args.firstConnectionVertexIndex = 0;
    if (closedPair) args.secondConnectionVertexIndex = 1;
    return one(AddingSegmentPolygonToolState::create(*figure, context_.placementMode(), context_.config, args));
  }

  Value<ToolCubitState> translateWholeShape(const PolygonToolCubitState& state, const Polyline2d::Ptr& start,
                                            QPointF displacement, QPointF handlePosition, bool finished) const {
    const QRectF moved = start->rect().toQRectF().translated(displacement);
    const QPointF corner(displacement.x() > 0 ? moved.right() : moved.left(),
                         displacement.y() > 0 ? moved.bottom() : moved.top());
    // The leading corner stays where the coordinates processor allows: the shape stops at the
    // image border instead of being squeezed.
    const QPointF corrected = displacement + (context_.coordinates(corner) - corner);
    const auto figure = withPolygon(state.polygonFigure(), start->translate(toOffset(corrected)));
    std::optional<MoveGestureDetails> gesture;
    if (!finished) gesture = MoveGestureDetails{handlePosition, displacement};
    return copyPolygonState(state, figure, finished, gesture);
  }

  PolygonHandlerContext context_;
  std::shared_ptr<HandleMoveProcessor> processor_;

 private:
  bool translatingWholeShape_ = false;
  Polyline2d::Ptr shapeAtGestureStart_;
};

Value<ToolCubitState> movingVertexState(const PolygonToolCubitState& state, const PolygonEditorConfig& config,
                                        QPointF position) {
  const auto vertex = vertexAt(*state.polygon(), position);
  if (!vertex) throw std::logic_error("No vertex at the handle");
  return MovingVertexPolygonToolState::create(*withPendingVertexConfig(state.polygonFigure(), std::nullopt),
                                              std::nullopt, true, config, *vertex);
}

// The handlers whose vertex menus offer Move: it moves that vertex on its own.
class MoveActionHandler : public BasePolygonHandler {
 public:
  using BasePolygonHandler::BasePolygonHandler;

  HandlerAnswer onHandleActionSelected(const ToolStateValue& state, const Value<Handle>& handle,
                                       const Value<HandleAction>& action) override {
    const auto* vertexHandle = handle.as<DefaultHandle>();
    if (vertexHandle && action.as<MoveHandleAction>()) {
      return one(movingVertexState(static_cast<const PolygonToolCubitState&>(*state), context_.config,
                                   vertexHandle->position()));
    }
    return BasePolygonHandler::onHandleActionSelected(state, handle, action);
  }
};

class MovingVertexHandler : public MoveActionHandler {
 public:
  using MoveActionHandler::MoveActionHandler;

  HandlerAnswer onHandleMoved(const ToolStateValue& state, const Value<Handle>& handle, PointerType type,
                              QPointF displacement) override {
    const auto* grip = handle.as<MovableHandle>();
    if (!grip) return BasePolygonHandler::onHandleMoved(state, handle, type, displacement);
    const auto& moving = static_cast<const MovingVertexPolygonToolState&>(*state);
    return one(processor_->onHandleMoved(factory(false), grip->fields().position, moving, displacement));
  }
  HandlerAnswer onHandleMoveFinished(const ToolStateValue& state, const Value<Handle>& handle) override {
    const auto* grip = handle.as<MovableHandle>();
    if (!grip) return BasePolygonHandler::onHandleMoveFinished(state, handle);
    const auto& moving = static_cast<const MovingVertexPolygonToolState&>(*state);
    return one(processor_->onHandleMoveFinished(factory(true), grip->fields().position, moving));
  }
  HandlerAnswer onToolActionSelected(const ToolStateValue& state, const Value<ToolAction>& action) override {
    if (!action.as<ToolActionCompleteStep>()) return std::nullopt;
    const auto& moving = static_cast<const PolygonToolCubitState&>(*state);
    return one(SelectedPolygonToolState::create(context_.allPolygonFigures(), moving.polygonFigure(), context_.config));
  }

 private:
  HandleMoveProcessor::StatesFactory factory(bool finished) const {
    return [config = context_.config, finished](const HandleMoveProcessor::Moved& moved) -> Value<ToolCubitState> {
      return MovingVertexPolygonToolState::create(*moved.figure, moved.moveGestureDetails, finished, config, moved.vertex);
    };
  }
};

class SelectBranchToRemoveHandler : public BasePolygonHandler {
 public:
  using BasePolygonHandler::BasePolygonHandler;

  HandlerAnswer onHandleTap(const ToolStateValue& state, const Value<Handle>& handle) override {
    const auto* vertexHandle = handle.as<Polyline2dVertexSelectionHandle>();
    if (!vertexHandle) return BasePolygonHandler::onHandleTap(state, handle);
    const auto& picking = static_cast<const SelectBranchToRemovePolygonToolState&>(*state);
    if (vertexHandle->uid() == ostrel_common::uuidToText(picking.branchVertex().uid)) return selected(picking.polygonFigure());
    const auto& vertices = picking.polygon()->vertices();
    const auto it = std::find_if(vertices.begin(), vertices.end(), [&vertexHandle](const Polyline2dVertex& v) {
      return ostrel_common::uuidToText(v.uid) == vertexHandle->uid();
    });
    if (it == vertices.end()) return BasePolygonHandler::onHandleTap(state, handle);
    const auto polygon = picking.polygon()->deleteBranch(*it, picking.branchVertex());
    return selected(*withPolygon(picking.polygonFigure(), polygon));
  }
  HandlerAnswer onToolActionSelected(const ToolStateValue& state, const Value<ToolAction>& action) override {
    if (!action.as<ToolActionGoBack>()) return std::nullopt;
    return selected(static_cast<const PolygonToolCubitState&>(*state).polygonFigure());
  }

 private:
  HandlerAnswer selected(const PolygonFigure& figure) const {
    return one(SelectedPolygonToolState::create(context_.allPolygonFigures(), figure, context_.config));
  }
};

// Draws vertex by vertex: by click in mouse mode, at the reticle otherwise.
class AddingSegmentHandler : public MoveActionHandler {
 public:
  AddingSegmentHandler(PolygonHandlerContext context, std::shared_ptr<HandleMoveProcessor> processor,
                       PolygonToolOperations operations)
      : MoveActionHandler(std::move(context), std::move(processor)), operations_(std::move(operations)) {}

  HandlerAnswer onPointerDown(PointerType type, QPointF position, QPointF, const ToolStateValue& state) override {
    const auto& adding = static_cast<const AddingSegmentPolygonToolState&>(*state);
    if (adding.mode() == PolygonPointPlacementMode::mouse && type == PointerType::primary) {
      pointerDown_ = position;
    } else {
      pointerDown_.reset();
    }
    return ToolStateStream::empty();
  }

  HandlerAnswer onPointerUp(PointerType, QPointF position, const ToolStateValue& state) override {
    const auto down = std::exchange(pointerDown_, std::nullopt);
    if (!down) return ToolStateStream::empty();
    const QPointF d = position - *down;
    if (std::hypot(d.x(), d.y()) > kClickTolerance) return ToolStateStream::empty();
    const auto transformation = context_.boardTransformation(*context_.editor);
    if (!transformation.widgetAndWindowSize().widgetRect.contains(*down)) return ToolStateStream::empty();
    return one(placeNewVertex(static_cast<const AddingSegmentPolygonToolState&>(*state),
                              transformation.globalOffsetToBoard(*down), alignmentForGlobalPosition(*down)));
  }

  HandlerAnswer onHoverPointerMove(QPointF position, const ToolStateValue& state) override {
    const auto& adding = static_cast<const AddingSegmentPolygonToolState&>(*state);
    if (adding.mode() != PolygonPointPlacementMode::mouse) return std::nullopt;
    const auto alignment = alignmentForGlobalPosition(position);
    const auto& pending = adding.polygonFigure().data().pendingVertexConfig;
    if (!alignment || !pending) return ToolStateStream::empty();
    operations_.requestMagneticPreview();
    return one(withAim(adding, *alignment));
  }

  HandlerAnswer onHandleMoved(const ToolStateValue& state, const Value<Handle>& handle, PointerType type,
                              QPointF displacement) override {
    if (!handle.as<DefaultHandle>()) return BasePolygonHandler::onHandleMoved(state, handle, type, displacement);
    pointerDown_.reset();
    auto answer = BasePolygonHandler::onHandleMoved(state, handle, type, displacement);
    const auto& adding = static_cast<const AddingSegmentPolygonToolState&>(*state);
    if (!answer || adding.mode() != PolygonPointPlacementMode::mouse) return answer;
    // The preview follows the dragged point.
    std::vector<Value<ToolCubitState>> states;
    answer->listen(std::make_shared<ToolStateSink>([&states](const Value<ToolCubitState>& s) { states.push_back(s); },
                                                   [](std::exception_ptr e) { std::rethrow_exception(e); }));
    for (auto& s : states) {
      const auto* next = s.as<AddingSegmentPolygonToolState>();
      if (!next || !next->polygonFigure().data().pendingVertexConfig || !next->moveGestureDetails()) continue;
      const auto& g = *next->moveGestureDetails();
      if (const auto alignment = alignmentForBoardPosition(g.start + g.offset)) s = withAim(*next, *alignment);
    }
    return ToolStateStream::of(std::move(states));
  }

  HandlerAnswer onToolActionSelected(const ToolStateValue& state, const Value<ToolAction>& action) override {
    const auto& adding = static_cast<const AddingSegmentPolygonToolState&>(*state);
    if (action.as<PolygonToolActionCycleMagneticFilter>()) return run(operations_.cycleMagneticFilter);
    if (action.as<PolygonToolActionToggleMagneticSnapMode>()) return run(operations_.toggleMagneticSnapMode);
    if (action.as<PolygonToolActionToggleMagneticMode>()) return run(operations_.toggleMagneticMode);
    if (action.as<PolygonToolActionTogglePlacementMode>()) return run(operations_.togglePointPlacementMode);
    if (action.as<PolygonToolActionVertexPlaced>()) return one(placeNewVertex(adding));
    if (action.as<ToolActionCompleteStep>()) {
      return one(SelectedPolygonToolState::create(
          context_.allPolygonFigures(), *withPendingVertexConfig(adding.polygonFigure(), std::nullopt), context_.config));
    }
    return std::nullopt;
  }

  HandlerAnswer onKeyEvent(const ToolStateValue& state, const EditorKeyEvent& event, const LogicalKeySet&) override {
    if (event.kind != EditorKeyEvent::Kind::down) return std::nullopt;
    const auto& adding = static_cast<const AddingSegmentPolygonToolState&>(*state);
    const bool magnetic = operations_.magneticModeEnabled();
    switch (event.logicalKey) {
      case kSpace:
        if (adding.mode() == PolygonPointPlacementMode::centerReticle) return one(placeNewVertex(adding));
        break;
      case kKeyM:
        if (context_.config.enableMagneticAssist) return run(operations_.toggleMagneticMode);
        break;
      case kKeyC:
        if (magnetic) return run(operations_.toggleMagneticSnapMode);
        break;
      case kKeyS:
        if (magnetic) return run(operations_.cycleMagneticFilter);
        break;
      default:
        break;
    }
    return std::nullopt;
  }

 private:
  static HandlerAnswer run(const std::function<void()>& operation) {
    operation();
    return ToolStateStream::empty();
  }

  Value<ToolCubitState> withAim(const AddingSegmentPolygonToolState& adding, ostrel_common::BoardAlignment aim) const {
    const auto& pending = *adding.polygonFigure().data().pendingVertexConfig;
    auto figure = withPendingVertexConfig(adding.polygonFigure(), pending.copyWith({.aimAlignment = aim}));
    return adding.copyWith({.figure = figure, .handles = adding.handles(), .storeToUndoRedo = false});
  }

  std::optional<ostrel_common::BoardAlignment> alignmentForGlobalPosition(QPointF p) const {
    const QRectF r = context_.boardTransformation(*context_.editor).widgetAndWindowSize().widgetRect;
    if (!(r.width() > 0) || !(r.height() > 0)) return std::nullopt;
    return ostrel_common::BoardAlignment{(p.x() - r.left()) / r.width() * 2 - 1, (p.y() - r.top()) / r.height() * 2 - 1};
  }

  std::optional<ostrel_common::BoardAlignment> alignmentForBoardPosition(QPointF b) const {
    const auto t = context_.boardTransformation(*context_.editor);
    const QRectF r = t.widgetAndWindowSize().widgetRect;
    if (!(r.width() > 0) || !(r.height() > 0)) return std::nullopt;
    const auto s = t.toScreenVector({b.x(), b.y(), 0, 1});
    return ostrel_common::BoardAlignment{s.x / r.width() * 2 - 1, s.y / r.height() * 2 - 1};
  }

  Value<ToolCubitState> placeNewVertex(const AddingSegmentPolygonToolState& state,
                                       std::optional<QPointF> boardPositionOverride = std::nullopt,
                                       std::optional<ostrel_common::BoardAlignment> aimOverride = std::nullopt) const {
    QPointF target;
    if (boardPositionOverride) {
      target = *boardPositionOverride;
    } else {
      std::vector<const AimingScreenSpaceHandle*> aims;
      for (const auto& h : state.handles()) {
        if (const auto* aim = h.as<AimingScreenSpaceHandle>()) aims.push_back(aim);
      }
      if (aims.size() != 1) throw std::logic_error("Aiming handle cannot be found. State: " + state.describe());
      const auto v = context_.boardTransformation(*context_.editor)
                         .screenAlignmentCoordsToBoardSpace(aims[0]->aimAlignment().x, aims[0]->aimAlignment().y);
      target = QPointF(v.x, v.y);
    }
    const Offset p = toOffset(context_.coordinates(target));
    const auto& figure = state.polygonFigure();
    const Polyline2d::Ptr& polygon = figure.data().polygon;
    const auto pending = figure.data().pendingVertexConfig.value_or(ostrel_common::PendingVertexConfig{});
    const bool curves = context_.config.keepCurvesWhenSplittingEdges;

    // Only a graph snaps to its own vertices; doing so closes a loop and ends the segment.
    if (context_.config.polylineType == Polyline2dType::complex) {
      const double limit = context_.snapDistanceSquared();
      const auto& vertices = polygon->vertices();
      for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (squaredDistance(vertices[i].position, p) < limit) {
          const auto connected = polygon->connectVertices(pending.firstConnectionVertexIndex, curves,
                                                           pending.secondConnectionVertexIndex, static_cast<int>(i));
          return SelectedPolygonToolState::create(context_.allPolygonFigures(),
                                                  *withPolygon(figure, connected), context_.config);
        }
      }
    }
    const Offset s = context_.otherPolygonVertexNear(p).value_or(p);

    std::vector<Offset> points{s};
    if (operations_.magneticModeEnabled() && pending.firstConnectionVertexIndex) {
      const auto from = polygon->vertexAt(*pending.firstConnectionVertexIndex);
      if (auto path = operations_.magneticTrace(from, s)) {
        points.assign(path->begin() + 1, path->end());
        for (auto& point : points) point = toOffset(context_.coordinates(point.toQPointF()));
      }
    }
    // The whole traced path is one step: only the state after its last point is published.
    Value<PolygonFigure> current = state.typedFigure();
    std::optional<int> first = pending.firstConnectionVertexIndex;
    for (const auto& point : points) {
      const auto [next, index] =
          current->data().polygon->addNewVertex(first, point, curves, pending.secondConnectionVertexIndex);
      current = withPolygon(*current, next);
      first = index;
    }
    AddingSegmentPolygonToolState::CreateArgs args;
    args.firstConnectionVertexIndex = first;
    args.secondConnectionVertexIndex = pending.secondConnectionVertexIndex;
    args.aimAlignment = aimOverride.value_or(pending.aimAlignment);
    args.magneticModeEnabled = operations_.magneticModeEnabled();
    args.storeToUndoRedo = true;
    return AddingSegmentPolygonToolState::create(*current, context_.placementMode(), context_.config, args);
  }

  PolygonToolOperations operations_;
  std::optional<QPointF> pointerDown_;
};

class SelectedPolygonHandler : public MoveActionHandler {
 public:
  SelectedPolygonHandler(PolygonHandlerContext context, std::shared_ptr<HandleMoveProcessor> processor,
                         std::function<void(const std::string&, int)> reportBurst)
      : MoveActionHandler(std::move(context), std::move(processor)), reportBurst_(std::move(reportBurst)) {}

  HandlerAnswer onToolActionSelected(const ToolStateValue& state, const Value<ToolAction>& action) override {
    const auto& selected = static_cast<const SelectedPolygonToolState&>(*state);
    if (action.as<PolygonToolActionDuplicate>()) {
      duplicateFigure(selected);
      return ToolStateStream::empty();
    }
    if (action.as<PolygonToolActionAddSegment>()) {
      return one(AddingSegmentPolygonToolState::create(selected.polygonFigure(), context_.placementMode(),
                                                       context_.config));
    }
    if (action.as<ToolActionRemoveFigure>()) {
      platform::runDetached(context_.editor->onFigureToolFinished(false));
      return ToolStateStream::empty();
    }
    if (action.as<ToolActionDone>()) {
      reportBurst_(selected.polygonFigure().uid(), static_cast<int>(selected.polygon()->vertices().size()));
      platform::runDetached(context_.editor->onFigureToolFinished(true));
      return ToolStateStream::empty();
    }
    return std::nullopt;
  }

  HandlerAnswer onKeyEvent(const ToolStateValue& state, const EditorKeyEvent& event, const LogicalKeySet& held) override {
    const auto& selected = static_cast<const SelectedPolygonToolState&>(*state);
    const bool control = std::any_of(kControlOrMeta.begin(), kControlOrMeta.end(),
                                     [&held](LogicalKey k) { return held.count(k) > 0; });
    if (event.kind != EditorKeyEvent::Kind::down || event.logicalKey != kKeyD || !control) return std::nullopt;
    if (!selected.polygon()->hasEnoughVertices() || selected.hasBlockingIssue()) return std::nullopt;
    duplicateFigure(selected);
    return ToolStateStream::empty();
  }

 private:
  bool canDuplicate() const {
    if (!context_.config.maxFigures) return true;
    int polygons = 0;
    for (const auto& f : context_.editor->state().editableAndActiveFigures()) {
      if (f.as<PolygonFigure>()) ++polygons;
    }
    return polygons < *context_.config.maxFigures;
  }

  // The first offset, in the directions tried, that keeps the copy where the coordinates
  // processor leaves it (inside the image).
  std::optional<Offset> resolveCloneOffset(const Polyline2d& polygon) const {
    const double step = PolygonSettings::duplicateOffsetWorldSpace(context_.boardTransformation(*context_.editor));
    if (polygon.vertices().empty() || !(step > 0)) return std::nullopt;
    std::vector<Offset> points = polygon.getAllVertices();
    for (const auto& side : polygon.sidesList()) {
      if (side.curve) {
        points.push_back(side.curve->cp1);
        points.push_back(side.curve->cp2);
      }
    }
    static constexpr std::array<Offset, 8> kDirections{
        Offset{1, 1}, Offset{1, -1}, Offset{-1, 1}, Offset{-1, -1}, Offset{1, 0}, Offset{0, 1}, Offset{-1, 0}, Offset{0, -1}};
    for (const auto& direction : kDirections) {
      const Offset offset = direction * step;
      const bool inside = std::all_of(points.begin(), points.end(), [&](const Offset& p) {
        const QPointF moved = (p + offset).toQPointF();
        const QPointF kept = context_.coordinates(moved);
        return std::hypot(kept.x() - moved.x(), kept.y() - moved.y()) < 0.5;
      });
      if (inside) return offset;
    }
    return std::nullopt;
  }

  void duplicateFigure(const SelectedPolygonToolState& state) const {
    if (state.hasBlockingIssue() || !canDuplicate()) return;
    auto copy = state.polygon()->cloneWithNewVertexUids();
    if (const auto offset = resolveCloneOffset(*copy)) copy = copy->translate(*offset);
    const auto figure = makeValue<PolygonFigure>(std::nullopt, PolygonFigureData{copy, std::nullopt},
                                                 state.polygonFigure().attributes());
    platform::runDetached(finishThenOpen(context_.editor, figure));
  }

  static QCoro::Task<> finishThenOpen(EditorCubit* editor, Value<PolygonFigure> figure) {
    auto finished = editor->onFigureToolFinished(true);
    co_await std::move(finished);
    editor->onFigureActivated(figure, true);
  }

  std::function<void(const std::string&, int)> reportBurst_;
};

namespace {

using Curves = std::vector<std::pair<ostrel_common::Polyline2dEdge, std::optional<ostrel_common::Polyline2dEdgeCurve>>>;
constexpr double kSmoothLinkAngle = 0.05235987755982988;  // 3 degrees
constexpr double kSnapAngle = 0.13962634015954636;        // 8 degrees

Offset controlPoint(const ostrel_common::Polyline2dEdgeCurve& curve, CurveSide side) {
  return side == CurveSide::cp1 ? curve.cp1 : curve.cp2;
}
ostrel_common::Polyline2dEdgeCurve withControlPoint(const ostrel_common::Polyline2dEdgeCurve& curve, CurveSide side,
                                                    Offset point) {
  return side == CurveSide::cp1 ? ostrel_common::Polyline2dEdgeCurve{point, curve.cp2}
                                : ostrel_common::Polyline2dEdgeCurve{curve.cp1, point};
}
double lengthOf(Offset v) { return std::hypot(v.x, v.y); }
double angleBetween(Offset a, Offset b) {
  const double la = lengthOf(a);
  const double lb = lengthOf(b);
  if (la == 0 || lb == 0) return std::numbers::pi;
  return std::acos(std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0));
}

// The other curved sides at the pivot, with which of their control points sits there.
struct CurveAtPivot {
  ostrel_common::Polyline2dEdge side;
  CurveSide sideAtPivot;
  Offset d;  // that control point's offset from the pivot
};
std::vector<CurveAtPivot> curvesAtPivot(const Polyline2d& polygon, const ostrel_common::Polyline2dEdge& edge,
                                        const QUuid& pivot) {
  std::vector<CurveAtPivot> out;
  for (const auto& side : polygon.sidesList()) {
    if (side.connectsSameVerticesWithSameDirection(edge) || !side.curve) continue;
    CurveSide at;
    if (side.from.uid == pivot) {
      at = CurveSide::cp1;
    } else if (side.to.uid == pivot) {
      at = CurveSide::cp2;
    } else {
      continue;
    }
    const Offset pivotPosition = at == CurveSide::cp1 ? side.from.position : side.to.position;
    const Offset d = controlPoint(*side.curve, at) - pivotPosition;
    if (lengthOf(d) == 0) continue;
    out.push_back({side, at, d});
  }
  return out;
}

std::optional<ActiveSmoothLink> detectSmoothLink(Offset start, const ostrel_common::Polyline2dEdge& edge,
                                                 const Polyline2dVertex& pivot, const Polyline2d& polygon) {
  const Offset v = start - pivot.position;
  if (lengthOf(v) == 0) return std::nullopt;
  ActiveSmoothLink link{pivot, {}};
  for (const auto& c : curvesAtPivot(polygon, edge, pivot.uid)) {
    if (angleBetween(v, c.d * -1.0) <= kSmoothLinkAngle) link.partners.push_back({lengthOf(c.d), c.side, c.sideAtPivot});
  }
  if (link.partners.empty()) return std::nullopt;
  return link;
}

// The released point turned to lie exactly opposite the best-aligned neighbour (within 8
// degrees), and the neighbours brought in line with it.
struct SmoothSnap {
  Offset point;
  Curves partners;
};
std::optional<SmoothSnap> snapOnRelease(Offset point, const ostrel_common::Polyline2dEdge& edge,
                                        const Polyline2dVertex& pivotVertex, const Polyline2d& polygon) {
  const Offset pivot = pivotVertex.position;
  const Offset v = point - pivot;
  const double r = lengthOf(v);
  if (r == 0) return std::nullopt;
  const auto candidates = curvesAtPivot(polygon, edge, pivotVertex.uid);
  const CurveAtPivot* best = nullptr;
  double bestAngle = kSnapAngle;
  for (const auto& c : candidates) {
    const double angle = angleBetween(v, c.d * -1.0);
    if (angle < bestAngle) {
      bestAngle = angle;
      best = &c;
    }
  }
  if (!best) return std::nullopt;
  const Offset dir = best->d * (-1.0 / lengthOf(best->d));
  SmoothSnap snap{pivot + dir * r, {}};
  for (const auto& c : candidates) {
    if (angleBetween(c.d * -1.0, dir) > kSnapAngle) continue;
    snap.partners.emplace_back(c.side, withControlPoint(*c.side.curve, c.sideAtPivot, pivot - dir * lengthOf(c.d)));
  }
  return snap;
}

}  // namespace

// Classifies, curves, straightens and reverses the selected edges, and shapes their curves.
class EdgesSelectedHandler : public BasePolygonHandler {
 public:
  using BasePolygonHandler::BasePolygonHandler;
  using Edges = EdgesSelectedPolygonToolState::Edges;

  HandlerAnswer onHandleTap(const ToolStateValue& state, const Value<Handle>& handle) override {
    const auto* edgeHandle = handle.as<Polyline2dEdgeSelectionHandle>();
    if (!edgeHandle) return BasePolygonHandler::onHandleTap(state, handle);
    const auto& edgesState = static_cast<const EdgesSelectedPolygonToolState&>(*state);
    const auto& tapped = edgeHandle->fields().edge;
    Edges selection;
    if (edgeHandle->selected()) {
      for (const auto& e : edgesState.selectedEdges()) {
        if (!e.connectsSameVerticesWithSameDirection(tapped)) selection.push_back(e);
      }
    } else {
      selection = edgesState.selectedEdges();
      selection.push_back(tapped);
    }
    return one(withSelection(edgesState, std::move(selection)));
  }

  HandlerAnswer onToolActionOptionSelected(const ToolStateValue& state, const Value<ToolAction>& action,
                                           const std::any& option) override {
    const auto* classify = action.as<ClassifyPolyline2dEdgeToolAction>();
    const auto* value = std::any_cast<std::string>(&option);
    if (!classify || !value) return EditorCallbacksHandler::onToolActionOptionSelected(state, action, option);
    const auto& edgesState = static_cast<const EdgesSelectedPolygonToolState&>(*state);
    const ostrel_common::Polyline2dEdgeClassificationBy by{classify->classification().name,
                                                           classify->classification().classes};
    return one(withPolygonAndSelection(edgesState,
                                       edgesState.polygon()->applyClassification(by, edgesState.selectedEdges(), *value),
                                       true));
  }

  HandlerAnswer onToolActionSelected(const ToolStateValue& state, const Value<ToolAction>& action) override {
    const auto& edgesState = static_cast<const EdgesSelectedPolygonToolState&>(*state);
    const auto& polygon = *edgesState.polygon();
    const auto& selected = edgesState.selectedEdges();
    if (action.as<ToolActionToggleEdgeCurve>()) {
      const bool allCurved = std::all_of(selected.begin(), selected.end(), [](const auto& e) { return e.curve.has_value(); });
      if (!edgesState.supportsEdgeCurves() && !allCurved) return ToolStateStream::empty();
      Polyline2d::Ptr next;
      const auto chain = allCurved ? std::nullopt : tryBuildSelectedEdgeChain(selected);
      if (chain) {
        std::vector<std::pair<ostrel_common::Polyline2dEdge, std::optional<ostrel_common::Polyline2dEdgeCurve>>> curves;
        for (const auto& [edge, curve] : fitCurvesToSelectedEdgeChain(*chain)) curves.emplace_back(edge, curve);
        next = polygon.setEdgesCurves(curves);
      } else {
        next = polygon.toggleEdgesCurve(selected);
      }
      return undoPointThen(edgesState, withPolygonAndSelection(edgesState, next, true));
    }
    if (action.as<ToolActionSwapDirection>()) {
      const auto next = polygon.toggleEdgesDirection(selected);
      Edges selection;
      for (const auto& side : next->sidesList()) {
        if (std::any_of(selected.begin(), selected.end(),
                        [&side](const auto& e) { return e.connectsSameVerticesWithAnyDirection(side); })) {
          selection.push_back(side);
        }
      }
      return undoPointThen(edgesState, edgesState.copyWith({.figure = withPolygon(edgesState.polygonFigure(), next),
                                                            .selectedEdges = share(std::move(selection)),
                                                            .storeToUndoRedo = true}));
    }
    if (action.as<ToolActionInvertSelection>()) {
      Edges selection;
      for (const auto& side : polygon.sidesList()) {
        if (!isIn(side, selected)) selection.push_back(side);
      }
      return one(withSelection(edgesState, std::move(selection)));
    }
    if (action.as<ToolActionSelectNone>()) return one(withSelection(edgesState, {}));
    if (action.as<ToolActionSelectAll>()) return one(withSelection(edgesState, polygon.sidesList()));
    if (action.as<ToolActionCompleteStep>()) {
      return one(SelectedPolygonToolState::create(context_.allPolygonFigures(), edgesState.polygonFigure(), context_.config));
    }
    return std::nullopt;
  }

  HandlerAnswer onHandleMoved(const ToolStateValue& state, const Value<Handle>& handle, PointerType type,
                              QPointF displacement) override {
    const auto* curveHandle = handle.as<Polyline2dCurveHandle>();
    if (!curveHandle) return BasePolygonHandler::onHandleMoved(state, handle, type, displacement);
    const auto& edgesState = static_cast<const EdgesSelectedPolygonToolState&>(*state);
    const Polyline2d& polygon = *edgesState.polygon();
    const auto side = sideOf(polygon, curveHandle->fields().edge);
    if (!side || !side->curve) return ToolStateStream::empty();
    const CurveSide dragged = curveHandle->fields().side;
    const auto& gesture = edgesState.moveGestureDetails();
    const QPointF start = gesture ? gesture->start : controlPoint(*side->curve, dragged).toQPointF();
    const Offset point = toOffset(start + displacement);
    const Polyline2dVertex& pivot = dragged == CurveSide::cp1 ? side->from : side->to;

    std::optional<ActiveSmoothLink> link = edgesState.activeSmoothLink();
    if (!gesture) link = context_.modifiers().control ? std::nullopt : detectSmoothLink(toOffset(start), *side, pivot, polygon);

    Curves curves{{*side, withControlPoint(*side->curve, dragged, point)}};
    const Offset u = point - pivot.position;
    const double length = std::hypot(u.x, u.y);
    if (link && length > 0) {
      for (const auto& partner : link->partners) {
        const auto current = sideOf(polygon, partner.edge);
        if (!current || !current->curve) continue;
        curves.emplace_back(*current, withControlPoint(*current->curve, partner.sideAtPivot,
                                                       pivot.position - u * (partner.distance / length)));
      }
    }
    const auto next = polygon.setEdgesCurves(curves);
    return one(edgesState.copyWith({.activeSmoothLink = link,
                                    .figure = withPolygon(edgesState.polygonFigure(), next),
                                    .moveGestureDetails = MoveGestureDetails{start, displacement},
                                    .selectedEdges = share(relookup(*next, edgesState.selectedEdges())),
                                    .storeToUndoRedo = false}));
  }

  HandlerAnswer onHandleMoveFinished(const ToolStateValue& state, const Value<Handle>& handle) override {
    const auto* curveHandle = handle.as<Polyline2dCurveHandle>();
    if (!curveHandle) return BasePolygonHandler::onHandleMoveFinished(state, handle);
    const auto& edgesState = static_cast<const EdgesSelectedPolygonToolState&>(*state);
    const Polyline2d& polygon = *edgesState.polygon();
    EdgesSelectedPolygonToolState::CopyArgs args{.activeSmoothLink = std::optional<ActiveSmoothLink>(),
                                                 .moveGestureDetails = std::optional<MoveGestureDetails>(),
                                                 .storeToUndoRedo = true};
    const auto side = sideOf(polygon, curveHandle->fields().edge);
    if (side && side->curve && !context_.modifiers().control) {
      const CurveSide released = curveHandle->fields().side;
      const Polyline2dVertex& pivot = released == CurveSide::cp1 ? side->from : side->to;
      if (const auto snap = snapOnRelease(controlPoint(*side->curve, released), *side, pivot, polygon)) {
        Curves curves{{*side, withControlPoint(*side->curve, released, snap->point)}};
        curves.insert(curves.end(), snap->partners.begin(), snap->partners.end());
        const auto next = polygon.setEdgesCurves(curves);
        args.figure = withPolygon(edgesState.polygonFigure(), next);
        args.selectedEdges = share(relookup(*next, edgesState.selectedEdges()));
      }
    }
    return one(edgesState.copyWith(args));
  }

 private:
  static std::shared_ptr<const Edges> share(Edges edges) { return std::make_shared<const Edges>(std::move(edges)); }
  static bool isIn(const ostrel_common::Polyline2dEdge& edge, const Edges& edges) {
    return std::any_of(edges.begin(), edges.end(), [&edge](const auto& e) { return e.connectsSameVerticesWithSameDirection(edge); });
  }
  static std::optional<ostrel_common::Polyline2dEdge> sideOf(const Polyline2d& polygon,
                                                             const ostrel_common::Polyline2dEdge& edge) {
    for (const auto& side : polygon.sidesList()) {
      if (side.connectsSameVerticesWithSameDirection(edge)) return side;
    }
    return std::nullopt;
  }
  // The selected edges as the new polygon holds them.
  static Edges relookup(const Polyline2d& polygon, const Edges& selected) {
    Edges out;
    for (const auto& e : selected) {
      if (const auto side = sideOf(polygon, e)) out.push_back(*side);
    }
    return out;
  }
  static Value<ToolCubitState> withSelection(const EdgesSelectedPolygonToolState& state, Edges selection) {
    return state.copyWith({.selectedEdges = share(std::move(selection))});
  }
  static Value<ToolCubitState> withPolygonAndSelection(const EdgesSelectedPolygonToolState& state,
                                                       const Polyline2d::Ptr& polygon, bool storeToUndoRedo) {
    return state.copyWith({.figure = withPolygon(state.polygonFigure(), polygon),
                           .selectedEdges = share(relookup(*polygon, state.selectedEdges())),
                           .storeToUndoRedo = storeToUndoRedo});
  }
  // The unchanged state first, recorded, so the change can be undone to it.
  static HandlerAnswer undoPointThen(const EdgesSelectedPolygonToolState& state, Value<ToolCubitState> next) {
    return ToolStateStream::of({state.copyWith({.storeToUndoRedo = true}), std::move(next)});
  }
};

}  // namespace

EditorCallbacksHandlers createPolygonToolHandlers(const PolygonHandlerContext& context,
                                                  std::shared_ptr<HandleMoveProcessor> processor,
                                                  const PolygonToolOperations& operations) {
  processor->bind(context);
  return {
      {typeid(AddingSegmentPolygonToolState), std::make_shared<AddingSegmentHandler>(context, processor, operations)},
      {typeid(SelectedPolygonToolState),
       std::make_shared<SelectedPolygonHandler>(context, processor, operations.reportBurst)},
      {typeid(MovingVertexPolygonToolState), std::make_shared<MovingVertexHandler>(context, processor)},
      {typeid(EdgesSelectedPolygonToolState), std::make_shared<EdgesSelectedHandler>(context, processor)},
      {typeid(SelectBranchToRemovePolygonToolState), std::make_shared<SelectBranchToRemoveHandler>(context, processor)},
  };
}

}  // namespace annotation_editor

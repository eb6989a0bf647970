#include "annotation_editor/src/tools/box/direct/box_tool_cubit.h"

#include <qcoro/qcorotimer.h>

#include <QGuiApplication>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_tool_actions.h"
#include "board/src/board/transformations/board_transformation.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace annotation_editor {

namespace {

constexpr const char* kNoBoxMessage = "Editing state should always have a box! Check the code flow for issues";

QRectF spanned(QPointF a, QPointF b) { return QRectF(a, b).normalized(); }

const char* nameOf(BoxCorner corner) {
  switch (corner) {
    case BoxCorner::topLeft: return "topLeft";
    case BoxCorner::topRight: return "topRight";
    case BoxCorner::bottomLeft: return "bottomLeft";
    case BoxCorner::bottomRight: return "bottomRight";
  }
  return "";
}

const char* nameOf(BoxEdge edge) {
  switch (edge) {
    case BoxEdge::top: return "top";
    case BoxEdge::bottom: return "bottom";
    case BoxEdge::left: return "left";
    case BoxEdge::right: return "right";
  }
  return "";
}

BoxCorner oppositeCorner(BoxCorner corner) {
  switch (corner) {
    case BoxCorner::topLeft: return BoxCorner::bottomRight;
    case BoxCorner::topRight: return BoxCorner::bottomLeft;
    case BoxCorner::bottomLeft: return BoxCorner::topRight;
    case BoxCorner::bottomRight: return BoxCorner::topLeft;
  }
  return corner;
}

ToolStateOptions placingOptions(BoxCornerPlacementStep step, bool listensToHover) {
  ToolStateOptions options;
  options.listensToScreenTap = true;
  options.listensToScreenMousePointerMoveWithNoButtonsPressed = listensToHover;
  options.extraInfoList = {makeValue<BoxCornerPlacementExtraInfo>(
      step == BoxCornerPlacementStep::first ? "Tap to place first corner" : "Tap to place second corner", step)};
  return options;
}

std::vector<Value<ToolAction>> placingActions() { return {makeValue<ToolActionRemoveFigure>()}; }

std::vector<Value<ToolAction>> buildActions(const BoxFigure& figure, bool canRemoveFigure, bool isMoveMode) {
  std::vector<Value<ToolAction>> actions{makeValue<ToolActionDone>(true)};
  if (canRemoveFigure) actions.push_back(makeValue<ToolActionRemoveFigure>());
  if (figure.originalBox() || figure.refinedBox()) {
    actions.push_back(makeValue<ToggleOriginalBoxToolAction>(OriginalBoxFields{figure.isShowingOriginalBox()}));
  }
  actions.push_back(makeValue<ToolActionToggleMoveMode>(isMoveMode));
  return actions;
}

std::vector<Value<Handle>> buildHandles(const BoxFigure& figure, bool isMoveMode) {
  if (!figure.rect()) {
    ostrel_telemetry::debugPrint(kNoBoxMessage);
    return {};
  }
  auto handles = BoxCornerHandle::createAllCorners(*figure.rect(), isMoveMode);
  for (auto& edge : BoxEdgeHandle::createAllEdges(*figure.rect(), isMoveMode)) handles.push_back(std::move(edge));
  return handles;
}

ToolStateOptions editingOptions() {
  ToolStateOptions options;
  options.listensToScreenPointerDown = true;
  return options;
}

void finishTool(EditorCubit& editor, bool saveFigure) { platform::runDetached(editor.onFigureToolFinished(saveFigure)); }

// ---- handlers ----

struct HandlerContext {
  EditorCubit* editor;
  std::function<QPointF(QPointF)> coordinates;
  BoardTransformationReader boardTransformation;
  // The processed board point under a global position.
  QPointF boardPoint(QPointF global) const {
    return coordinates(boardTransformation(*editor).globalOffsetToBoard(global));
  }
};

// Both placing states drop the unfinished box on "remove".
class PlacingHandler : public EditorCallbacksHandler {
 public:
  PlacingHandler(HandlerContext context, PolygonBasedBoxFigureAttributes attributes)
      : EditorCallbacksHandler(context.coordinates), context_(std::move(context)), attributes_(std::move(attributes)) {}

  HandlerAnswer onToolActionSelected(const ToolStateValue&, const Value<ToolAction>& action) override {
    if (!action.as<ToolActionRemoveFigure>()) return std::nullopt;
    finishTool(*context_.editor, false);
    return ToolStateStream::empty();
  }

 protected:
  HandlerContext context_;
  PolygonBasedBoxFigureAttributes attributes_;
};

class PlacingFirstCornerHandler : public PlacingHandler {
 public:
  using PlacingHandler::PlacingHandler;

  HandlerAnswer onTap(QPointF globalPosition, QPointF, const ToolStateValue&) override {
    return ToolStateStream::of(
        {makeValue<PlacingSecondCornerBoxToolState>(attributes_, context_.boardPoint(globalPosition), true)});
  }
};

class PlacingSecondCornerHandler : public PlacingHandler {
 public:
  PlacingSecondCornerHandler(HandlerContext context, BoxEditorConfig config, PolygonBasedBoxFigureAttributes attributes)
      : PlacingHandler(std::move(context), std::move(attributes)), config_(config) {}

  HandlerAnswer onHoverPointerMove(QPointF position, const ToolStateValue& state) override {
    const auto& placing = static_cast<const PlacingSecondCornerBoxToolState&>(*state);
    return ToolStateStream::of({placing.copyWith(spanned(placing.firstCorner(), context_.boardPoint(position)))});
  }
  HandlerAnswer onTap(QPointF globalPosition, QPointF, const ToolStateValue& state) override {
    const auto& placing = static_cast<const PlacingSecondCornerBoxToolState&>(*state);
    const QRectF rect = spanned(placing.firstCorner(), context_.boardPoint(globalPosition));
    if (!(rect.width() > 0 && rect.height() > 0)) return ToolStateStream::empty();
    return ToolStateStream::of(
        {EditingBoxToolState::fromFigure(config_.canRemoveFigure, BoxFigure::fromRect(attributes_, rect), true)});
  }
  HandlerAnswer onKeyEvent(const ToolStateValue&, const EditorKeyEvent& event, const LogicalKeySet&) override {
    if (event.kind != EditorKeyEvent::Kind::down || event.logicalKey != logical_keys::escape) return std::nullopt;
    return ToolStateStream::of({makeValue<PlacingFirstCornerBoxToolState>(attributes_)});
  }

 private:
  BoxEditorConfig config_;
};

class EditingBoxHandler : public EditorCallbacksHandler {
 public:
  EditingBoxHandler(HandlerContext context, BoxToolCubit::ModifiersReader modifiers)
      : EditorCallbacksHandler(context.coordinates), context_(std::move(context)), modifiers_(std::move(modifiers)) {}

  HandlerAnswer onToolActionSelected(const ToolStateValue& state, const Value<ToolAction>& action) override {
    const auto& editing = static_cast<const EditingBoxToolState&>(*state);
    if (action.as<ToolActionToggleMoveMode>()) {
      return ToolStateStream::of({editing.copyWith({.isMoveMode = !editing.isMoveMode()})});
    }
    if (action.as<ToggleOriginalBoxToolAction>()) return toggleOriginalBox(editing);
    if (action.as<ToolActionRemoveFigure>() || action.as<ToolActionDone>()) {
      finishTool(*context_.editor, !action.as<ToolActionRemoveFigure>());
      return ToolStateStream::empty();
    }
    return std::nullopt;
  }

  HandlerAnswer onPointerDown(PointerType type, QPointF, QPointF, const ToolStateValue& state) override {
    const auto& editing = static_cast<const EditingBoxToolState&>(*state);
    if (type != PointerType::secondary || editing.isMoveMode()) return std::nullopt;
    return ToolStateStream::of({editing.copyWith({.isMoveMode = true})});
  }

  HandlerAnswer onPointerUp(PointerType type, QPointF, const ToolStateValue& state) override {
    const auto& editing = static_cast<const EditingBoxToolState&>(*state);
    if (type != PointerType::secondary || !editing.isMoveMode()) return std::nullopt;
    for (const auto& action : editing.toolActions()) {
      const auto* toggle = action.as<ToolActionToggleMoveMode>();
      if (!toggle || !toggle->moveModeOn()) continue;
      // Selected through the editor on the next turn, so the release finishes first.
      EditorCubit* editor = context_.editor;
      platform::runDetached([editor, alive = editor->aliveToken(), action]() -> QCoro::Task<> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!alive || editor->isClosed()) co_return;
        editor->onToolActionSelected(action);
      });
      break;
    }
    return ToolStateStream::empty();
  }

  HandlerAnswer onHandleMoved(const ToolStateValue& state, const Value<Handle>& handle, PointerType type,
                              QPointF offset) override {
    const auto* corner = handle.as<BoxCornerHandle>();
    const auto* edge = handle.as<BoxEdgeHandle>();
    if (!corner && !edge) return EditorCallbacksHandler::onHandleMoved(state, handle, type, offset);
    const auto& editing = static_cast<const EditingBoxToolState&>(*state);
    const auto& rect = editing.boxFigure().rect();
    if (!rect) {
      ostrel_telemetry::debugPrint(kNoBoxMessage);
      return ToolStateStream::empty();
    }
    const BoxToolCubit::Modifiers held = modifiers_ ? modifiers_() : BoxToolCubit::Modifiers{};
    if (!drag_) drag_ = Drag{*rect, handlePosition(handle, *rect)};
    bool turnsMoveModeOn = false;
    if (type == PointerType::secondary && !editing.isMoveMode()) {
      turnsMoveModeOn = true;
      dragTurnedMoveModeOn_ = true;
    }

    Sides sides = Sides::of(drag_->startRect);
    std::vector<BoxEdge> moved;
    if (editing.isMoveMode() || type == PointerType::secondary) {
      sides = Sides::of(drag_->startRect.translated(offset));
      moved = {BoxEdge::top, BoxEdge::bottom, BoxEdge::left, BoxEdge::right};
    } else if (corner) {
      const QPointF dragged = drag_->startHandlePosition + offset;
      const QPointF opposite = held.alt ? 2 * drag_->startRect.center() - dragged
                                        : getPosition(oppositeCorner(corner->fields().corner), drag_->startRect);
      sides = Sides::of(spanned(dragged, opposite));
      if (held.alt) {
        moved = {BoxEdge::top, BoxEdge::bottom, BoxEdge::left, BoxEdge::right};
      } else {
        const BoxCorner c = corner->fields().corner;
        const bool isTop = c == BoxCorner::topLeft || c == BoxCorner::topRight;
        const bool isLeft = c == BoxCorner::topLeft || c == BoxCorner::bottomLeft;
        moved = {isTop ? BoxEdge::top : BoxEdge::bottom, isLeft ? BoxEdge::left : BoxEdge::right};
      }
    } else {
      const BoxEdge e = edge->fields().edge;
      const bool vertical = e == BoxEdge::top || e == BoxEdge::bottom;
      const double by = vertical ? offset.y() : offset.x();
      sides.side(e) += by;
      moved = {e};
      if (held.alt) {
        sides.side(oppositeEdge(e)) -= by;
        moved.push_back(oppositeEdge(e));
      }
    }

    if (held.control) {
      const auto others = otherBoxRects(editing.figure()->uid());
      if (!others.empty()) {
        const double d = BoxSettings::snapToDistanceWorldSpace(context_.boardTransformation(*context_.editor));
        for (BoxEdge e : moved) {
          const bool horizontal = e == BoxEdge::left || e == BoxEdge::right;
          const auto snapped = closestEdge(horizontal, sides, others, sides.side(e), d);
          if (snapped) sides.side(e) = *snapped;
        }
      }
    }

    const QRectF normalised = spanned({sides.left, sides.top}, {sides.right, sides.bottom});
    const QRectF processed = spanned(coordinates(normalised.topLeft()), coordinates(normalised.bottomRight()));
    EditingBoxToolState::CopyArgs args;
    args.figure = editing.boxFigure().copyWith({.rect = processed});
    if (turnsMoveModeOn) args.isMoveMode = true;
    args.storeToUndoRedo = false;
    return ToolStateStream::of({editing.copyWith(args)});
  }

  HandlerAnswer onHandleMoveFinished(const ToolStateValue& state, const Value<Handle>& handle) override {
    if (!handle.as<BoxCornerHandle>() && !handle.as<BoxEdgeHandle>()) {
      return EditorCallbacksHandler::onHandleMoveFinished(state, handle);
    }
    const auto& editing = static_cast<const EditingBoxToolState&>(*state);
    drag_.reset();
    const bool turnedOn = dragTurnedMoveModeOn_;
    dragTurnedMoveModeOn_ = false;
    EditingBoxToolState::CopyArgs args;
    args.storeToUndoRedo = true;
    if (turnedOn) args.isMoveMode = false;
    return ToolStateStream::of({editing.copyWith(args)});
  }

 private:
  struct Drag {
    QRectF startRect;
    QPointF startHandlePosition;
  };
  // The four sides of a rectangle that may be inside out while an edge is dragged.
  struct Sides {
    double left, top, right, bottom;
    static Sides of(const QRectF& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }
    double& side(BoxEdge e) {
      switch (e) {
        case BoxEdge::top: return top;
        case BoxEdge::bottom: return bottom;
        case BoxEdge::left: return left;
        case BoxEdge::right: return right;
      }
      return top;
    }
  };

  static QPointF handlePosition(const Value<Handle>& handle, const QRectF& rect) {
    if (const auto* corner = handle.as<BoxCornerHandle>()) return getPosition(corner->fields().corner, rect);
    if (const auto* edge = handle.as<BoxEdgeHandle>()) return getCenterPosition(edge->fields().edge, rect);
    return rect.center();
  }

  std::vector<QRectF> otherBoxRects(const std::string& editedUid) const {
    std::vector<QRectF> rects;
    for (const auto& figure : context_.editor->state().figures) {
      const auto* box = figure.as<PolygonBasedBoxFigure>();
      if (box && box->uid() != editedUid && box->data().box) rects.push_back(*box->data().box);
    }
    return rects;
  }

  // The nearest other side strictly within `d` of `at`: left and right sides of the boxes that
  // overlap vertically within `d` (horizontal), else top and bottom sides of those overlapping
  // horizontally. Earlier boxes, and left before right, top before bottom, win ties.
  static std::optional<double> closestEdge(bool horizontal, const Sides& r, const std::vector<QRectF>& others,
                                           double at, double d) {
    double best = d;
    std::optional<double> result;
    for (const auto& o : others) {
      const bool overlaps = horizontal ? r.top <= o.bottom() + d && o.top() <= r.bottom + d
                                       : r.left <= o.right() + d && o.left() <= r.right + d;
      if (!overlaps) continue;
      const double sides[2] = {horizontal ? o.left() : o.top(), horizontal ? o.right() : o.bottom()};
      for (double side : sides) {
        if (std::abs(at - side) < best) {
          best = std::abs(at - side);
          result = side;
        }
      }
    }
    return result;
  }

  HandlerAnswer toggleOriginalBox(const EditingBoxToolState& editing) const {
    const BoxFigure& figure = editing.boxFigure();
    std::optional<Value<BoxFigure>> next;
    if (figure.isShowingOriginalBox() && figure.refinedBox()) {
      next = figure.copyWith({.rect = *figure.refinedBox(), .isShowingOriginalBox = false});
    } else if (!figure.isShowingOriginalBox() && figure.originalBox()) {
      next = figure.copyWith(
          {.rect = *figure.originalBox(), .refinedBox = figure.rect(), .isShowingOriginalBox = true});
    }
    if (!next) return ToolStateStream::empty();
    return ToolStateStream::of({editing.copyWith({.figure = *next, .storeToUndoRedo = true})});
  }

  HandlerContext context_;
  BoxToolCubit::ModifiersReader modifiers_;
  std::optional<Drag> drag_;
  bool dragTurnedMoveModeOn_ = false;
};

}  // namespace

// ---- geometry helpers and handles ----

double BoxSettings::snapToDistanceWorldSpace(const board::BoardTransformation& transformation) {
  return transformation.screenNumVectorToBoard(snapToDistance);
}

QPointF getPosition(BoxCorner corner, const QRectF& rect) {
  switch (corner) {
    case BoxCorner::topLeft: return rect.topLeft();
    case BoxCorner::topRight: return {rect.right(), rect.top()};
    case BoxCorner::bottomLeft: return {rect.left(), rect.bottom()};
    case BoxCorner::bottomRight: return rect.bottomRight();
  }
  return rect.topLeft();
}

QPointF getCenterPosition(BoxEdge edge, const QRectF& rect) {
  const QPointF c = rect.center();
  switch (edge) {
    case BoxEdge::top: return {c.x(), rect.top()};
    case BoxEdge::bottom: return {c.x(), rect.bottom()};
    case BoxEdge::left: return {rect.left(), c.y()};
    case BoxEdge::right: return {rect.right(), c.y()};
  }
  return c;
}

BoxEdge oppositeEdge(BoxEdge edge) {
  switch (edge) {
    case BoxEdge::top: return BoxEdge::bottom;
    case BoxEdge::bottom: return BoxEdge::top;
    case BoxEdge::left: return BoxEdge::right;
    case BoxEdge::right: return BoxEdge::left;
  }
  return edge;
}

std::string BoxCornerHandle::uidFor(BoxCorner corner) { return std::string("box_corner_") + nameOf(corner); }
std::string BoxEdgeHandle::uidFor(BoxEdge edge) { return std::string("box_edge_") + nameOf(edge); }

std::vector<Value<Handle>> BoxCornerHandle::createAllCorners(const QRectF& rect, bool isMoveMode) {
  std::vector<Value<Handle>> handles;
  for (BoxCorner c : {BoxCorner::topLeft, BoxCorner::topRight, BoxCorner::bottomLeft, BoxCorner::bottomRight}) {
    handles.push_back(makeValue<BoxCornerHandle>(uidFor(c), false, BoxCornerHandleFields{c, getPosition(c, rect), isMoveMode}));
  }
  return handles;
}

std::vector<Value<Handle>> BoxEdgeHandle::createAllEdges(const QRectF& rect, bool isMoveMode) {
  std::vector<Value<Handle>> handles;
  for (BoxEdge e : {BoxEdge::top, BoxEdge::bottom, BoxEdge::left, BoxEdge::right}) {
    handles.push_back(makeValue<BoxEdgeHandle>(uidFor(e), false, BoxEdgeHandleFields{e, rect, isMoveMode}));
  }
  return handles;
}

// ---- states ----

PlacingFirstCornerBoxToolState::PlacingFirstCornerBoxToolState(PolygonBasedBoxFigureAttributes attributes,
                                                               bool storeToUndoRedo)
    : ClonableToolState(placingActions(), BoxFigure::fromRect(attributes, QRectF()), {}, storeToUndoRedo,
                        placingOptions(BoxCornerPlacementStep::first, false)),
      attributes_(std::move(attributes)) {}

Value<ToolDeactivationResult> PlacingFirstCornerBoxToolState::canDeactivate() const {
  return makeValue<CanDeactivateDeactivationResult>();
}

bool PlacingFirstCornerBoxToolState::sameFields(const ValueObject& other) const {
  return BoxToolCubitState::sameFields(other) &&
         attributes_ == sameClass<PlacingFirstCornerBoxToolState>(other).attributes_;
}

PlacingSecondCornerBoxToolState::PlacingSecondCornerBoxToolState(PolygonBasedBoxFigureAttributes attributes,
                                                                 QPointF firstCorner, bool storeToUndoRedo,
                                                                 std::optional<QRectF> previewRect)
    : ClonableToolState(placingActions(), BoxFigure::fromRect(attributes, previewRect.value_or(QRectF())), {},
                        storeToUndoRedo, placingOptions(BoxCornerPlacementStep::second, true)),
      firstCorner_(firstCorner),
      attributes_(std::move(attributes)),
      previewRect_(previewRect) {}

Value<PlacingSecondCornerBoxToolState> PlacingSecondCornerBoxToolState::copyWith(
    std::optional<QRectF> previewRect) const {
  return makeValue<PlacingSecondCornerBoxToolState>(attributes_, firstCorner_, storeToUndoRedo(),
                                                    previewRect ? previewRect : previewRect_);
}

Value<ToolDeactivationResult> PlacingSecondCornerBoxToolState::canDeactivate() const {
  return makeValue<CanDeactivateDeactivationResult>();
}

bool PlacingSecondCornerBoxToolState::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<PlacingSecondCornerBoxToolState>(other);
  return BoxToolCubitState::sameFields(other) && firstCorner_ == o.firstCorner_ && attributes_ == o.attributes_ &&
         previewRect_ == o.previewRect_;
}

EditingBoxToolState::EditingBoxToolState(Value<BoxFigure> figure, bool canRemoveFigure, bool isMoveMode,
                                         bool storeToUndoRedo, std::optional<std::vector<Value<Handle>>> handles)
    : ClonableToolState(buildActions(*figure, canRemoveFigure, isMoveMode), figure,
                        handles ? std::move(*handles) : buildHandles(*figure, isMoveMode), storeToUndoRedo,
                        editingOptions()),
      canRemoveFigure_(canRemoveFigure),
      isMoveMode_(isMoveMode) {}

Value<EditingBoxToolState> EditingBoxToolState::fromFigure(bool canRemoveFigure, Value<BoxFigure> figure,
                                                           bool storeToUndoRedo) {
  return makeValue<EditingBoxToolState>(std::move(figure), canRemoveFigure, false, storeToUndoRedo);
}

Value<EditingBoxToolState> EditingBoxToolState::copyWith(const CopyArgs& args) const {
  return makeValue<EditingBoxToolState>(args.figure ? *args.figure : typedFigure(), canRemoveFigure_,
                                        args.isMoveMode.value_or(isMoveMode_),
                                        args.storeToUndoRedo.value_or(storeToUndoRedo()), args.handles);
}

Value<ToolDeactivationResult> EditingBoxToolState::canDeactivate() const {
  if (boxFigure().rect()) return makeValue<CanDeactivateDeactivationResult>(figure());
  return makeValue<CanDeactivateDeactivationResult>();
}

bool EditingBoxToolState::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<EditingBoxToolState>(other);
  return BoxToolCubitState::sameFields(other) && canRemoveFigure_ == o.canRemoveFigure_ &&
         isMoveMode_ == o.isMoveMode_;
}

// ---- tool ----

namespace {
BoxToolCubit::Modifiers applicationModifiers() {
  const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
  // Qt reports Command as Control on macOS; the Alt flag is the Option key there.
  return {held.testFlag(Qt::AltModifier), held.testFlag(Qt::ControlModifier) || held.testFlag(Qt::MetaModifier)};
}

}  // namespace

BoxToolCubit::BoxToolCubit(BoxEditorConfig config, PolygonBasedBoxFigureAttributes attributes,
                           ModifiersReader modifiers, BoardTransformationReader boardTransformation)
    : ToolCubitWithCallbackHandlers(makeValue<PlacingFirstCornerBoxToolState>(attributes)),
      config_(config),
      attributes_(std::move(attributes)),
      modifiers_(modifiers ? std::move(modifiers) : ModifiersReader(applicationModifiers)),
      boardTransformation_(boardTransformation ? std::move(boardTransformation)
                                               : BoardTransformationReader(editorBoardTransformation)) {}

void BoxToolCubit::activate(const Value<Figure>& figure) {
  if (!figure) {
    emit(makeValue<PlacingFirstCornerBoxToolState>(attributes_));
    return;
  }
  auto box = figure.cast<BoxFigure>();
  if (!box) throw std::invalid_argument("The box tool edits box figures only, not " + figure->describe());
  emit(EditingBoxToolState::fromFigure(config_.canRemoveFigure, box));
}

void BoxToolCubit::onDeactivated() { emit(makeValue<PlacingFirstCornerBoxToolState>(attributes_)); }

bool BoxToolCubit::canAddMoreFigures() const {
  if (!config_.maxFigures) return true;
  int boxes = 0;
  for (const auto& figure : editorCubit().state().editableAndActiveFigures()) {
    if (figure.as<PolygonBasedBoxFigure>()) ++boxes;
  }
  return boxes < *config_.maxFigures;
}

EditorCallbacksHandlers BoxToolCubit::createEditorCallbacksHandlers(EditorCubit& editor) {
  HandlerContext context{&editor, [this](QPointF p) { return processCoordinates(p); }, boardTransformation_};
  return {{typeid(PlacingFirstCornerBoxToolState), std::make_shared<PlacingFirstCornerHandler>(context, attributes_)},
          {typeid(PlacingSecondCornerBoxToolState),
           std::make_shared<PlacingSecondCornerHandler>(context, config_, attributes_)},
          {typeid(EditingBoxToolState), std::make_shared<EditingBoxHandler>(context, modifiers_)}};
}

}  // namespace annotation_editor

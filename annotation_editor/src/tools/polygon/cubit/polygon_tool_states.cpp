#include "annotation_editor/src/tools/polygon/cubit/polygon_tool_states.h"

#include <QUuid>
#include <algorithm>
#include <set>
#include <stdexcept>

#include "annotation_editor/src/common/utils/uid_generator.h"
#include "annotation_editor/src/tools/polygon/utils/polygon_handles.h"
#include "annotation_editor/src/tools/polygon/utils/polygon_overlap_processor.h"
#include "annotation_editor/src/utils/hit_test_utils.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

using ostrel_common::PendingVertexConfig;
using ostrel_common::Polyline2d;
using ostrel_common::Polyline2dEdge;
using ostrel_common::Polyline2dType;
using ostrel_common::Polyline2dVertex;

namespace {

bool sameGesture(const std::optional<MoveGestureDetails>& a, const std::optional<MoveGestureDetails>& b) {
  if (!a || !b) return !a && !b;
  return a->start == b->start && a->offset == b->offset;
}

template <typename T>
T pick(const std::optional<T>& given, const T& current) {
  return given ? *given : current;
}

std::string describeFigure(const PolygonFigure& figure) {
  return figure.describe() + " " + (figure.data().polygon ? figure.data().polygon->toJson().dump() : "null");
}

}  // namespace

Value<PolygonFigure> withPolygon(const PolygonFigure& figure, Polyline2d::Ptr polygon) {
  PolygonFigureData data = figure.data();
  data.polygon = std::move(polygon);
  return makeValue<PolygonFigure>(figure.uid(), std::move(data), figure.attributes());
}

Value<PolygonFigure> withPendingVertexConfig(const PolygonFigure& figure, std::optional<PendingVertexConfig> pending) {
  PolygonFigureData data = figure.data();
  data.pendingVertexConfig = std::move(pending);
  return makeValue<PolygonFigure>(figure.uid(), std::move(data), figure.attributes());
}

PolygonToolCubitState::PolygonToolCubitState(std::vector<Value<ToolAction>> toolActions, Value<PolygonFigure> figure,
                                             std::vector<Value<Handle>> handles,
                                             std::optional<MoveGestureDetails> moveGestureDetails, bool storeToUndoRedo,
                                             ToolStateOptions options)
    : FigureToolCubitState(std::move(toolActions), std::move(figure), std::move(handles), std::move(options)),
      moveGestureDetails_(moveGestureDetails),
      storeToUndoRedo_(storeToUndoRedo) {}

bool PolygonToolCubitState::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<PolygonToolCubitState>(other);
  return FigureToolCubitState::sameFields(other) && storeToUndoRedo_ == o.storeToUndoRedo_ &&
         sameGesture(moveGestureDetails_, o.moveGestureDetails_);
}

Value<ToolDeactivationResult> PolygonToolCubitState::canDeactivate() const {
  auto answer = FigureToolCubitState::canDeactivate();
  const auto* can = answer.as<CanDeactivateDeactivationResult>();
  if (!can || !can->figure()) return answer;
  const auto* figure = can->figure().as<PolygonFigure>();
  if (!figure || !figure->data().pendingVertexConfig) return answer;
  return makeValue<CanDeactivateDeactivationResult>(withPendingVertexConfig(*figure, std::nullopt));
}

// Adding segments.

AddingSegmentPolygonToolState::AddingSegmentPolygonToolState(
    std::vector<Value<ToolAction>> toolActions, Value<PolygonFigure> figure, std::vector<Value<Handle>> handles,
    std::optional<MoveGestureDetails> moveGestureDetails, bool storeToUndoRedo, ToolStateOptions options,
    PolygonEditorConfig config, PolygonPointPlacementMode mode, bool magneticModeEnabled,
    MagneticSnapMode magneticSnapMode, int magneticFilterLevel)
    : ClonableToolState(std::move(toolActions), std::move(figure), std::move(handles), moveGestureDetails,
                        storeToUndoRedo, std::move(options)),
      config_(std::move(config)),
      mode_(mode),
      magneticModeEnabled_(magneticModeEnabled),
      magneticSnapMode_(magneticSnapMode),
      magneticFilterLevel_(magneticFilterLevel) {}

Value<AddingSegmentPolygonToolState> AddingSegmentPolygonToolState::create(const PolygonFigure& figure,
                                                                           PolygonPointPlacementMode mode,
                                                                           const PolygonEditorConfig& config,
                                                                           CreateArgs args) {
  const Polyline2d& polygon = *figure.data().polygon;
  std::optional<int> first = args.firstConnectionVertexIndex;
  std::optional<int> second = args.secondConnectionVertexIndex;
  // A pending vertex from either end of an unfinished ring closes it.
  if (config.polylineType == Polyline2dType::singleLineClosed && polygon.vertices().size() >= 2 && first && !second) {
    const bool hasRing = polygon.vertices().size() == 2 || !polygon.polygons().empty();
    if (hasRing) {
      if (polygon.isFirstVertexOfClosedPolygon(*first)) {
        second = polygon.getLastVertexIndexOfClosedPolygon();
      } else if (polygon.isLastVertexOfClosedPolygon(*first)) {
        second = polygon.getFirstVertexIndexOfClosedPolygon();
      }
    } else if (polygon.singleLineVertices()) {
      // A traced path can leave an open chain of several vertices: its ends close it.
      if (*first == polygon.getFirstVertexIndexOfSinglePolyline()) {
        second = polygon.getLastVertexIndexOfSinglePolyline();
      } else if (*first == polygon.getLastVertexIndexOfSinglePolyline()) {
        second = polygon.getFirstVertexIndexOfSinglePolyline();
      }
    }
  }
  PendingVertexConfig pending;
  pending.firstConnectionVertexIndex = first;
  pending.secondConnectionVertexIndex = second;
  pending.aimAlignment = args.aimAlignment.value_or(ostrel_common::BoardAlignment::center());
  pending.previewPath = args.previewPath;
  const auto newFigure = withPendingVertexConfig(figure, pending);

  const bool enough = polygon.hasEnoughVertices();
  std::vector<Value<Handle>> baseHandles = enough ? createCommonHandles(*newFigure, config) : std::vector<Value<Handle>>{};

  std::vector<Value<ToolAction>> actions{makeValue<PolygonToolActionTogglePlacementMode>(PlacementModeFields{mode})};
  if (config.enableMagneticAssist) {
    actions.push_back(makeValue<PolygonToolActionToggleMagneticMode>(OnFields{args.magneticModeEnabled}));
    if (args.magneticModeEnabled) {
      actions.push_back(makeValue<PolygonToolActionToggleMagneticSnapMode>(MagneticSnapFields{args.magneticSnapMode}));
      actions.push_back(makeValue<PolygonToolActionCycleMagneticFilter>(MagneticFilterFields{args.magneticFilterLevel}));
    }
  }
  const bool reticle = mode == PolygonPointPlacementMode::centerReticle;
  if (reticle) actions.push_back(makeValue<PolygonToolActionVertexPlaced>());
  if (enough) actions.push_back(makeValue<ToolActionCompleteStep>());

  std::vector<Value<Handle>> handles;
  if (args.handlesOverride) {
    handles = *args.handlesOverride;
  } else {
    handles = std::move(baseHandles);
    if (reticle) {
      handles.push_back(makeValue<AimingScreenSpaceHandle>(UidGenerator::getUid(), false,
                                                           Alignment{pending.aimAlignment.x, pending.aimAlignment.y}));
    }
  }

  ToolStateOptions options;
  options.helperFigures = std::move(args.helperFigures);
  const bool mouse = mode == PolygonPointPlacementMode::mouse;
  if (mouse && polygon.vertices().empty()) {
    options.extraInfoList.push_back(makeValue<MessageExtraInfo>("Click to place the first point"));
  }
  options.listensToScreenPointerDown = mouse;
  options.listensToScreenMousePointerMoveWithNoButtonsPressed = mouse;

  return makeValue<AddingSegmentPolygonToolState>(std::move(actions), newFigure, std::move(handles),
                                                  args.moveGestureDetails, args.storeToUndoRedo, std::move(options),
                                                  config, mode, args.magneticModeEnabled, args.magneticSnapMode,
                                                  args.magneticFilterLevel);
}

Value<AddingSegmentPolygonToolState> AddingSegmentPolygonToolState::copyWith(const CopyArgs& args) const {
  const Value<PolygonFigure> figure = pick(args.figure, typedFigure());
  const auto& ownPending = polygonFigure().data().pendingVertexConfig;
  const auto& givenPending = figure->data().pendingVertexConfig;
  CreateArgs createArgs;
  createArgs.firstConnectionVertexIndex = ownPending ? ownPending->firstConnectionVertexIndex : std::nullopt;
  createArgs.secondConnectionVertexIndex = ownPending ? ownPending->secondConnectionVertexIndex : std::nullopt;
  if (givenPending) {
    createArgs.aimAlignment = givenPending->aimAlignment;
    createArgs.previewPath = givenPending->previewPath;
  }
  createArgs.handlesOverride = args.handles;
  createArgs.helperFigures = helperFigures();
  createArgs.magneticModeEnabled = pick(args.magneticModeEnabled, magneticModeEnabled_);
  createArgs.magneticSnapMode = pick(args.magneticSnapMode, magneticSnapMode_);
  createArgs.magneticFilterLevel = pick(args.magneticFilterLevel, magneticFilterLevel_);
  createArgs.moveGestureDetails = pick(args.moveGestureDetails, moveGestureDetails());
  createArgs.storeToUndoRedo = pick(args.storeToUndoRedo, storeToUndoRedo());
  return create(*figure, pick(args.mode, mode_), config_, std::move(createArgs));
}

bool AddingSegmentPolygonToolState::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<AddingSegmentPolygonToolState>(other);
  return PolygonToolCubitState::sameFields(other) && mode_ == o.mode_ &&
         magneticModeEnabled_ == o.magneticModeEnabled_ && magneticSnapMode_ == o.magneticSnapMode_ &&
         magneticFilterLevel_ == o.magneticFilterLevel_;
}

// The selected polygon.

SelectedPolygonToolState::SelectedPolygonToolState(std::vector<Value<ToolAction>> toolActions,
                                                   Value<PolygonFigure> figure, std::vector<Value<Handle>> handles,
                                                   std::optional<MoveGestureDetails> moveGestureDetails,
                                                   bool storeToUndoRedo, ToolStateOptions options, bool hasBlockingIssue,
                                                   std::vector<Value<PolygonFigure>> otherPolygons,
                                                   PolygonEditorConfig config)
    : ClonableToolState(std::move(toolActions), std::move(figure), std::move(handles), moveGestureDetails,
                        storeToUndoRedo, std::move(options)),
      hasBlockingIssue_(hasBlockingIssue),
      otherPolygons_(std::move(otherPolygons)),
      config_(std::move(config)) {}

Value<SelectedPolygonToolState> SelectedPolygonToolState::create(
    const std::vector<Value<PolygonFigure>>& allPolygonFigures, const PolygonFigure& figure,
    const PolygonEditorConfig& config, CreateArgs args) {
  std::vector<Value<PolygonFigure>> others;
  for (const auto& f : allPolygonFigures) {
    if (f->uid() != figure.uid()) others.push_back(f);
  }

  Value<PolygonFigure> current = withPendingVertexConfig(figure, std::nullopt);
  const Polyline2d::Ptr& polygon = figure.data().polygon;
  const bool singleLine = polygon->type() != Polyline2dType::complex;
  if (singleLine && !polygon->hasEnoughVertices()) {
    throw std::logic_error("Selected state can only be used for valid Polygons. Polygon: " + describeFigure(figure));
  }

  Value<ExtraInfo> issue;
  if (config.polygonsMustBeUnique) {
    const bool similar = std::any_of(others.begin(), others.end(), [&figure, &polygon](const Value<PolygonFigure>& o) {
      return !(static_cast<const ValueObject&>(*o) == figure) && PolygonSimilarityCheck::isSimilar(*o->data().polygon, *polygon);
    });
    if (similar) issue = makeValue<ExtraInfoSimilarPolygonAlreadyExists>();
  }
  if (!issue && config.polylineType == Polyline2dType::singleLineClosed && !config.overlapsAllowed) {
    std::vector<Polyline2d::Ptr> otherLines;
    for (const auto& o : others) otherLines.push_back(o->data().polygon);
    const auto resolved = PolygonOverlapProcessor::resolveOverlaps(otherLines, polygon);
    if (resolved.size() == 1) {
      if (resolved[0] != polygon) current = withPolygon(*current, resolved[0]);
    } else {
      issue = makeValue<ExtraInfoCannotResolveOverlaps>();
    }
  }

  const Polyline2d& result = *current->data().polygon;
  const bool enough = result.hasEnoughVertices();
  std::vector<Value<Handle>> handles = args.handlesOverride ? *args.handlesOverride : createCommonHandles(*current, config);
  const bool hasBlockingIssue = issue && enough;

  std::vector<Value<ToolAction>> actions;
  if (config.canRemoveFigures) actions.push_back(makeValue<ToolActionRemoveFigure>());
  if (result.type() == Polyline2dType::complex) actions.push_back(makeValue<PolygonToolActionAddSegment>());
  const bool roomForAnother = !config.maxFigures || static_cast<int>(others.size()) + 1 < *config.maxFigures;
  if (enough && !issue && roomForAnother) actions.push_back(makeValue<PolygonToolActionDuplicate>());
  if (enough) actions.push_back(makeValue<ToolActionDone>(!issue));

  ToolStateOptions options;
  if (issue) options.extraInfoList.push_back(issue);
  if (result.type() == Polyline2dType::complex && !enough) {
    options.extraInfoList.push_back(makeValue<ErrorExtraInfo>("Some vertices have no connections"));
  }
  return makeValue<SelectedPolygonToolState>(std::move(actions), current, std::move(handles), args.moveGestureDetails,
                                             args.storeToUndoRedo, std::move(options), hasBlockingIssue,
                                             std::move(others), config);
}

Value<SelectedPolygonToolState> SelectedPolygonToolState::copyWith(const CopyArgs& args) const {
  CreateArgs createArgs;
  createArgs.handlesOverride = args.handles;
  createArgs.moveGestureDetails = pick(args.moveGestureDetails, moveGestureDetails());
  createArgs.storeToUndoRedo = pick(args.storeToUndoRedo, storeToUndoRedo());
  const Value<PolygonFigure> figure = pick(args.figure, typedFigure());
  return create(otherPolygons_, *figure, config_, std::move(createArgs));
}

Value<ToolDeactivationResult> SelectedPolygonToolState::canDeactivate() const {
  if (hasBlockingIssue_) {
    ostrel_telemetry::debugPrintAndCaptureMessage("Deactivating polygon in incorrect state");
    return makeValue<FigureIsNotCompleteDeactivationResult>();
  }
  return PolygonToolCubitState::canDeactivate();
}

// Moving a vertex.

MovingVertexPolygonToolState::MovingVertexPolygonToolState(std::vector<Value<ToolAction>> toolActions,
                                                           Value<PolygonFigure> figure,
                                                           std::vector<Value<Handle>> handles,
                                                           std::optional<MoveGestureDetails> moveGestureDetails,
                                                           bool storeToUndoRedo, Polyline2dVertex vertexToMove,
                                                           PolygonEditorConfig config)
    : ClonableToolState(std::move(toolActions), std::move(figure), std::move(handles), moveGestureDetails,
                        storeToUndoRedo),
      vertexToMove_(std::move(vertexToMove)),
      config_(std::move(config)) {}

Value<MovingVertexPolygonToolState> MovingVertexPolygonToolState::create(
    const PolygonFigure& figure, std::optional<MoveGestureDetails> moveGestureDetails, bool storeToUndoRedo,
    const PolygonEditorConfig& config, const Polyline2dVertex& vertexToMove,
    std::optional<std::vector<Value<Handle>>> handlesOverride) {
  if (!figure.data().polygon->hasEnoughVertices()) {
    throw std::logic_error("MovingVertex state can only be used for valid Polygons. Polygon: " +
                           describeFigure(figure));
  }
  auto handles = handlesOverride ? *handlesOverride : createMovingVertexHandles(figure, vertexToMove, config);
  return makeValue<MovingVertexPolygonToolState>(std::vector<Value<ToolAction>>{makeValue<ToolActionCompleteStep>()},
                                                 makeValue<PolygonFigure>(figure), std::move(handles),
                                                 moveGestureDetails, storeToUndoRedo, vertexToMove, config);
}

Value<MovingVertexPolygonToolState> MovingVertexPolygonToolState::copyWith(const CopyArgs& args) const {
  const Value<PolygonFigure> figure = pick(args.figure, typedFigure());
  return create(*figure, pick(args.moveGestureDetails, moveGestureDetails()),
                pick(args.storeToUndoRedo, storeToUndoRedo()), config_, pick(args.vertexToMove, vertexToMove_),
                args.handles);
}

bool MovingVertexPolygonToolState::sameFields(const ValueObject& other) const {
  return PolygonToolCubitState::sameFields(other) &&
         vertexToMove_ == sameClass<MovingVertexPolygonToolState>(other).vertexToMove_;
}

// Selected edges.

namespace {

bool isSelected(const Polyline2dEdge& edge, const EdgesSelectedPolygonToolState::Edges& selected) {
  return std::any_of(selected.begin(), selected.end(),
                     [&edge](const Polyline2dEdge& s) { return s.connectsSameVerticesWithSameDirection(edge); });
}

std::vector<Value<Handle>> edgeSelectionHandles(const Polyline2d& polygon,
                                                const EdgesSelectedPolygonToolState::Edges& selected,
                                                bool supportsEdgeCurves) {
  std::vector<Value<Handle>> handles;
  for (const auto& side : polygon.sidesList()) {
    const bool on = isSelected(side, selected);
    handles.push_back(createEdgeSelectionHandle(side, true, on));
    if (on && side.curve && supportsEdgeCurves) {
      for (const auto curveSide : {CurveSide::cp1, CurveSide::cp2}) {
        const std::string sideName = curveSide == CurveSide::cp1 ? "cp1" : "cp2";
        const auto point = curveSide == CurveSide::cp1 ? side.curve->cp1 : side.curve->cp2;
        handles.push_back(makeValue<Polyline2dCurveHandle>(
            "CurveHandle " + ostrel_common::uuidToText(side.from.uid) + "-" + ostrel_common::uuidToText(side.to.uid) +
                "-" + sideName,
            false,
            Polyline2dCurveHandleFields{side.from.position.toQPointF(), side.to.position.toQPointF(), curveSide,
                                        point.toQPointF(), side}));
      }
    }
  }
  return handles;
}

// The class all selected edges share under this classification, if they share one.
std::optional<std::string> sharedClass(const ostrel_common::Polyline2dEdgeClassificationBy& by,
                                       const EdgesSelectedPolygonToolState::Edges& selected) {
  std::set<std::string> labels;
  for (const auto& edge : selected) {
    for (const auto& result : edge.classifications) {
      if (result.classification.isSame(by)) labels.insert(result.label);
    }
  }
  if (labels.size() != 1) return std::nullopt;
  return *labels.begin();
}

std::vector<Value<ToolAction>> edgeActions(const PolygonFigure& figure,
                                           const EdgesSelectedPolygonToolState::Pipeline& pipeline,
                                           bool supportsEdgeCurves, const EdgesSelectedPolygonToolState::Edges& selected) {
  std::vector<Value<ToolAction>> actions;
  if (figureHasEdgesDirection(figure)) actions.push_back(makeValue<ToolActionSwapDirection>());
  actions.push_back(makeValue<ToolActionSelectAll>());
  actions.push_back(makeValue<ToolActionSelectNone>());
  actions.push_back(makeValue<ToolActionInvertSelection>());
  actions.push_back(makeValue<ToolActionCompleteStep>());
  for (const auto& by : pipeline) {
    actions.insert(actions.begin(), makeValue<ClassifyPolyline2dEdgeToolAction>(
                                        Polyline2dEdgeClassificationBy{by.name, by.classes}, sharedClass(by, selected),
                                        !selected.empty()));
  }
  const bool allCurved = std::all_of(selected.begin(), selected.end(), [](const Polyline2dEdge& e) { return e.curve.has_value(); });
  if (!selected.empty() && (supportsEdgeCurves || allCurved)) {
    actions.insert(actions.begin(), makeValue<ToolActionToggleEdgeCurve>(allCurved));
  }
  return actions;
}

}  // namespace

EdgesSelectedPolygonToolState::EdgesSelectedPolygonToolState(Pipeline edgeClassificationPipeline,
                                                             bool supportsEdgeCurves, Value<PolygonFigure> figure,
                                                             std::shared_ptr<const Edges> selectedEdges,
                                                             std::optional<MoveGestureDetails> moveGestureDetails,
                                                             bool storeToUndoRedo,
                                                             std::optional<ActiveSmoothLink> activeSmoothLink)
    : ClonableToolState(edgeActions(*figure, edgeClassificationPipeline, supportsEdgeCurves, *selectedEdges), figure,
                        edgeSelectionHandles(*figure->data().polygon, *selectedEdges, supportsEdgeCurves),
                        moveGestureDetails, storeToUndoRedo),
      pipeline_(std::move(edgeClassificationPipeline)),
      supportsEdgeCurves_(supportsEdgeCurves),
      selectedEdges_(std::move(selectedEdges)),
      activeSmoothLink_(std::move(activeSmoothLink)) {}

Value<EdgesSelectedPolygonToolState> EdgesSelectedPolygonToolState::copyWith(const CopyArgs& args) const {
  return makeValue<EdgesSelectedPolygonToolState>(pipeline_, supportsEdgeCurves_, pick(args.figure, typedFigure()),
                                                  pick(args.selectedEdges, selectedEdges_),
                                                  pick(args.moveGestureDetails, moveGestureDetails()),
                                                  pick(args.storeToUndoRedo, storeToUndoRedo()),
                                                  pick(args.activeSmoothLink, activeSmoothLink_));
}

bool EdgesSelectedPolygonToolState::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<EdgesSelectedPolygonToolState>(other);
  return PolygonToolCubitState::sameFields(other) && selectedEdges_ == o.selectedEdges_ &&
         activeSmoothLink_ == o.activeSmoothLink_;
}

// Picking the branch to remove.

namespace {

std::vector<Value<Handle>> branchHandles(const Polyline2d& polygon, const Polyline2dVertex& branch) {
  auto handle = [](const Polyline2dVertex& v, bool filled) -> Value<Handle> {
    return makeValue<Polyline2dVertexSelectionHandle>(ostrel_common::uuidToText(v.uid), false,
                                                      Polyline2dVertexSelectionHandleFields{v.position.toQPointF(), filled});
  };
  std::vector<Value<Handle>> handles{handle(branch, true)};
  for (const auto& n : polygon.getNeighbors(branch)) handles.push_back(handle(n, false));
  return handles;
}

}  // namespace

SelectBranchToRemovePolygonToolState::SelectBranchToRemovePolygonToolState(
    Value<PolygonFigure> figure, Polyline2dVertex branchVertex, std::optional<std::vector<Value<Handle>>> handlesOverride,
    std::optional<MoveGestureDetails> moveGestureDetails, bool storeToUndoRedo)
    : ClonableToolState(std::vector<Value<ToolAction>>{makeValue<ToolActionGoBack>()}, figure,
                        handlesOverride ? *handlesOverride : branchHandles(*figure->data().polygon, branchVertex),
                        moveGestureDetails, storeToUndoRedo),
      branchVertex_(std::move(branchVertex)) {}

}  // namespace annotation_editor

#include "annotation_editor/src/tools/polygon/cubit/polygon_tool_cubit.h"

#include <QGuiApplication>
#include <chrono>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/tools/polygon/cubit/polygon_tool_handlers.h"
#include "board/src/board/transformations/board_transformation.h"

namespace annotation_editor {

using ostrel_common::Offset;
using ostrel_common::Polyline2d;

double PolygonSettings::snapToDistanceSquaredWorldSpace(const board::BoardTransformation& transformation) {
  const double d = board::ScreenSize{snapToDistance}.resolve(transformation);
  return d * d;
}

double PolygonSettings::duplicateOffsetWorldSpace(const board::BoardTransformation& transformation) {
  return board::ScreenSize{duplicateOffset}.resolve(transformation);
}

namespace {

PolygonToolCubit::Modifiers applicationModifiers() {
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  // Qt reports Command as Control on macOS.
  return {held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier) || held.testFlag(Qt::MetaModifier)};
}

PolygonPointPlacementMode readInitialMode(const AnnotationEditorSettingsRepository* repository) {
  return repository ? repository->getPolygonPointPlacementMode() : PolygonPointPlacementMode::centerReticle;
}

Value<AddingSegmentPolygonToolState> initialState(const PolygonFigureAttributes& attributes,
                                                  const PolygonEditorConfig& config, PolygonPointPlacementMode mode) {
  ostrel_common::Polyline2dOptions options;
  options.classificationPipeline = config.edgeClassifications;
  const auto polygon = Polyline2d::create({}, config.polylineType, {}, options);
  const PolygonFigure figure(std::nullopt, PolygonFigureData{polygon, std::nullopt}, attributes);
  return AddingSegmentPolygonToolState::create(figure, mode, config);
}

const AddingSegmentPolygonToolState* addingState(const ToolStateValue& state) {
  return state.as<AddingSegmentPolygonToolState>();
}

}  // namespace

PolygonToolCubit::PolygonToolCubit(PolygonFigureAttributes attributes, PolygonEditorConfig config, Options options)
    : ToolCubitWithCallbackHandlers(initialState(attributes, config, readInitialMode(options.settingsRepository))),
      attributes_(std::move(attributes)),
      config_(std::move(config)),
      options_(std::move(options)),
      placementMode_(readInitialMode(options_.settingsRepository)),
      handleMoveProcessor_(std::make_shared<HandleMoveProcessor>()),
      durationTracker_(options_.clock ? ActiveDurationTracker(options_.clock) : ActiveDurationTracker()) {
  if (!options_.timers) options_.timers = &platform::QtTimerService::instance();
  if (!options_.modifiers) options_.modifiers = applicationModifiers;
  if (!options_.boardTransformation) options_.boardTransformation = editorBoardTransformation;
}

PolygonToolCubit::~PolygonToolCubit() = default;

Value<AddingSegmentPolygonToolState> PolygonToolCubit::createInitialFigureCreationState() const {
  return initialState(attributes_, config_, placementMode_);
}

std::vector<Value<PolygonFigure>> PolygonToolCubit::getAllPolygonFigures(const EditorCubit& editor) {
  std::vector<Value<PolygonFigure>> out;
  for (const auto* list : {&editor.state().figures, &editor.state().nonEditableFigures}) {
    for (const auto& figure : *list) {
      if (auto polygon = figure.cast<PolygonFigure>()) out.push_back(polygon);
    }
  }
  return out;
}

void PolygonToolCubit::bindTo(EditorCubit& editor) { ToolCubitWithCallbackHandlers::bindTo(editor); }

EditorCallbacksHandlers PolygonToolCubit::createEditorCallbacksHandlers(EditorCubit& editor) {
  PolygonHandlerContext context;
  context.editor = &editor;
  context.config = config_;
  context.coordinates = [this](QPointF p) { return processCoordinates(p); };
  context.placementMode = [this] { return placementMode_; };
  context.modifiers = options_.modifiers;
  context.boardTransformation = options_.boardTransformation;
  PolygonToolOperations operations;
  operations.togglePointPlacementMode = [this] { togglePointPlacementMode(); };
  operations.toggleMagneticMode = [this] { toggleMagneticMode(); };
  operations.toggleMagneticSnapMode = [this] { toggleMagneticSnapMode(); };
  operations.cycleMagneticFilter = [this] { cycleMagneticFilter(); };
  operations.requestMagneticPreview = [this] { requestMagneticPreview(); };
  operations.magneticModeEnabled = [this] { return magneticModeEnabled_; };
  operations.magneticTrace = [this](Offset from, Offset to) { return magneticTrace(from, to); };
  operations.reportBurst = [this](const std::string& id, int count) { reportBurst(id, count); };
  return createPolygonToolHandlers(context, handleMoveProcessor_, operations);
}

void PolygonToolCubit::activate(const Value<Figure>& figure) {
  isEdit_ = static_cast<bool>(figure);
  durationTracker_.start();
  edited_ = false;
  activating_ = true;
  if (!figure) {
    publishToolState(createInitialFigureCreationState());
  } else {
    const auto* current = state().as<SelectedPolygonToolState>();
    if (!current || !current->hasBlockingIssue()) {
      auto polygonFigure = figure.cast<PolygonFigure>();
      if (!polygonFigure) {
        activating_ = false;
        throw std::invalid_argument("The polygon tool edits polygon figures only, not " + figure->describe());
      }
      const auto& polygon = polygonFigure->data().polygon;
      if (polygon->classificationPipeline() != config_.edgeClassifications) {
        polygonFigure = withPolygon(
            *polygonFigure, polygon->copyWith({.classificationPipeline = ostrel_common::Nullable<Polyline2d::ClassificationPipeline>(
                                                   config_.edgeClassifications)}));
      }
      publishToolState(SelectedPolygonToolState::create(getAllPolygonFigures(editorCubit()), *polygonFigure, config_));
    }
  }
  activating_ = false;
}

void PolygonToolCubit::onDeactivated() {
  const auto* current = state().as<PolygonToolCubitState>();
  if (current) reportBurst(current->polygonFigure().uid(), static_cast<int>(current->polygon()->vertices().size()));
  publishToolState(createInitialFigureCreationState());
}

bool PolygonToolCubit::canAddMoreFigures() const {
  if (!config_.maxFigures) return true;
  int polygons = 0;
  for (const auto& figure : editorCubit().state().editableAndActiveFigures()) {
    if (figure.as<PolygonFigure>()) ++polygons;
  }
  return polygons < *config_.maxFigures;
}

void PolygonToolCubit::close() {
  previewTimer_.cancel();
  ToolCubitWithCallbackHandlers::close();
}

void PolygonToolCubit::publishToolState(const ToolStateValue& incoming) {
  ToolStateValue next = incoming;
  const auto* polygonState = next.as<PolygonToolCubitState>();
  if (!polygonState) {
    emit(next);
    return;
  }
  // Two vertices brought to one spot become one.
  const auto merged = polygonState->polygon()->mergeDuplicatingPoints();
  if (merged != polygonState->polygon()) {
    const auto figure = withPolygon(polygonState->polygonFigure(), merged);
    if (const auto* s = next.as<AddingSegmentPolygonToolState>()) {
      next = s->copyWith({.figure = figure});
    } else if (const auto* s = next.as<SelectedPolygonToolState>()) {
      next = s->copyWith({.figure = figure});
    } else if (const auto* s = next.as<MovingVertexPolygonToolState>()) {
      next = s->copyWith({.figure = figure});
    } else if (const auto* s = next.as<EdgesSelectedPolygonToolState>()) {
      next = s->copyWith({.figure = figure});
    }
    polygonState = next.as<PolygonToolCubitState>();
  }
  if (polygonState->storeToUndoRedo() || polygonState->moveGestureDetails()) {
    durationTracker_.tick();
    const auto* previous = state().as<PolygonToolCubitState>();
    if (!activating_ && previous && !(*previous->polygon() == *polygonState->polygon())) edited_ = true;
  }
  if (const auto* adding = next.as<AddingSegmentPolygonToolState>()) {
    if (adding->magneticModeEnabled() != magneticModeEnabled_ || adding->magneticSnapMode() != magneticSnapMode_ ||
        adding->magneticFilterLevel() != magneticFilterLevel_) {
      next = adding->copyWith({.handles = adding->handles(),
                               .magneticFilterLevel = magneticFilterLevel_,
                               .magneticModeEnabled = magneticModeEnabled_,
                               .magneticSnapMode = magneticSnapMode_});
    }
  }
  emit(next);
}

void PolygonToolCubit::reportBurst(const std::string& figureId, int vertexCount) {
  if (!durationTracker_.isRunning()) return;
  const auto ms = durationTracker_.stop();
  if (!edited_ || ms < 100) return;
  if (config_.onPolygonFinished) config_.onPolygonFinished({figureId, ms, isEdit_, vertexCount});
}

void PolygonToolCubit::refreshAddingState(AddingSegmentPolygonToolState::CopyArgs args) {
  const auto* adding = addingState(state());
  if (!adding) return;
  args.storeToUndoRedo = false;
  if (!args.mode) args.handles = adding->handles();
  if (const auto& pending = adding->polygonFigure().data().pendingVertexConfig) {
    auto copy = pending->copyWith({.clearPreviewPath = true});
    if (args.mode) copy.aimAlignment = ostrel_common::BoardAlignment::center();
    args.figure = withPendingVertexConfig(adding->polygonFigure(), copy);
  }
  publishToolState(adding->copyWith(args));
}

void PolygonToolCubit::toggleMagneticMode() {
  magneticModeEnabled_ = !magneticModeEnabled_;
  previewTimer_.cancel();
  refreshAddingState({.magneticModeEnabled = magneticModeEnabled_});
  requestMagneticPreview();
}

void PolygonToolCubit::toggleMagneticSnapMode() {
  magneticSnapMode_ = magneticSnapMode_ == MagneticSnapMode::centreline ? MagneticSnapMode::edge : MagneticSnapMode::centreline;
  refreshAddingState({.magneticSnapMode = magneticSnapMode_});
  requestMagneticPreview();
}

void PolygonToolCubit::cycleMagneticFilter() {
  magneticFilterLevel_ = (magneticFilterLevel_ + 1) % 3;
  refreshAddingState({.magneticFilterLevel = magneticFilterLevel_});
  requestMagneticPreview();
}

void PolygonToolCubit::togglePointPlacementMode() {
  placementMode_ = placementMode_ == PolygonPointPlacementMode::mouse ? PolygonPointPlacementMode::centerReticle
                                                                      : PolygonPointPlacementMode::mouse;
  if (options_.settingsRepository) options_.settingsRepository->savePolygonPointPlacementMode(placementMode_);
  refreshAddingState({.mode = placementMode_});
}

void PolygonToolCubit::requestMagneticPreview() {
  previewTimer_.cancel();
  if (!magneticModeEnabled_) return;
  previewTimer_ = options_.timers->singleShot(std::chrono::milliseconds(80), [this] { emitMagneticPreview(); });
}

std::optional<std::vector<Offset>> PolygonToolCubit::magneticTrace(Offset from, Offset to) const {
  if (!magneticModeEnabled_ || !options_.magneticPath) return std::nullopt;
  auto path = options_.magneticPath(from, to, magneticSnapMode_, magneticFilterLevel_);
  if (!path || path->size() < 3) return std::nullopt;
  return path;
}

void PolygonToolCubit::emitMagneticPreview() {
  const auto* adding = addingState(state());
  if (!adding || isClosed() || !hasEditorCubit()) return;
  const auto& pending = adding->polygonFigure().data().pendingVertexConfig;
  if (!pending || !pending->firstConnectionVertexIndex) return;
  const Offset from = adding->polygon()->vertexAt(*pending->firstConnectionVertexIndex);
  const auto aim = options_.boardTransformation(editorCubit())
                       .screenAlignmentCoordsToBoardSpace(pending->aimAlignment.x, pending->aimAlignment.y);
  const QPointF to = processCoordinates(QPointF(aim.x, aim.y));
  const auto path = magneticTrace(from, {to.x(), to.y()});
  if (!path && !pending->previewPath) return;
  const auto copy = path ? pending->copyWith({.previewPath = *path}) : pending->copyWith({.clearPreviewPath = true});
  publishToolState(adding->copyWith({.figure = withPendingVertexConfig(adding->polygonFigure(), copy),
                            .handles = adding->handles(),
                            .storeToUndoRedo = false}));
}

}  // namespace annotation_editor

#include "annotation_editor/src/lidar/lidar_universal_editor_cubit.h"

#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "annotation_editor/src/common/utils/figure_classification_result_forest_utils.h"
#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/utils/production_print.h"
#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

namespace {

SupportedFigureTypes idleFigureTypes(const FigureTools& tools) {
  SupportedFigureTypes types;
  for (const auto& [type, tool] : tools) types.emplace_back(type, FigureToolState::idle(true));
  return types;
}

EditorCubitState initialEditorState(const std::vector<std::shared_ptr<EditorActionCubit>>& editorActions,
                                    const FigureTools& figureTools, std::vector<Value<Figure>> figures,
                                    FigureList nonEditableFigures) {
  EditorCubitState state;
  state.coordinatesProcessor = makeValue<IdentityCoordinatesProcessor>();
  for (const auto& action : editorActions) state.editorActionStates.push_back(action->state());
  state.figures = FigureList(std::move(figures));
  state.nonEditableFigures = std::move(nonEditableFigures);
  state.supportedFigureTypes = idleFigureTypes(figureTools);
  return state;
}

const Figure* activeFigure(const EditorCubitState& state) {
  return state.activeFigureToolState ? state.activeFigureToolState->figure().get() : nullptr;
}

}  // namespace

std::vector<CuboidTrack> LidarUniversalEditorState::allCuboidFigures() const {
  std::vector<CuboidTrack> tracks;
  const auto activeValue = editor.activeFigureToolState ? editor.activeFigureToolState->figure() : Value<Figure>();
  const auto active = activeValue.cast<LidarCuboidInstanceFigure>();
  for (const auto& figure : editor.figures) {
    auto track = figure.cast<LidarCuboidInstanceFigure>();
    if (!track || (active && track->uid() == active->uid())) continue;
    tracks.push_back(track.shared());
  }
  if (active) tracks.push_back(active.shared());
  return tracks;
}

LidarUniversalEditorCubit::LidarUniversalEditorCubit(
    std::optional<LidarFrameKey> initialActiveFrame, std::vector<std::shared_ptr<EditorActionCubit>> editorActions,
    FigureTools figureTools, std::vector<Value<Figure>> figures, LidarSequence lidarSequence,
    FigureList nonEditableFigures, std::vector<std::shared_ptr<NonFigureToolCubit>> nonFigureTools,
    std::shared_ptr<const SurfaceResolver> surfaceResolver, GroundAligner groundAligner, platform::TimerService& timers)
    : EditorCubit(initialEditorState(editorActions, figureTools, std::move(figures), std::move(nonEditableFigures)),
                  editorActions, figureTools, std::move(nonFigureTools)),
      surfaceResolver_(std::move(surfaceResolver)),
      groundAligner_(std::move(groundAligner)),
      timers_(timers),
      lidarSequence_(std::move(lidarSequence)),
      activeFrame_(std::move(initialActiveFrame)) {
  ownStates_ = listen([this](const EditorCubitState& editorState) { lidarStates_.add({editorState, activeFrame_}); });
  if (auto* cuboidTool = figureToolAs<CuboidDocumentTool>(typeid(LidarCuboidInstanceFigure))) {
    cuboidDocumentMutationBatchSubscription_ = cuboidTool->documentMutationBatches().listen(
        [this, cuboidTool](const PendingCuboidDocumentMutationBatch& batch) {
          onCuboidDocumentMutationBatch(cuboidTool, batch);
        });
  }
}

LidarUniversalEditorCubit::~LidarUniversalEditorCubit() = default;

template <typename Tool>
Tool* LidarUniversalEditorCubit::figureToolAs(FigureType type) const {
  for (const auto& [toolType, tool] : figureTools()) {
    if (toolType == type) return dynamic_cast<Tool*>(tool.get());
  }
  return nullptr;
}

template <typename Tool>
Tool* LidarUniversalEditorCubit::activeToolAs() const {
  return dynamic_cast<Tool*>(getActiveFigureToolForCurrentStateSafe());
}

// ---- Commits ----

void LidarUniversalEditorCubit::commitCuboidDocumentMutation(const CuboidDocumentCommit& commit) {
  if (isClosed() || commits_.isClosed()) return;
  if (commit.revision() != cuboidDocumentRevision_ + 1) {
    throw ostrel_common::StateError("Cuboid document revision must increase exactly once per commit. Current: " +
                                    std::to_string(cuboidDocumentRevision_) +
                                    ", received: " + std::to_string(commit.revision()) + ".");
  }
  cuboidDocumentRevision_ = commit.revision();
  commits_.add(commit);
}

void LidarUniversalEditorCubit::commitCuboidMutations(const CuboidTrack& figure,
                                                      const std::vector<PendingCuboidDocumentMutation>& mutations,
                                                      std::optional<std::int64_t> appliedDocumentFrameCount) {
  const auto commits = CuboidDocumentCommit::fromAppliedHistoryMutations(figure, mutations, cuboidDocumentRevision_ + 1,
                                                                         appliedDocumentFrameCount);
  for (const auto& commit : commits) commitCuboidDocumentMutation(commit);
}

void LidarUniversalEditorCubit::onCuboidDocumentMutationBatch(CuboidDocumentTool* tool,
                                                              const PendingCuboidDocumentMutationBatch& batch) {
  if (isClosed() || dynamic_cast<CuboidDocumentTool*>(getActiveFigureToolForCurrentStateSafe()) != tool || !tool) return;
  if (isApplyingCuboidDocumentTransaction_) {
    queuedCuboidDocumentMutationBatches_.push_back({batch, tool});
    return;
  }
  // Commit listeners read the document from the editor state: it must show the edit first.
  auto next = state();
  next.activeFigureToolState = batch.toolState;
  emit(std::move(next));
  commitCuboidMutations(batch.figure, batch.mutations, batch.appliedDocumentFrameCount);
}

bool LidarUniversalEditorCubit::applyCuboidDocumentTransaction(const CuboidDocumentTransaction& transaction) {
  if (isClosing_ || isClosed() || isApplyingCuboidDocumentTransaction_) return false;
  auto activeIsExpected = [&] { return activeFigure(state()) == transaction.activeFigureBefore().get(); };
  if (!activeIsExpected()) return false;
  auto* tool = activeToolAs<CuboidDocumentTool>();
  if (!tool || !hasToolFor(typeid(LidarCuboidInstanceFigure)) ||
      getActiveFigureToolForCurrentStateSafe() != figureToolAs<FigureToolCubit>(typeid(LidarCuboidInstanceFigure))) {
    return false;
  }
  if (!tool->prepareForCuboidDocumentTransaction()) return false;
  if (!activeIsExpected()) return false;

  std::vector<Value<Figure>> document = state().figures.copy();
  const auto activeBefore = state().activeFigureToolState->figure();
  document.push_back(activeBefore);
  std::unordered_map<std::string, const Figure*> byUid;
  for (const auto& figure : document) {
    if (!byUid.emplace(figure->uid(), figure.get()).second) return false;
  }
  for (const auto& transition : transaction.transitions()) {
    auto it = byUid.find(transition.uid());
    if (transition.before()) {
      if (it == byUid.end() || it->second != transition.before().get()) return false;
    } else if (it != byUid.end()) {
      return false;
    }
  }
  std::vector<Value<Figure>> result = document;
  for (const auto& transition : transaction.transitions()) {
    auto it = std::find_if(result.begin(), result.end(), [&](const Value<Figure>& f) { return f->uid() == transition.uid(); });
    if (it == result.end()) {
      if (!transition.after()) return false;
      result.push_back(Value<Figure>(transition.after()));
    } else if (!transition.after()) {
      result.erase(it);
    } else {
      *it = Value<Figure>(transition.after());
    }
  }
  const auto toActivate = std::find_if(result.begin(), result.end(), [&](const Value<Figure>& f) {
    return f.get() == transaction.figureToActivate().get();
  });
  if (toActivate == result.end()) return false;
  const Value<Figure> activated = *toActivate;
  const auto commit = CuboidDocumentCommit::fromAppliedTransaction(cuboidDocumentRevision_ + 1, transaction);

  isApplyingCuboidDocumentTransaction_ = true;
  bool applied = false;
  std::exception_ptr failure;
  try {
    applied = replaceActiveFigureDocumentAtomically(activated, FigureList(result), activeBefore);
    if (applied) commitCuboidDocumentMutation(commit);
  } catch (...) {
    failure = std::current_exception();
  }
  isApplyingCuboidDocumentTransaction_ = false;
  auto queued = std::move(queuedCuboidDocumentMutationBatches_);
  queuedCuboidDocumentMutationBatches_.clear();
  for (const auto& entry : queued) onCuboidDocumentMutationBatch(entry.tool, entry.batch);
  if (failure) std::rethrow_exception(failure);
  return applied;
}

QCoro::Task<> LidarUniversalEditorCubit::deleteActiveCuboidTrack(CuboidTrack figure) {
  if (!figure) {
    const auto active = state().activeFigureToolState ? state().activeFigureToolState->figure() : Value<Figure>();
    figure = active.cast<LidarCuboidInstanceFigure>().shared();
  }
  if (figure) {
    if (auto* tool = activeToolAs<CuboidDocumentTool>()) {
      commitCuboidMutations(figure, tool->takePendingDocumentMutations(), std::nullopt);
    }
  }
  const auto alive = aliveToken();
  auto finish = onFigureToolFinished(false);
  co_await std::move(finish);
  if (!figure || figure->data().framesToCuboids.empty()) co_return;
  if (!alive || isClosed()) co_return;
  const auto* active = activeFigure(state());
  if (active && active->uid() == figure->uid()) co_return;
  for (const auto& f : state().figures) {
    if (f->uid() == figure->uid()) co_return;
  }
  commitCuboidDocumentMutation(CuboidDocumentCommit::forRemovedTrack(figure, cuboidDocumentRevision_ + 1));
}

// ---- Frames and sequence ----

bool LidarUniversalEditorCubit::onToolActionOptionSelected(const Value<ToolAction>& action, const std::any& option,
                                                           const std::string& optionText) {
  if (action.as<ChangeActiveFrameLidarCuboidToolAction>() || action.as<ChangeActiveFramePolyline3dToolAction>()) {
    if (const auto* frame = std::any_cast<LidarFrameKey>(&option); frame && activeFrame_ != *frame) {
      activeFrame_ = *frame;
      if (!isClosed()) lidarStates_.add(lidarState());
    }
  }
  if (!state().activeFigureToolState) return false;
  return EditorCubit::onToolActionOptionSelected(action, option, optionText);
}

void LidarUniversalEditorCubit::onActiveFrameChanged(const LidarFrameKey& frameKey) {
  if (isClosed()) return;
  auto firstAction = [](const FigureToolCubit* tool, auto* marker) -> Value<ToolAction> {
    using Action = std::remove_pointer_t<decltype(marker)>;
    if (!tool) return {};
    for (const auto& action : tool->state()->toolActions()) {
      if (action.template as<Action>()) return action;
    }
    return {};
  };
  const auto* cuboidTool = figureToolAs<FigureToolCubit>(typeid(LidarCuboidInstanceFigure));
  if (auto action = firstAction(cuboidTool, static_cast<ChangeActiveFrameLidarCuboidToolAction*>(nullptr))) {
    onToolActionOptionSelected(action, frameKey);
  }
  const auto* polylineTool = figureToolAs<FigureToolCubit>(typeid(Polyline3dInstanceFigure));
  if (auto action = firstAction(polylineTool, static_cast<ChangeActiveFramePolyline3dToolAction*>(nullptr))) {
    onToolActionOptionSelected(action, frameKey);
  }
}

void LidarUniversalEditorCubit::updateLidarSequence(LidarSequence sequence) {
  lidarSequence_ = std::move(sequence);
  if (auto* tool = figureToolAs<CuboidDocumentTool>(typeid(LidarCuboidInstanceFigure))) {
    tool->updateLidarSequence(lidarSequence_);
  }
  if (auto* tool = figureToolAs<Polyline3dSequenceTool>(typeid(Polyline3dInstanceFigure))) {
    tool->updateLidarSequence(lidarSequence_);
  }
}

// ---- Forwarded edits ----

void LidarUniversalEditorCubit::lidarLidarCalibrationResetData(
    const std::shared_ptr<const LidarToLidarCalibrationFigureData>& data) {
  if (auto* tool = activeToolAs<LidarToLidarCalibrationTool>()) tool->updateEntireData(data);
}

void LidarUniversalEditorCubit::lidarLidarCalibrationResetActiveFrameParams() {
  if (auto* tool = activeToolAs<LidarToLidarCalibrationTool>()) tool->resetActiveFrameParams();
}

void LidarUniversalEditorCubit::lidarLidarCalibrationSetParams(std::optional<double> qw, std::optional<double> qx,
                                                               std::optional<double> qy, std::optional<double> qz,
                                                               std::optional<double> x, std::optional<double> y,
                                                               std::optional<double> z) {
  if (auto* tool = activeToolAs<LidarToLidarCalibrationTool>()) tool->updateParams(qw, qx, qy, qz, x, y, z);
}

void LidarUniversalEditorCubit::onPolylineFrameIndexChanged(std::int64_t frameIndex) {
  if (auto* tool = activeToolAs<PointCloudPolylineFrameTool>()) tool->replaceFrameIndex(frameIndex);
}

ToolMaintainsFigureWithDownstreamClassifications& LidarUniversalEditorCubit::downstreamClassificationsTool() const {
  auto* active = getActiveFigureToolForCurrentStateSafe();
  auto* tool = dynamic_cast<ToolMaintainsFigureWithDownstreamClassifications*>(active);
  if (!tool) {
    const std::string name = active ? typeName(typeid(*active)) : "null";
    throw std::logic_error("Not supported. " + name + " must implement ToolMaintainsFigureWithDownstreamClassifications");
  }
  return *tool;
}

void LidarUniversalEditorCubit::onFigureWithDownstreamClassificationsObjectChangeRequested(
    const AnnotationObject& annotationObject) {
  downstreamClassificationsTool().replaceObjectAndClearClassifications(annotationObject);
}

void LidarUniversalEditorCubit::onFigureWithDownstreamClassificationsFillBlanks(const ClassificationForest& results) {
  auto& tool = downstreamClassificationsTool();
  tool.replaceClassifications(FigureClassificationResultForestUtils::fillBlankValues(results, tool.allFramesWithData()));
}

void LidarUniversalEditorCubit::onFigureWithDownstreamClassificationsChangeResults(const ClassificationForest& results) {
  auto& tool = downstreamClassificationsTool();
  const auto frames = tool.allFramesWithData();
  std::set<std::string> sequenceKeys;
  for (const auto& frame : lidarSequence_.frames) sequenceKeys.insert(frame.frameKey.key);
  std::set<std::string> outside;
  for (const auto& frame : frames) {
    if (!sequenceKeys.contains(frame.key)) outside.insert(frame.key);
  }
  if (outside.empty()) {
    tool.replaceClassifications(results);
    return;
  }
  tool.replaceClassifications(FigureClassificationResultForestUtils::fillBlankValuesForwardFromExistingFrameValues(
      FigureClassificationResultForestUtils::removeFrameAnnotationsIn(results, outside), frames, outside));
}

// ---- Ground alignment ----

void LidarUniversalEditorCubit::setActivityIndicator(std::optional<ActivityIndicatorConfig> indicator) {
  auto next = state();
  next.editorActivityIndicator = std::move(indicator);
  emit(std::move(next));
}

QCoro::Task<> LidarUniversalEditorCubit::alignPolylinesWithGround() {
  if (getActiveFigureToolForCurrentStateSafe()) {
    ostrel_common::productionPrint(
        "Should not have any tool active when aligning polylines with ground to avoid any ambiguity");
    co_return;
  }
  std::size_t total = 0;
  for (const auto& figure : state().figures) total += figure.as<PointCloudPolylineFigure>() ? 1 : 0;
  if (total == 0) co_return;
  const auto alive = aliveToken();
  auto closed = [&] { return !alive || isClosed(); };
  try {
    setActivityIndicator(ActivityIndicatorConfig{});
    auto pause = timers_.delay(std::chrono::milliseconds(300));
    co_await std::move(pause);
    const auto walked = state().figures.copy();
    std::vector<std::pair<Value<Figure>, Value<Figure>>> aligned;  // (walked figure, aligned figure)
    std::size_t k = 0;
    for (const auto& figure : walked) {
      if (closed()) co_return;
      const auto* polylineFigure = figure.as<PointCloudPolylineFigure>();
      if (!polylineFigure) continue;
      ++k;
      setActivityIndicator(ActivityIndicatorConfig{std::to_string(k) + " / " + std::to_string(total)});
      auto step = timers_.delay(std::chrono::milliseconds(20));
      co_await std::move(step);
      const auto& line = polylineFigure->polyline();
      auto aligning = groundAligner_(lidarSequence_.frames, line.points(), surfaceResolver_.get());
      auto points = co_await std::move(aligning);
      if (closed()) co_return;
      auto data = polylineFigure->data();
      data.polyline = line.updatePointPositionsBulk(points);
      aligned.emplace_back(figure, makeValue<PointCloudPolylineFigure>(polylineFigure->uid(), std::move(data),
                                                                       polylineFigure->classificationResults(),
                                                                       polylineFigure->attributes()));
    }
    if (closed()) co_return;
    // Figures changed while the alignment ran (by a tool or by the host) keep their change.
    auto figures = state().figures.copy();
    for (auto& figure : figures) {
      for (const auto& [walkedFigure, alignedFigure] : aligned) {
        if (figure.sameObject(walkedFigure)) figure = alignedFigure;
      }
    }
    auto next = state();
    next.figures = FigureList(std::move(figures));
    emit(std::move(next));
    if (!closed()) setActivityIndicator(std::nullopt);
  } catch (...) {
    if (!closed()) setActivityIndicator(std::nullopt);
    throw;
  }
}

void LidarUniversalEditorCubit::close() {
  isClosing_ = true;
  cuboidDocumentMutationBatchSubscription_.cancel();
  commits_.close();
  EditorCubit::close();
  lidarStates_.close();
}

}  // namespace annotation_editor

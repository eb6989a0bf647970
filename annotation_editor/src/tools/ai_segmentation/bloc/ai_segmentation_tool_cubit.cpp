#include "annotation_editor/src/tools/ai_segmentation/bloc/ai_segmentation_tool_cubit.h"

#include <QHash>
#include <chrono>
#include <cstdio>
#include <exception>

#include "annotation_editor/src/tools/ai_segmentation/ai_segmentation_tool_actions.h"
#include "annotation_editor/src/tools/image_tools_models/image_handles.h"
#include "board/src/board/transformations/board_transformation.h"
#include "ostrel_common/utils/production_print.h"
#include "platform/async/detached.h"

namespace annotation_editor {

using ostrel_common::InitializationProgress;
using ostrel_common::InitializationStage;
using ostrel_common::SegmentationPoint;
using ostrel_common::SegmentationServiceStatus;
using namespace std::chrono_literals;

namespace {

AiSegmentationPromptMode& sharedPromptMode() {
  static AiSegmentationPromptMode mode = AiSegmentationPromptMode::rect;
  return mode;
}

std::optional<std::string> statusText(SegmentationServiceStatus status) {
  switch (status) {
    case SegmentationServiceStatus::uninitialized: return "Service not initialized";
    case SegmentationServiceStatus::initializing: return "Initializing...";
    case SegmentationServiceStatus::ready:
    case SegmentationServiceStatus::processing: return std::nullopt;
    case SegmentationServiceStatus::error: return "Service error";
    case SegmentationServiceStatus::disposed: return "Service disposed";
  }
  return std::nullopt;
}

std::string oneDecimal(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

std::string pointText(QPointF p) { return "(" + oneDecimal(p.x()) + "," + oneDecimal(p.y()) + ")"; }

std::string ltrb(const QRectF& r) {
  return "LTRB(" + oneDecimal(r.left()) + "," + oneDecimal(r.top()) + "," + oneDecimal(r.left() + r.width()) + "," +
         oneDecimal(r.top() + r.height()) + ")";
}

// Cheap identity of the image bytes for the diagnostics line.
std::size_t fingerprint(const QByteArray* bytes) {
  if (!bytes || bytes->isEmpty()) return 0;
  const auto n = bytes->size();
  return qHashMulti(0, n, bytes->at(0), bytes->at(n / 3), bytes->at(2 * n / 3), bytes->at(n - 1));
}

bool isKey(const EditorKeyEvent& event, std::initializer_list<LogicalKey> keys) {
  for (auto k : keys) {
    if (event.logicalKey == k) return true;
  }
  return false;
}

constexpr LogicalKey kKeyR = 0x72;
constexpr LogicalKey kKeyP = 0x70;
constexpr std::initializer_list<LogicalKey> kMaskCyclingKeys = {0x5b, 0x2c, 0x5d, 0x2e};  // [ , ] .

bool isCancel(const Value<ToolAction>& action) {
  return action.as<CancelAiSegmentationToolAction>() || action.as<CancelAiSegmentationToolActionWithConfirmation>();
}
bool isMaskCycling(const Value<ToolAction>& action) {
  return action.as<NextMaskAiSegmentationToolAction>() || action.as<PreviousMaskAiSegmentationToolAction>();
}

// Shared by the two prompt handlers: the model picker, and the key answers (always handled).
class PromptHandler : public EditorCallbacksHandler {
 public:
  PromptHandler(AiSegmentationToolCubit& tool, std::function<QPointF(QPointF)> coordinates)
      : EditorCallbacksHandler(std::move(coordinates)), tool_(tool) {}

  HandlerAnswer onToolActionOptionSelected(const ToolStateValue& state, const Value<ToolAction>& action,
                                           const std::any& option) override {
    const auto* model = std::any_cast<ostrel_common::SegmentationModelType>(&option);
    if (!action.as<SelectSegmentationModelAction>() || !model) {
      return EditorCallbacksHandler::onToolActionOptionSelected(state, action, option);
    }
    platform::runDetached(tool_.selectSegmentationModel(*model));
    return ToolStateStream::empty();
  }

 protected:
  // Enter and the mask-cycling keys do nothing: no candidate masks reach the tool.
  HandlerAnswer answerKey(const EditorKeyEvent& event, LogicalKey switchKey, void (AiSegmentationToolCubit::*switchTo)()) {
    if (event.kind == EditorKeyEvent::Kind::down && !AiSegmentationToolCubit::isEnter(event) &&
        event.logicalKey == switchKey) {
      (tool_.*switchTo)();
    }
    return ToolStateStream::empty();
  }
  // Cancel, the mode switch and the mask cycling; none for other actions.
  HandlerAnswer answerAction(const Value<ToolAction>& action, bool isSwitch, void (AiSegmentationToolCubit::*switchTo)()) {
    if (isCancel(action)) {
      tool_.cancel();
      return ToolStateStream::empty();
    }
    if (isSwitch) {
      (tool_.*switchTo)();
      return ToolStateStream::empty();
    }
    if (isMaskCycling(action)) return ToolStateStream::empty();
    return std::nullopt;
  }

  AiSegmentationToolCubit& tool_;
};

class CollectingPointsHandler : public PromptHandler {
 public:
  using PromptHandler::PromptHandler;

  HandlerAnswer onPointerDown(PointerType type, QPointF global, QPointF local, const ToolStateValue& state) override {
    tool_.secondaryPressed = type == PointerType::secondary;
    if (type != PointerType::secondary) return ToolStateStream::empty();
    return addPoint(global, local, ostrel_common::SegmentationPointType::exclude, "onPointerDown EXCLUDE", state);
  }
  HandlerAnswer onTap(QPointF global, QPointF local, const ToolStateValue& state) override {
    if (tool_.secondaryPressed) {
      tool_.secondaryPressed = false;
      return ToolStateStream::empty();
    }
    return addPoint(global, local, ostrel_common::SegmentationPointType::include, "onTap INCLUDE", state);
  }
  HandlerAnswer onHandleTap(const ToolStateValue& state, const Value<Handle>& handle) override {
    const auto* point = handle.as<SegmentationPointHandle>();
    if (!point) return EditorCallbacksHandler::onHandleTap(state, handle);
    const auto& s = static_cast<const CollectingPointsAiSegmentationToolState&>(*state);
    if (s.processing().isProcessing) return ToolStateStream::empty();
    const SegmentationPoint removed{point->fields().position.x(), point->fields().position.y(),
                                    point->fields().type == SegmentationPointType::include
                                        ? ostrel_common::SegmentationPointType::include
                                        : ostrel_common::SegmentationPointType::exclude};
    std::vector<SegmentationPoint> points;
    for (const auto& p : s.points()) {
      if (!(p == removed)) points.push_back(p);
    }
    const bool any = !points.empty();
    auto next = s.copyWith({.figure = Value<Figure>(withEmptyData(s.figure())), .points = std::move(points), .clearPreview = true});
    if (any) tool_.scheduleInference();
    return ToolStateStream::of({next});
  }
  HandlerAnswer onToolActionSelected(const ToolStateValue&, const Value<ToolAction>& action) override {
    return answerAction(action, action.as<SwitchToRectModeAiSegmentationToolAction>() != nullptr,
                        &AiSegmentationToolCubit::switchToRectMode);
  }
  HandlerAnswer onKeyEvent(const ToolStateValue&, const EditorKeyEvent& event, const LogicalKeySet&) override {
    return answerKey(event, kKeyR, &AiSegmentationToolCubit::switchToRectMode);
  }

 private:
  HandlerAnswer addPoint(QPointF global, QPointF local, ostrel_common::SegmentationPointType type, const char* what,
                         const ToolStateValue& state) {
    const auto& s = static_cast<const CollectingPointsAiSegmentationToolState&>(*state);
    if (s.processing().isProcessing) return ToolStateStream::empty();
    const QPointF image = tool_.screenToImageCoords(global);
    ostrel_common::productionPrint(std::string("[SEGDBG] ") + what + " local=" + pointText(local) +
                                   " global=" + pointText(global) + " -> imageCoords=" + pointText(image));
    auto points = s.points();
    points.push_back({image.x(), image.y(), type});
    auto next = s.copyWith({.figure = Value<Figure>(withEmptyData(s.figure())), .points = std::move(points), .clearPreview = true});
    tool_.scheduleInference();
    return ToolStateStream::of({next});
  }
};

class DrawingRectHandler : public PromptHandler {
 public:
  using PromptHandler::PromptHandler;

  HandlerAnswer onPanStart(QPointF global, QPointF, const ToolStateValue& state) override {
    const auto& s = static_cast<const DrawingRectAiSegmentationToolState&>(*state);
    if (s.processing().isProcessing) return ToolStateStream::empty();
    dragStart_ = tool_.screenToImageCoords(global);
    return ToolStateStream::of({s.copyWith({.figure = Value<Figure>(withEmptyData(s.figure())),
                                            .dragStartPosition = dragStart_,
                                            .dragCurrentPosition = dragStart_,
                                            .clearPreview = true,
                                            .clearRect = true})});
  }
  HandlerAnswer onPanUpdate(QPointF global, QPointF, const ToolStateValue& state) override {
    if (!dragStart_) return ToolStateStream::empty();
    const auto& s = static_cast<const DrawingRectAiSegmentationToolState&>(*state);
    return ToolStateStream::of({s.copyWith({.dragStartPosition = dragStart_,
                                            .dragCurrentPosition = tool_.screenToImageCoords(global),
                                            .clearRect = true})});
  }
  HandlerAnswer onPanEnd(const ToolStateValue& state) override {
    if (!dragStart_) return ToolStateStream::empty();
    const auto& s = static_cast<const DrawingRectAiSegmentationToolState&>(*state);
    const QPointF start = *dragStart_;
    const QPointF end = s.dragCurrentPosition().value_or(start);
    const QRectF rect = QRectF(start, end).normalized();
    ostrel_common::productionPrint("[SEGDBG] onPanEnd RECT dragStart=" + pointText(start) + " dragEnd=" +
                                   pointText(end) + " rect=" + ltrb(rect) + " rectWxH=" + oneDecimal(rect.width()) +
                                   "x" + oneDecimal(rect.height()));
    dragStart_.reset();
    // The box is published before the run reads it.
    Value<ToolCubitState> next = s.copyWith({.rect = rect, .clearDrag = true});
    AiSegmentationToolCubit* tool = &tool_;
    return ToolStateStream([next, tool](std::shared_ptr<ToolStateSink> sink) {
      sink->add(next);
      tool->runInferenceNow();
    });
  }
  HandlerAnswer onHandleMoved(const ToolStateValue& state, const Value<Handle>& handle, PointerType type,
                              QPointF delta) override {
    const auto* corner = handle.as<SegmentationRectCornerHandle>();
    if (!corner) return EditorCallbacksHandler::onHandleMoved(state, handle, type, delta);
    const auto& s = static_cast<const DrawingRectAiSegmentationToolState&>(*state);
    if (s.processing().isProcessing || !s.rect()) return ToolStateStream::empty();
    if (!cornerStart_) cornerStart_ = corner->fields().position;
    const QPointF moved = *cornerStart_ + delta;
    const QRectF& r = *s.rect();
    double l = r.left(), t = r.top(), rt = r.left() + r.width(), b = r.top() + r.height();
    switch (corner->fields().corner) {
      case BoxCorner::topLeft: l = moved.x(), t = moved.y(); break;
      case BoxCorner::topRight: rt = moved.x(), t = moved.y(); break;
      case BoxCorner::bottomLeft: l = moved.x(), b = moved.y(); break;
      case BoxCorner::bottomRight: rt = moved.x(), b = moved.y(); break;
    }
    // Not normalised: a corner dragged past its opposite turns the box inside out.
    return ToolStateStream::of({s.copyWith({.figure = Value<Figure>(withEmptyData(s.figure())),
                                            .rect = QRectF(QPointF(l, t), QPointF(rt, b)),
                                            .clearPreview = true})});
  }
  HandlerAnswer onHandleMoveFinished(const ToolStateValue& state, const Value<Handle>& handle) override {
    if (!handle.as<SegmentationRectCornerHandle>()) return EditorCallbacksHandler::onHandleMoveFinished(state, handle);
    cornerStart_.reset();
    if (static_cast<const DrawingRectAiSegmentationToolState&>(*state).rect()) tool_.runInferenceNow();
    return ToolStateStream::empty();
  }
  HandlerAnswer onToolActionSelected(const ToolStateValue&, const Value<ToolAction>& action) override {
    return answerAction(action, action.as<SwitchToPointModeAiSegmentationToolAction>() != nullptr,
                        &AiSegmentationToolCubit::switchToPointMode);
  }
  HandlerAnswer onKeyEvent(const ToolStateValue&, const EditorKeyEvent& event, const LogicalKeySet&) override {
    return answerKey(event, kKeyP, &AiSegmentationToolCubit::switchToPointMode);
  }

 private:
  std::optional<QPointF> dragStart_;
  std::optional<QPointF> cornerStart_;
};

}  // namespace

// ---- the tool ----

AiSegmentationToolCubit::AiSegmentationToolCubit(ImageProvider imageProvider,
                                                 std::shared_ptr<SegmentationServiceRegistry> registry,
                                                 platform::TimerService& timers, const platform::Clock& clock,
                                                 BoardTransformationReader boardTransformation)
    : ToolCubitWithCallbackHandlers(makeValue<DeactivatedAiSegmentationToolState>(AiSegmentationServiceFields{})),
      imageProvider_(std::move(imageProvider)),
      registry_(std::move(registry)),
      timers_(timers),
      clock_(clock),
      boardTransformation_(boardTransformation ? std::move(boardTransformation)
                                               : BoardTransformationReader(editorBoardTransformation)) {
  service_ = registry_->getOrCreate(currentModel_);
  registry_->acquireWorker();
  subscribeToServiceStatus();
}

AiSegmentationToolCubit::~AiSegmentationToolCubit() { releaseWorkerOnce(); }

void AiSegmentationToolCubit::releaseWorkerOnce() {
  if (released_) return;
  released_ = true;
  // The registry is kept by the task, which may outlive this tool.
  platform::runDetached([registry = registry_]() -> QCoro::Task<> {
    auto release = registry->releaseWorker();
    co_await std::move(release);
  });
}

AiSegmentationPromptMode AiSegmentationToolCubit::lastPromptMode() { return sharedPromptMode(); }
void AiSegmentationToolCubit::resetLastPromptModeForTesting() { sharedPromptMode() = AiSegmentationPromptMode::rect; }

const AiSegmentationToolState& AiSegmentationToolCubit::aiState() const {
  return static_cast<const AiSegmentationToolState&>(*state());
}

AiSegmentationServiceFields AiSegmentationToolCubit::serviceFields(std::optional<std::string> message) const {
  return {service_->isReady(), currentModel_, std::move(message), std::nullopt};
}

void AiSegmentationToolCubit::bindTo(EditorCubit& editor) {
  ToolCubitWithCallbackHandlers::bindTo(editor);
  subscribeToServiceStatus();
}

void AiSegmentationToolCubit::subscribeToServiceStatus() {
  statusSubscription_ = service_->statusStream().listen([this](SegmentationServiceStatus s) { onServiceStatus(s); });
  initProgressSubscription_ =
      service_->initProgressStream().listen([this](const InitializationProgress& p) { onInitProgress(p); });
  const auto status = service_->status();
  if (status == SegmentationServiceStatus::ready) readyOnce_ = true;
  std::optional<std::string> message = statusText(status);
  if (status == SegmentationServiceStatus::error) message = service_->lastError().value_or("Service error");
  updateServiceStatus(service_->isReady(), message);
}

void AiSegmentationToolCubit::onServiceStatus(SegmentationServiceStatus status) {
  if (status == SegmentationServiceStatus::ready) readyOnce_ = true;
  if (status == SegmentationServiceStatus::uninitialized && state().as<ActiveAiSegmentationToolState>()) {
    maybeRestartLostWorker();
  }
  if (status == SegmentationServiceStatus::error) {
    updateServiceStatus(false, std::nullopt);  // keeps the failure text already shown
  } else {
    updateServiceStatus(status == SegmentationServiceStatus::ready, statusText(status));
  }
}

void AiSegmentationToolCubit::onInitProgress(const InitializationProgress& progress) {
  if (progress.stage == InitializationStage::failed) {
    updateServiceStatus(false, progress.userFriendlyError().value_or(progress.error.value_or("Initialization failed")));
  } else {
    updateServiceStatus(progress.stage == InitializationStage::completed, progress.message);
  }
}

void AiSegmentationToolCubit::updateServiceStatus(bool isReady, std::optional<std::string> message) {
  if (isClosed()) return;
  auto fields = aiState().service();
  fields.isServiceReady = isReady;
  if (message) fields.serviceStatusMessage = std::move(message);
  emit(aiState().withService(fields));
  if (!isReady || fields.errorMessage) return;
  if (const auto* points = state().as<CollectingPointsAiSegmentationToolState>()) {
    if (!points->processing().isProcessing && !points->points().empty()) scheduleInference();
  } else if (const auto* rect = state().as<DrawingRectAiSegmentationToolState>()) {
    if (!rect->processing().isProcessing && rect->rect()) runInferenceNow();
  }
}

void AiSegmentationToolCubit::maybeRestartLostWorker() {
  if (!readyOnce_ || workerRestarts_ >= 2) return;
  ++workerRestarts_;
  platform::runDetached([service = service_]() -> QCoro::Task<> {
    auto init = service->initialize();
    co_await std::move(init);
  });
}

void AiSegmentationToolCubit::cancelCurrentRequest() {
  ++generation_;
  debounce_.cancel();
  if (currentRequestId_) {
    platform::runDetached([service = service_, id = *currentRequestId_]() -> QCoro::Task<> {
      auto cancelled = service->cancel(id);
      co_await std::move(cancelled);
    });
    currentRequestId_.reset();
  }
  progressSubscription_ = platform::Subscription();
}

void AiSegmentationToolCubit::scheduleInference() {
  cancelCurrentRequest();
  debounce_ = timers_.singleShot(300ms, [this] { runInferenceNow(); });
}

void AiSegmentationToolCubit::runInferenceNow() { platform::runDetached(runInference()); }

std::optional<ostrel_common::SegmentationPrompt> AiSegmentationToolCubit::buildPromptFromState() const {
  if (const auto* points = state().as<CollectingPointsAiSegmentationToolState>()) {
    if (points->points().empty()) return std::nullopt;
    ostrel_common::SegmentationPrompt prompt;
    prompt.points = points->points();
    return prompt;
  }
  if (const auto* rect = state().as<DrawingRectAiSegmentationToolState>()) {
    if (rect->rect()) return ostrel_common::SegmentationPrompt::fromBoundingBox(*rect->rect());
  }
  return std::nullopt;
}

void AiSegmentationToolCubit::emitProcessing(const AiSegmentationProcessingState& processing,
                                             std::optional<std::string> error, bool clearError) {
  if (isClosed()) return;
  if (const auto* points = state().as<CollectingPointsAiSegmentationToolState>()) {
    emit(points->copyWith({.processing = processing, .errorMessage = std::move(error), .clearError = clearError}));
  } else if (const auto* rect = state().as<DrawingRectAiSegmentationToolState>()) {
    emit(rect->copyWith({.processing = processing, .errorMessage = std::move(error), .clearError = clearError}));
  }
}

QCoro::Task<> AiSegmentationToolCubit::runInference() {
  cancelCurrentRequest();
  const int generation = generation_;
  const auto alive = aliveToken();
  const auto superseded = [&] { return !alive || isClosed() || generation_ != generation; };
  if (!service_->isReady()) co_return;
  const auto prompt = buildPromptFromState();
  if (!prompt) co_return;
  const std::string id = "ai-seg-" + std::to_string(clock_.nowEpochMs());
  currentRequestId_ = id;
  emitProcessing({true, 0.0, std::nullopt}, std::nullopt, true);

  auto pause = timers_.delay(100ms);
  co_await std::move(pause);
  if (superseded()) co_return;
  progressSubscription_ = service_->progressStream().listen([this, id](const ostrel_common::SegmentationProgress& p) {
    if (p.requestId == id) emitProcessing({true, p.progress, p.stage}, std::nullopt, false);
  });

  ImageData image;
  std::optional<std::string> imageFailure;
  try {
    auto load = imageProvider_();
    image = co_await std::move(load);
  } catch (const std::exception& e) {
    imageFailure = e.what();
  } catch (...) {
    imageFailure = "Unknown error";
  }
  if (superseded()) co_return;
  if (imageFailure) {
    progressSubscription_ = platform::Subscription();
    emitProcessing(AiSegmentationProcessingState::idle(), imageFailure, false);
    currentRequestId_.reset();
    co_return;
  }

  std::string promptPoints;
  for (const auto& p : prompt->points) {
    if (!promptPoints.empty()) promptPoints += " ";
    promptPoints += std::string(ostrel_common::name(p.type)).substr(0, 3) + pointText(QPointF(p.x, p.y));
  }
  ostrel_common::productionPrint(
      "[SEGDBG] runInference req=" + id + " model=" + std::string(ostrel_common::name(currentModel_)) +
      " imageSize=" + std::to_string(image.size.width()) + "x" + std::to_string(image.size.height()) +
      " bytes=" + std::to_string(image.bytes ? image.bytes->size() : 0) +
      " fp=" + std::to_string(fingerprint(image.bytes.get())) +
      " provider=" + std::to_string(reinterpret_cast<std::uintptr_t>(&imageProvider_)) + " promptPts=[" + promptPoints +
      "] promptBox=" + (prompt->boundingBox ? ltrb(*prompt->boundingBox) : std::string("none")));

  ostrel_common::SegmentationRequest request;
  request.id = id;
  request.image = image.bytes;
  request.imageSize = image.size;
  request.prompt = *prompt;
  request.options.maskFormat = ostrel_common::SegmentationMaskFormat::rle;
  auto service = service_;
  auto run = service->segment(std::move(request));
  const auto result = co_await std::move(run);
  if (superseded()) co_return;
  progressSubscription_ = platform::Subscription();
  // A success ends the progress too: what the tool shows of it is not decided yet.
  std::optional<std::string> failure;
  if (const auto* f = std::get_if<ostrel_common::SegmentationFailure>(&result.value)) failure = f->message;
  emitProcessing(AiSegmentationProcessingState::idle(), failure, false);
  currentRequestId_.reset();
}

QCoro::Task<> AiSegmentationToolCubit::selectSegmentationModel(ostrel_common::SegmentationModelType model) {
  if (model == currentModel_ || isClosed()) co_return;
  cancelCurrentRequest();
  statusSubscription_ = platform::Subscription();
  initProgressSubscription_ = platform::Subscription();
  currentModel_ = model;
  service_ = registry_->getOrCreate(model);
  readyOnce_ = false;
  {
    auto fields = aiState().service();
    fields.currentModelType = model;
    fields.isServiceReady = service_->isReady();
    if (const auto* points = state().as<CollectingPointsAiSegmentationToolState>()) {
      emit(points->copyWith({.service = fields, .processing = AiSegmentationProcessingState::idle(), .clearPreview = true}));
    } else if (const auto* rect = state().as<DrawingRectAiSegmentationToolState>()) {
      emit(rect->copyWith({.service = fields, .processing = AiSegmentationProcessingState::idle(), .clearPreview = true}));
    } else {
      emit(aiState().withService(fields));
    }
  }
  subscribeToServiceStatus();
  if (!service_->isReady()) {
    const auto alive = aliveToken();
    auto pause = timers_.delay(100ms);
    co_await std::move(pause);
    if (!alive || isClosed()) co_return;
    auto service = service_;
    auto init = service->initialize();
    co_await std::move(init);
    if (!alive || isClosed() || service != service_) co_return;
    auto fields = aiState().service();
    fields.isServiceReady = service_->isReady();
    emit(aiState().withService(fields));
    co_return;
  }
  if (const auto* points = state().as<CollectingPointsAiSegmentationToolState>()) {
    if (!points->points().empty()) scheduleInference();
  } else if (const auto* rect = state().as<DrawingRectAiSegmentationToolState>()) {
    if (rect->rect()) runInferenceNow();
  }
}

void AiSegmentationToolCubit::activate(const Value<Figure>& figure) {
  const auto status = service_->status();
  if (status == SegmentationServiceStatus::uninitialized || status == SegmentationServiceStatus::error) {
    platform::runDetached([service = service_]() -> QCoro::Task<> {
      auto init = service->initialize();
      co_await std::move(init);
    });
  }
  const auto now = service_->status();
  std::optional<std::string> message = statusText(now);
  if (now == SegmentationServiceStatus::error && service_->lastError()) message = service_->lastError();
  Value<Figure> shown = figure.as<AiSegmentationFigure>() ? figure : Value<Figure>(newAiSegmentationFigure());
  if (sharedPromptMode() == AiSegmentationPromptMode::points) {
    emit(makeValue<CollectingPointsAiSegmentationToolState>(shown, serviceFields(message),
                                                             AiSegmentationProcessingState::idle(),
                                                             std::vector<SegmentationPoint>{}));
  } else {
    emit(makeValue<DrawingRectAiSegmentationToolState>(shown, serviceFields(message),
                                                        AiSegmentationProcessingState::idle(), std::nullopt));
  }
}

void AiSegmentationToolCubit::onDeactivated() {
  cancelCurrentRequest();
  if (isClosed()) return;
  emit(makeValue<DeactivatedAiSegmentationToolState>(serviceFields(aiState().serviceStatusMessage())));
}

void AiSegmentationToolCubit::switchToRectMode() {
  const auto* points = state().as<CollectingPointsAiSegmentationToolState>();
  if (!points) return;
  sharedPromptMode() = AiSegmentationPromptMode::rect;
  cancelCurrentRequest();
  emit(makeValue<DrawingRectAiSegmentationToolState>(points->figure(),
                                                      serviceFields(points->serviceStatusMessage()),
                                                      AiSegmentationProcessingState::idle(), std::nullopt));
}

void AiSegmentationToolCubit::switchToPointMode() {
  const auto* rect = state().as<DrawingRectAiSegmentationToolState>();
  if (!rect) return;
  sharedPromptMode() = AiSegmentationPromptMode::points;
  cancelCurrentRequest();
  emit(makeValue<CollectingPointsAiSegmentationToolState>(rect->figure(), serviceFields(rect->serviceStatusMessage()),
                                                           AiSegmentationProcessingState::idle(),
                                                           std::vector<SegmentationPoint>{}));
}

void AiSegmentationToolCubit::cancel() {
  cancelCurrentRequest();
  onDeactivated();
}

bool AiSegmentationToolCubit::isEnter(const EditorKeyEvent& event) {
  return event.kind == EditorKeyEvent::Kind::down &&
         isKey(event, {logical_keys::enter, logical_keys::numpadEnter});
}

QPointF AiSegmentationToolCubit::screenToImageCoords(QPointF global) {
  const auto transformation = boardTransformation_(editorCubit());
  const QPointF board = transformation.globalOffsetToBoard(global);
  try {
    const auto& size = transformation.widgetAndWindowSize();
    const QRectF visible = transformation.boardViewport().rect;
    ostrel_common::productionPrint(
        "[SEGDBG] coordMap globalIn=" + pointText(global) + " board=" + pointText(board) + " scale=" +
        oneDecimal(transformation.canvasScale()) + " view=" + ltrb(size.widgetRect) + " window=" +
        oneDecimal(size.windowSize.width()) + "x" + oneDecimal(size.windowSize.height()) + " visible=" + ltrb(visible));
  } catch (...) {
  }
  return board;
}

void AiSegmentationToolCubit::close() {
  if (isClosed()) return;
  debounce_.cancel();
  statusSubscription_ = platform::Subscription();
  initProgressSubscription_ = platform::Subscription();
  cancelCurrentRequest();
  releaseWorkerOnce();
  ToolCubitWithCallbackHandlers::close();
}

EditorCallbacksHandlers AiSegmentationToolCubit::createEditorCallbacksHandlers(EditorCubit&) {
  auto coordinates = [this](QPointF p) { return processCoordinates(p); };
  return {{typeid(DeactivatedAiSegmentationToolState), std::make_shared<EditorCallbacksHandler>(coordinates)},
          {typeid(CollectingPointsAiSegmentationToolState), std::make_shared<CollectingPointsHandler>(*this, coordinates)},
          {typeid(DrawingRectAiSegmentationToolState), std::make_shared<DrawingRectHandler>(*this, coordinates)}};
}

}  // namespace annotation_editor

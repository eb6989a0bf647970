#include "annotation_editor/src/editor_actions/submit_editor_action_cubit.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace annotation_editor {
namespace {

bool defaultSubmitAvailability(const EditorCubitState& state) {
  return !state.activeFigureToolState && !state.figures.empty();
}

bool canDeactivateNow(const FigureToolCubitState& state) {
  const auto result = state.canDeactivate();
  return result && result.as<CanDeactivateDeactivationResult>();
}

}  // namespace

Value<EditorActionCubitState> SubmitEditorActionState::copyWith(
    std::optional<bool> isAvailable, std::optional<std::vector<Value<Figure>>> submittedFigures) const {
  const bool submitted = submittedFigures.has_value();
  return makeValue<SubmitEditorActionState>(isAvailable.value_or(this->isAvailable()),
                                            submitted ? submissionCount_ + 1 : submissionCount_,
                                            submitted ? std::move(submittedFigures) : submittedFigures_);
}

SubmitEditorActionCubit::SubmitEditorActionCubit(AvailabilityCheck isAvailable)
    : EditorActionCubit(makeValue<SubmitEditorActionState>(),
                        isAvailable ? std::move(isAvailable) : AvailabilityCheck(defaultSubmitAvailability)) {}

QCoro::Task<> SubmitEditorActionCubit::onTriggered() {
  EditorCubit& editor = editorCubit();
  const auto self = alive_.token();
  const auto editorAlive = editor.aliveToken();
  const auto& active = editor.state().activeFigureToolState;
  if (active && canDeactivateNow(*active)) {
    auto finish = editor.onFigureToolFinished(true);
    co_await std::move(finish);
    if (!self || !editorAlive) co_return;
  }
  // One turn of the event loop, so that the states of the finished tool have reached the editor.
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  if (!self || !editorAlive || isClosed()) co_return;
  emit(submitState().copyWith(std::nullopt, editor.state().figures.copy()));
}

bool showSubmitWheneverToolCanBeDeactivated(const EditorCubitState& state) {
  return !state.activeFigureToolState || canDeactivateNow(*state.activeFigureToolState);
}

SubmitEditorActionCubitProviderBase::SubmitEditorActionCubitProviderBase(
    SubmitCallback submit, EditorActionCubit::AvailabilityCheck isAvailable,
    std::shared_ptr<SubmitEditorActionCubit> existing, FailureCallback onSubmitFailed)
    : submit_(std::move(submit)),
      isAvailable_(std::move(isAvailable)),
      cubit_(std::move(existing)),
      ownsCubit_(!cubit_),
      onSubmitFailed_(std::move(onSubmitFailed)) {
  if (cubit_) cubit();
}

SubmitEditorActionCubitProviderBase::~SubmitEditorActionCubitProviderBase() {
  subscription_.cancel();
  if (cubit_ && ownsCubit_) cubit_->close();
}

const std::shared_ptr<SubmitEditorActionCubit>& SubmitEditorActionCubitProviderBase::cubit() {
  if (!cubit_) cubit_ = std::make_shared<SubmitEditorActionCubit>(isAvailable_);
  if (!subscription_.isActive()) {
    lastCount_ = cubit_->submitState().submissionCount();
    subscription_ = cubit_->listen([this](const Value<EditorActionCubitState>& next) { onState(next); });
  }
  return cubit_;
}

void SubmitEditorActionCubitProviderBase::onState(const Value<EditorActionCubitState>& next) {
  const auto& state = stateAs<SubmitEditorActionState>(next);
  const bool newSubmission = state.submittedFigures() && state.submissionCount() != lastCount_;
  lastCount_ = state.submissionCount();
  if (!newSubmission) return;
  const auto& figures = *state.submittedFigures();
  const auto unexpected = unexpectedFigureTypes(figures);
  if (!unexpected.empty()) {
    std::string names;
    for (const auto& name : unexpected) names += (names.empty() ? "" : ", ") + name;
    reportProgrammingError("There are unexpected figures in callback. Expected: " + expectedTypeName() + ". Got: {" +
                           names + "}");
  }
  platform::runDetached(runSubmission(figures));
}

QCoro::Task<> SubmitEditorActionCubitProviderBase::runSubmission(std::vector<Value<Figure>> figures) {
  if (!submit_) co_return;
  const auto alive = alive_.token();
  ++pending_;
  std::exception_ptr failure;
  try {
    auto task = submit_(std::move(figures));
    co_await std::move(task);
  } catch (...) {
    failure = std::current_exception();
  }
  // The host's screen may be gone by now: its answer changes nothing then.
  if (!alive) co_return;
  --pending_;
  if (!failure) co_return;
  ostrel_telemetry::debugPrintException(failure);
  if (onSubmitFailed_) onSubmitFailed_(failure);
}

EditorActionConfig CommonSubmitButtonConfig::buildSubmitButtonConfig(std::shared_ptr<SubmitEditorActionCubit> cubit) {
  return {std::move(cubit), [](const Value<EditorActionCubitState>& state) -> Value<EditorLayoutElement> {
            return makeValue<EditorActionEditorLayoutElement>(
                makeValue<IconButtonPresentation>(IconButtonFields{.icon = 0xF1D8}, kElementKey), state->id());
          }};
}

EditorActionConfig CommonSubmitButtonConfig::buildSubmitButtonConfigTextBase(
    std::shared_ptr<SubmitEditorActionCubit> cubit, std::optional<std::string> text) {
  const std::string label = text.value_or("Save and submit");
  return {std::move(cubit), [label](const Value<EditorActionCubitState>& state) -> Value<EditorLayoutElement> {
            return makeValue<EditorActionEditorLayoutElement>(
                makeValue<TextButtonPresentation>(label, std::nullopt, std::nullopt, true, true, kElementKey),
                state->id());
          }};
}

}  // namespace annotation_editor

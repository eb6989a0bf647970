#include "annotation_editor/src/lidar/lidar_editor_submission.h"

#include <stdexcept>

#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace annotation_editor {

LidarEditorSubmission::LidarEditorSubmission(WorkSubmissionHandler handler, AnnotationModificationsSubmissionCubit* submissions,
                                             Figures baseline, FrameKeyToDatasetItemUid frameKeyToDatasetItemUid,
                                             LidarEditorSubmissionTexts texts, std::function<void(SubmissionNotice)> notify,
                                             BeforeSubmit onBeforeWorkSubmitted)
    : handler_(std::move(handler)),
      submissions_(submissions),
      figuresWhenLastDiffCalculated_(std::move(baseline)),
      frameKeyToDatasetItemUid_(std::move(frameKeyToDatasetItemUid)),
      texts_(std::move(texts)),
      notify_(std::move(notify)),
      onBeforeWorkSubmitted_(std::move(onBeforeWorkSubmitted)) {
  if (std::holds_alternative<UniversalWorkSubmissionHandler>(handler_) && !submissions_) {
    throw std::invalid_argument("Saving changes needs a submission state holder");
  }
  if (submissions_) {
    lastState_ = submissions_->state();
    subscription_ = submissions_->listen([this](const AnnotationModificationsSubmissionCubitState& state) {
      const auto previous = std::exchange(lastState_, state);
      onSubmissionState(previous, state);
    });
  }
}

QCoro::Task<> LidarEditorSubmission::submit(Figures figures) {
  if (onBeforeWorkSubmitted_ && onBeforeWorkSubmitted_(figures) != std::optional<bool>(true)) co_return;
  if (const auto* callback = std::get_if<CallbackWorkSubmissionHandler>(&handler_)) {
    try {
      callback->onSubmitted(figures);
    } catch (...) {
      ostrel_telemetry::debugPrintException(std::current_exception());
      throw;
    }
    co_return;
  }
  auto saving = onWorkSubmitted(std::move(figures));
  co_await std::move(saving);
}

QCoro::Task<> LidarEditorSubmission::onWorkSubmitted(Figures figures) {
  if (submissions_->state().submission.inProgress) co_return;
  figuresInFlight_.reset();
  std::vector<DatasetObjectEdition> modifications;
  try {
    modifications = getFigureModifications(figures, figuresWhenLastDiffCalculated_, frameKeyToDatasetItemUid_);
  } catch (...) {
    // Figures that cannot be written as editions: nothing is sent and the user is told.
    ostrel_telemetry::debugPrintException(std::current_exception());
    notify_({SubmissionNotice::Kind::error, "Failed to submit annotations", std::nullopt, {}});
    co_return;
  }
  figuresInFlight_ = std::move(figures);
  auto submission = submissions_->submitModifications(std::move(modifications));
  co_await std::move(submission);
}

void LidarEditorSubmission::onExternalFiguresUpdated(const Figures& figures) {
  if (!figuresInFlight_) figuresWhenLastDiffCalculated_ = figures;
}

void LidarEditorSubmission::onSubmissionState(const AnnotationModificationsSubmissionCubitState& previous,
                                              const AnnotationModificationsSubmissionCubitState& current) {
  const auto& now = current.submission;
  if (now.error && !ostrel_common::sameFailure(now.error, previous.submission.error)) {
    figuresInFlight_.reset();
    if (ostrel_common::isStorageWriteFrozenError(now.error)) {
      auto* submissions = submissions_;
      notify_({SubmissionNotice::Kind::info, texts_.storageFrozenMessage, texts_.retryLabel,
               [submissions] { platform::runDetached(submissions->retryLastSubmission()); }});
    } else {
      bool nothingToSubmit = false;
      try {
        std::rethrow_exception(now.error);
      } catch (const NoModificationsToSubmitException&) {
        nothingToSubmit = true;
      } catch (...) {
      }
      notify_({SubmissionNotice::Kind::error, nothingToSubmit ? "No changes to submit" : "Failed to submit annotations",
               std::nullopt, {}});
    }
  }
  if (now.data && now.data != previous.submission.data) {
    notify_({SubmissionNotice::Kind::success, "Successfully submitted annotations", std::nullopt, {}});
    if (figuresInFlight_) figuresWhenLastDiffCalculated_ = std::move(*figuresInFlight_);
    figuresInFlight_.reset();
  }
}

void notifyEditorOnFrameSelectionChange(LidarUniversalEditorCubit& editor, const std::optional<LidarFrameKey>& selected) {
  if (!selected) {
    ostrel_telemetry::debugPrintException(std::runtime_error("Editor does not support no selected frame"));
    return;
  }
  editor.onActiveFrameChanged(*selected);
}

platform::Subscription followFrameSelection(ostrel_common::FrameSelectionAndVisibilityControllerCubit& frames,
                                            LidarUniversalEditorCubit& editor) {
  auto previous = std::make_shared<ostrel_common::SelectedFrameState>(frames.state().selectedFrameState);
  return frames.listen([previous, &editor](const ostrel_common::FrameSelectionAndVisibilityControllerState& state) {
    if (state.selectedFrameState == *previous) return;
    *previous = state.selectedFrameState;
    notifyEditorOnFrameSelectionChange(editor, state.selectedFrameState.frame);
  });
}

}  // namespace annotation_editor

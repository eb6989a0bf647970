#include "annotation_editor/src/lidar/annotation_modifications_submission_cubit.h"

#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace annotation_editor {

using Resource = ostrel_common::AsyncResource<AnnotationModificationsSubmissionCubit::Editions>;

AnnotationModificationsSubmissionCubit::AnnotationModificationsSubmissionCubit(
    ostrel_common::DatasetOrSliceId datasetOrSliceId, ostrel_common::DatasetBulkEditionRepository& repository,
    platform::TimerService& timers)
    : Cubit(AnnotationModificationsSubmissionCubitState{Resource::idle()}),
      repository_(repository),
      datasetOrSliceId_(std::move(datasetOrSliceId)),
      storageFreezeRetryTimer_(timers) {}

QCoro::Task<> AnnotationModificationsSubmissionCubit::submitModifications(Editions modifications) {
  if (state().submission.inProgress || isClosed()) co_return;
  storageFreezeRetryTimer_.cancel();
  if (modifications.empty()) {
    emit({Resource::failed(std::make_exception_ptr(NoModificationsToSubmitException()))});
    co_return;
  }
  lastSubmittedModifications_ = modifications;
  const int generation = ++generation_;
  emit({Resource::loading()});

  const auto alive = aliveToken();
  std::exception_ptr failure;
  try {
    auto request = repository_.bulkEditDatasetAnnotations(std::move(modifications), datasetOrSliceId_);
    auto saved = co_await std::move(request);
    if (!alive || isClosed() || generation != generation_) co_return;
    emit({Resource::loaded(std::move(saved))});
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  ostrel_telemetry::debugPrintException(failure);
  if (!alive || isClosed() || generation != generation_) co_return;
  emit({Resource::failed(failure)});
  if (ostrel_common::isStorageWriteFrozenError(failure)) {
    storageFreezeRetryTimer_.schedule(failure, [this] { platform::runDetached(retryLastSubmission()); });
  }
}

QCoro::Task<> AnnotationModificationsSubmissionCubit::retryLastSubmission() {
  if (!lastSubmittedModifications_) co_return;
  auto submission = submitModifications(*lastSubmittedModifications_);
  co_await std::move(submission);
}

void AnnotationModificationsSubmissionCubit::close() {
  storageFreezeRetryTimer_.cancel();
  ++generation_;
  Cubit::close();
}

}  // namespace annotation_editor

#pragma once
// Sends one list of dataset object editions to the server in one bulk-edition request and keeps
// the outcome for the screen. It remembers the last list it sent so that the same save can be
// repeated, and repeats it by itself when the server refuses the write because storage is frozen.
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <vector>

#include "ostrel_api/generated/models_03.h"
#include "ostrel_common/storage/storage_freeze_retry.h"
#include "ostrel_common/tasks/dataset_bulk_edition_repository.h"
#include "ostrel_common/utils/async_resource.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

// The error of a submission that had nothing to save.
class NoModificationsToSubmitException : public std::exception {
 public:
  const char* what() const noexcept override { return "No modifications to submit"; }
};

struct AnnotationModificationsSubmissionCubitState {
  ostrel_common::AsyncResource<std::vector<ostrel_api::DatasetObjectEdition>> submission;
  bool operator==(const AnnotationModificationsSubmissionCubitState&) const = default;
};

class AnnotationModificationsSubmissionCubit : public platform::Cubit<AnnotationModificationsSubmissionCubitState> {
 public:
  using Editions = std::vector<ostrel_api::DatasetObjectEdition>;

  AnnotationModificationsSubmissionCubit(ostrel_common::DatasetOrSliceId datasetOrSliceId,
                                         ostrel_common::DatasetBulkEditionRepository& repository,
                                         platform::TimerService& timers);

  // Completes when the submission has ended; ignored while another one is sending.
  QCoro::Task<> submitModifications(Editions modifications);
  // Sends the last non-empty list again; nothing when there has been none.
  QCoro::Task<> retryLastSubmission();
  const std::optional<Editions>& lastSubmittedModifications() const { return lastSubmittedModifications_; }
  bool isRetryPending() const { return storageFreezeRetryTimer_.isPending(); }

  void close() override;

 private:
  ostrel_common::DatasetBulkEditionRepository& repository_;
  ostrel_common::DatasetOrSliceId datasetOrSliceId_;
  std::optional<Editions> lastSubmittedModifications_;
  ostrel_common::StorageFreezeRetryTimer storageFreezeRetryTimer_;
  // Raised by every submission that starts and by close: an answer of an older one is stale.
  int generation_ = 0;
};

}  // namespace annotation_editor

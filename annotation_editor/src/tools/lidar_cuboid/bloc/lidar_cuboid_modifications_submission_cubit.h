#pragma once
// Saves the changed and removed cuboids of a dataset as dataset object editions, one save at a
// time, and repeats the save by itself when the server refuses it because storage is frozen.
// The caller computes what changed and says how to repeat a save (retryLastSubmission), so a
// repeat always sends the edits as they are then; a failed save leaves the edits where they are.
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

#include "ostrel_api/generated/models_03.h"
#include "ostrel_common/storage/storage_freeze_retry.h"
#include "ostrel_common/tasks/dataset_bulk_edition_repository.h"
#include "ostrel_common/utils/async_resource.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

struct LidarCuboidModificationsSubmissionCubitState {
  ostrel_common::AsyncResource<std::vector<ostrel_api::DatasetObjectEdition>> submission;
  bool operator==(const LidarCuboidModificationsSubmissionCubitState&) const = default;
};

class LidarCuboidModificationsSubmissionCubit : public platform::Cubit<LidarCuboidModificationsSubmissionCubitState> {
 public:
  using Editions = std::vector<ostrel_api::DatasetObjectEdition>;

  LidarCuboidModificationsSubmissionCubit(ostrel_common::DatasetId datasetId,
                                          ostrel_common::DatasetBulkEditionRepository& repository,
                                          platform::TimerService& timers);
  // For screens that only view cuboids: submissions do nothing.
  static std::unique_ptr<LidarCuboidModificationsSubmissionCubit> noOp(platform::TimerService& timers);

  // Completes when the attempt has ended, never with an error; dropped while one runs.
  QCoro::Task<> submitModifications(std::vector<ostrel_common::CuboidDeletionRecord> removedCuboids,
                                    std::vector<ostrel_common::CuboidUpsertRecord> changedCuboids,
                                    ostrel_common::DatasetBulkEditionRepository::ChunkCallback onChunkCommitted = {},
                                    Editions furtherEditions = {});
  // Repeats the last submission through retryLastSubmission now, unless one is running.
  void retryNow();
  bool isRetryPending() const { return retryTimer_.isPending(); }

  // Set by the caller before each submission: repeats that whole submission.
  std::function<void()> retryLastSubmission;

  void close() override;

 private:
  LidarCuboidModificationsSubmissionCubit(std::optional<ostrel_common::DatasetId> datasetId,
                                          ostrel_common::DatasetBulkEditionRepository* repository,
                                          platform::TimerService& timers);

  ostrel_common::DatasetBulkEditionRepository* repository_;
  std::optional<ostrel_common::DatasetId> datasetId_;
  ostrel_common::StorageFreezeRetryTimer retryTimer_;
};

}  // namespace annotation_editor

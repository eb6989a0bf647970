#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_modifications_submission_cubit.h"

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

using Resource = ostrel_common::AsyncResource<LidarCuboidModificationsSubmissionCubit::Editions>;

LidarCuboidModificationsSubmissionCubit::LidarCuboidModificationsSubmissionCubit(
    std::optional<ostrel_common::DatasetId> datasetId, ostrel_common::DatasetBulkEditionRepository* repository,
    platform::TimerService& timers)
    : Cubit(LidarCuboidModificationsSubmissionCubitState{Resource::idle()}),
      repository_(repository),
      datasetId_(std::move(datasetId)),
      retryTimer_(timers) {}

LidarCuboidModificationsSubmissionCubit::LidarCuboidModificationsSubmissionCubit(
    ostrel_common::DatasetId datasetId, ostrel_common::DatasetBulkEditionRepository& repository,
    platform::TimerService& timers)
    : LidarCuboidModificationsSubmissionCubit(std::optional<ostrel_common::DatasetId>(std::move(datasetId)), &repository,
                                              timers) {}

std::unique_ptr<LidarCuboidModificationsSubmissionCubit> LidarCuboidModificationsSubmissionCubit::noOp(
    platform::TimerService& timers) {
  return std::unique_ptr<LidarCuboidModificationsSubmissionCubit>(
      new LidarCuboidModificationsSubmissionCubit(std::nullopt, nullptr, timers));
}

QCoro::Task<> LidarCuboidModificationsSubmissionCubit::submitModifications(
    std::vector<ostrel_common::CuboidDeletionRecord> removedCuboids,
    std::vector<ostrel_common::CuboidUpsertRecord> changedCuboids,
    ostrel_common::DatasetBulkEditionRepository::ChunkCallback onChunkCommitted, Editions furtherEditions) {
  if (!repository_ || !datasetId_ || isClosed() || state().submission.inProgress) co_return;
  retryTimer_.cancel();
  emit({Resource::loading()});

  const auto alive = aliveToken();
  std::exception_ptr failure;
  try {
    auto save = repository_->bulkEditCuboidAnnotations(*datasetId_, std::move(removedCuboids), std::move(changedCuboids),
                                                       std::move(onChunkCommitted), std::move(furtherEditions));
    auto accepted = co_await std::move(save);
    if (!alive || isClosed()) co_return;
    emit({Resource::loaded(std::move(accepted))});
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  ostrel_telemetry::debugPrintException(failure);
  if (!alive || isClosed()) co_return;
  emit({Resource::failed(failure)});
  if (ostrel_common::isStorageWriteFrozenError(failure)) retryTimer_.schedule(failure, [this] { retryNow(); });
}

void LidarCuboidModificationsSubmissionCubit::retryNow() {
  retryTimer_.cancel();
  if (isClosed() || state().submission.inProgress) return;
  if (retryLastSubmission) retryLastSubmission();
}

void LidarCuboidModificationsSubmissionCubit::close() {
  retryTimer_.cancel();
  Cubit::close();
}

}  // namespace annotation_editor

#include "ostrel_common/tasks/dataset_bulk_edition_repository.h"

#include <stdexcept>

#include "ostrel_api/client/api_http_exception.h"

namespace ostrel_common {

using Edition = DatasetBulkEditionRepository::Edition;

QCoro::Task<std::vector<Edition>> DatasetBulkEditionRepository::bulkEditDatasetAnnotations(
    std::vector<Edition> editions, DatasetOrSliceId target, ChunkCallback onChunkCommitted) {
  if (!std::holds_alternative<DatasetId>(target)) throw std::runtime_error("Not supported yet");
  const DatasetId dataset = std::get<DatasetId>(target);
  if (editions.empty()) co_return std::vector<Edition>{};
  if (!onChunkCommitted) {
    auto whole = postChunk(dataset, std::move(editions));
    std::vector<Edition> answer = co_await std::move(whole);
    co_return answer;
  }
  std::vector<Edition> result;
  for (std::size_t start = 0; start < editions.size(); start += kChunkSize) {
    const auto end = std::min(editions.size(), start + kChunkSize);
    std::vector<Edition> chunk(editions.begin() + static_cast<std::ptrdiff_t>(start),
                               editions.begin() + static_cast<std::ptrdiff_t>(end));
    auto posting = postChunk(dataset, chunk);
    std::vector<Edition> answer = co_await std::move(posting);
    result.insert(result.end(), answer.begin(), answer.end());
    onChunkCommitted(chunk);
  }
  co_return result;
}

QCoro::Task<std::vector<Edition>> DatasetBulkEditionRepository::postChunk(DatasetId dataset,
                                                                          std::vector<Edition> chunk) {
  for (int attempt = 1;; ++attempt) {
    if (attempt > 1) {
      auto wait = timers_.delay(std::chrono::milliseconds(500 * (attempt - 1)));
      co_await std::move(wait);
    }
    const auto started = clock_.monotonic();
    std::exception_ptr error;
    bool retryable = true;
    try {
      auto call = api_.datasetsOwnerNameSlugBulkEditionPost(dataset.owner, dataset.slug, chunk);
      auto response = co_await std::move(call);
      if (response.isSuccessful()) {
        std::vector<Edition> answer = response.body.value_or(std::vector<Edition>{});
        co_return answer;
      }
      const int status = response.statusCode();
      retryable = status == 408 || status == 429 || status >= 500;
      error = std::make_exception_ptr(ostrel_api::ApiHttpException::fromResponse(response));
    } catch (...) {
      error = std::current_exception();
    }
    // A slow failure is not tried again: the server may still be working on it.
    const bool slow = clock_.monotonic() - started >= std::chrono::seconds(30);
    if (!retryable || slow || attempt >= kAttempts) std::rethrow_exception(error);
  }
}

std::vector<Edition> DatasetBulkEditionRepository::cuboidEditions(const std::vector<CuboidDeletionRecord>& deletions,
                                                                  const std::vector<CuboidUpsertRecord>& upserts,
                                                                  std::vector<Edition> further) {
  std::vector<Edition> editions = std::move(further);
  for (const auto& u : upserts) {
    Edition e;
    e.dataset_item_uid = u.datasetItemUid;
    e.action = ostrel_api::DatasetObjectEditionAction::upsert;
    e.duration = 0;
    e.object_uuid = u.cuboid.objectId().toString(QUuid::WithoutBraces).toStdString();
    e.object_type = ostrel_api::DatasetObjectEditionObjectType::cuboid;
    e.object_name = u.cuboid.label();
    e.object_name_plural = u.cuboid.label();
    e.object_data = ostrel_api::JsonValue(ostrel_api::Json(u.cuboid.toJson()));
    e.origin = u.origin;
    if (u.originalCreationGeometry) {
      e.original_snapshot = ostrel_api::JsonValue(ostrel_api::Json(u.originalCreationGeometry->toJson()));
    }
    e.fr_class_changed = u.frClassChanged;
    editions.push_back(std::move(e));
  }
  for (const auto& d : deletions) {
    Edition e;
    e.dataset_item_uid = d.datasetItemUid;
    e.action = ostrel_api::DatasetObjectEditionAction::delete_;
    e.duration = 0;
    e.object_uuid = d.cuboidUid.toString(QUuid::WithoutBraces).toStdString();
    e.object_type = ostrel_api::DatasetObjectEditionObjectType::cuboid;
    editions.push_back(std::move(e));
  }
  return editions;
}

QCoro::Task<std::vector<Edition>> DatasetBulkEditionRepository::bulkEditCuboidAnnotations(
    DatasetId dataset, std::vector<CuboidDeletionRecord> deletions, std::vector<CuboidUpsertRecord> upserts,
    ChunkCallback onChunkCommitted, std::vector<Edition> further) {
  auto call = bulkEditDatasetAnnotations(cuboidEditions(deletions, upserts, std::move(further)), dataset,
                                         std::move(onChunkCommitted));
  std::vector<Edition> answer = co_await std::move(call);
  co_return answer;
}

}  // namespace ostrel_common

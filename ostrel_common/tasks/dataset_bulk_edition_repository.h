#pragma once
// Saves annotation editions of dataset objects through the dataset's bulk-edition endpoint,
// optionally in chunks of 100 with a callback after each committed chunk, retrying transient
// failures a bounded number of times.
#include <QUuid>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <qcoro/qcorotask.h>

#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"
#include "ostrel_common/models/sequence_status/sequence_meta.h"
#include "platform/async/clock.h"
#include "platform/async/timer_service.h"

namespace ostrel_common {

struct SliceId {
  std::string uid;
};
using DatasetOrSliceId = std::variant<DatasetId, SliceId>;

struct CuboidUpsertRecord {
  PointCloudCuboid cuboid;
  std::string datasetItemUid;
  bool frClassChanged = false;
  std::optional<ostrel_api::DatasetObjectEditionOrigin> origin;
  std::optional<PointCloudCuboid> originalCreationGeometry;
};
struct CuboidDeletionRecord {
  QUuid cuboidUid;
  std::string datasetItemUid;
};

class DatasetBulkEditionRepository {
 public:
  using Edition = ostrel_api::DatasetObjectEdition;
  using ChunkCallback = std::function<void(const std::vector<Edition>&)>;
  static constexpr std::size_t kChunkSize = 100;
  static constexpr int kAttempts = 3;

  DatasetBulkEditionRepository(ostrel_api::Swagger api, platform::TimerService& timers, const platform::Clock& clock)
      : api_(std::move(api)), timers_(timers), clock_(clock) {}
  virtual ~DatasetBulkEditionRepository() = default;

  virtual QCoro::Task<std::vector<Edition>> bulkEditDatasetAnnotations(std::vector<Edition> editions,
                                                                       DatasetOrSliceId target,
                                                                       ChunkCallback onChunkCommitted = {});
  QCoro::Task<std::vector<Edition>> bulkEditCuboidAnnotations(DatasetId dataset,
                                                              std::vector<CuboidDeletionRecord> deletions,
                                                              std::vector<CuboidUpsertRecord> upserts,
                                                              ChunkCallback onChunkCommitted,
                                                              std::vector<Edition> further);
  // The edition list a cuboid save sends: the caller's editions, the upserts, the deletions.
  static std::vector<Edition> cuboidEditions(const std::vector<CuboidDeletionRecord>& deletions,
                                             const std::vector<CuboidUpsertRecord>& upserts,
                                             std::vector<Edition> further);

 private:
  QCoro::Task<std::vector<Edition>> postChunk(DatasetId dataset, std::vector<Edition> chunk);

  ostrel_api::Swagger api_;
  platform::TimerService& timers_;
  const platform::Clock& clock_;
};

}  // namespace ostrel_common

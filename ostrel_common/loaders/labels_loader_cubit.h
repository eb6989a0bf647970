#pragma once
// Per-point segmentation labels of the frames of a lidar sequence, one label file (".oll") per
// frame. A load fetches all files as one batch and publishes them at once; frames whose file did
// not load are listed apart and can be retried one by one. The labels of the first load are
// kept so that a viewer coming back from a historic version gets them without downloading.
#include <QUrl>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <qcoro/qcorotask.h>

#include "olf/ostrel_binary_http.h"
#include "ostrel_common/loaders/frame_batch.h"
#include "ostrel_common/loaders/loader_support.h"
#include "ostrel_common/models/lidar_camera_image/lidar_camera_image.h"
#include "ostrel_common/utils/async_resource.h"
#include "platform/state/cubit.h"

namespace ostrel_common {

// The labels of one frame, shared between states without copying the arrays.
using FrameLabels = SharedValue<ListBasedSegmentationData>;

using LabelsByFrame = std::unordered_map<LidarFrameKey, FrameLabels>;
// Local instance id → object UUID text.
using InstanceMap = std::map<std::int64_t, std::string>;

struct LabelLoadError {
  QUrl uri;
  bool operator==(const LabelLoadError&) const = default;
};

struct LabelsLoaderState {
  AsyncResource<LabelsByFrame> labels;
  std::unordered_map<LidarFrameKey, InstanceMap> instanceMapByFrameKey;
  std::unordered_map<LidarFrameKey, LabelLoadError> errorsByFrameKey;
  std::unordered_set<LidarFrameKey> retryingKeys;
  bool operator==(const LabelsLoaderState&) const = default;
};

struct LabelsLoaderConfig {
  std::shared_ptr<olf::OstrelBinaryByteCache> byteCache;
  bool cache = true;
  std::optional<std::string> cacheScope;
  // The batch reader's HTTP client; a new one per batch when absent.
  std::shared_ptr<platform::http::HttpClient> httpClient;
};

class LabelsLoaderCubit : public platform::Cubit<LabelsLoaderState> {
 public:
  explicit LabelsLoaderCubit(LabelsLoaderConfig config = {});
  ~LabelsLoaderCubit() override;

  // Path of a label file's address → the file's version; set by the viewer before `init`.
  std::map<std::string, std::optional<std::string>> labelVersionsByPath;

  // Only the first call loads; when that load runs to its end its labels become the initial ones.
  QCoro::Task<> init(FrameUrls urls);
  // Replaces what was loaded by the labels of these frames. True when this load ran to its end,
  // false when a newer load superseded it or the holder closed.
  QCoro::Task<bool> loadLabels(FrameUrls urls);
  // Reloads these frames from the addresses of the last load and merges them in.
  QCoro::Task<> retry(std::vector<LidarFrameKey> keys);
  void restoreInitialLabels();
  void close() override;

 private:
  struct Fetched {
    LabelsByFrame labels;
    std::unordered_map<LidarFrameKey, InstanceMap> instanceMaps;
  };
  // Starts the batch; the fetched values fill `out` as files arrive.
  std::shared_ptr<FrameBatch> startBatch(const FrameUrls& urls, std::shared_ptr<Fetched> out);
  void cancelRetries();

  LabelsLoaderConfig config_;
  std::optional<LabelsByFrame> initialLabels_;
  std::unordered_map<LidarFrameKey, InstanceMap> initialInstanceMaps_;
  bool initCalled_ = false;
  std::shared_ptr<FrameBatch> primaryBatch_;
  std::vector<std::shared_ptr<FrameBatch>> retryBatches_;
  std::int64_t loadGeneration_ = 0;
  bool primaryLoadRunning_ = false;
  FrameUrls lastUrls_;
  std::map<std::string, std::optional<std::string>> lastVersionsByPath_;
};

// Decodes one label file into `labels` and `instanceMap` (version 1: a category byte per point;
// version 2: category and 16-bit instance id per point plus "instance_map"). Throws on a
// malformed file; whatever was stored before the failure stays.
void decodeLabelFile(const olf::OstrelBinary& file, std::optional<ListBasedSegmentationData>& labels,
                     std::optional<InstanceMap>& instanceMap);

}  // namespace ostrel_common

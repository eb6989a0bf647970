#include "ostrel_common/loaders/labels_loader_cubit.h"

#include <chrono>
#include <stdexcept>

#include "ostrel_common/loaders/loader_support.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/timer_service.h"

namespace ostrel_common {

namespace {

std::int64_t integerField(const olf::Metadata& meta, const char* key, std::int64_t absent) {
  const auto it = meta.find(key);
  if (it == meta.end()) return absent;
  if (!it->is_number_integer()) throw std::invalid_argument(std::string("Label file field ") + key + " is not an integer");
  return it->get<std::int64_t>();
}

std::int64_t parseInstanceKey(const std::string& text) {
  std::size_t used = 0;
  std::int64_t value = 0;
  try {
    value = std::stoll(text, &used, 10);
  } catch (const std::exception&) {
    used = 0;
  }
  if (text.empty() || used != text.size()) throw std::invalid_argument("Invalid instance id in instance_map: " + text);
  return value;
}

}  // namespace

void decodeLabelFile(const olf::OstrelBinary& file, std::optional<ListBasedSegmentationData>& labels,
                     std::optional<InstanceMap>& instanceMap) {
  const olf::ByteArray& payload = file.byteArrayNow();
  if (!payload) return;
  const auto* bytes = dynamic_cast<const ostrel_binary::Uint8Array*>(payload.get());
  if (!bytes) throw std::invalid_argument("Label payload is not a byte array");
  const olf::Metadata& meta = file.metadataNow();
  const std::int64_t version = integerField(meta, "_format_version", 1);
  if (version == 2) {
    const std::int64_t count =
        integerField(meta, "_total_points", static_cast<std::int64_t>(bytes->length() / 3));
    auto [categories, ids] = olf::OstrelBinary::parseV2InterleavedData(*bytes, count);
    labels = ListBasedSegmentationData{{categories.view().begin(), categories.view().end()},
                                       {ids.view().begin(), ids.view().end()}};
    const auto map = meta.find("instance_map");
    if (map != meta.end() && map->is_object()) {
      InstanceMap out;
      for (const auto& [key, value] : map->items()) {
        out[parseInstanceKey(key)] = value.is_string() ? value.get<std::string>() : value.dump();
      }
      instanceMap = std::move(out);
    }
  } else {
    const auto view = bytes->view();
    labels = ListBasedSegmentationData{{view.begin(), view.end()}, std::vector<std::uint16_t>(view.size(), 0)};
  }
}

LabelsLoaderCubit::LabelsLoaderCubit(LabelsLoaderConfig config)
    : Cubit(LabelsLoaderState{}), config_(std::move(config)) {}

LabelsLoaderCubit::~LabelsLoaderCubit() { LabelsLoaderCubit::close(); }

QCoro::Task<> LabelsLoaderCubit::init(FrameUrls urls) {
  if (initCalled_) co_return;
  initCalled_ = true;
  const auto alive = aliveToken();
  auto load = loadLabels(std::move(urls));
  const bool complete = co_await std::move(load);
  if (!alive || !complete) co_return;
  initialLabels_ = state().labels.data;
  initialInstanceMaps_ = state().instanceMapByFrameKey;
}

void LabelsLoaderCubit::cancelRetries() {
  auto batches = std::move(retryBatches_);
  retryBatches_.clear();
  for (auto& batch : batches) batch->cancel();
}

std::shared_ptr<FrameBatch> LabelsLoaderCubit::startBatch(const FrameUrls& urls, std::shared_ptr<Fetched> out) {
  olf::FromUriBatchOptions options;
  options.byteCache = config_.byteCache;
  options.cacheScope = config_.cacheScope;
  options.cache = config_.cache;
  options.expectedExtension = olf::OstrelBinaryExtension::oll;
  options.httpClient = config_.httpClient;
  if (!lastVersionsByPath_.empty()) options.cacheKeyOf = versionedCacheKey(lastVersionsByPath_);
  auto files = olf::fromUriBatch(urlsOf(urls), olf::OstrelBinaryType::uint8Array, std::move(options));
  return FrameBatch::start(
      files, urls.size(),
      [urls, out](const olf::OstrelBinaryBatchResult& file) {
        const LidarFrameKey* key = frameOfUrl(urls, file.uri);
        if (!key) return;
        std::optional<ListBasedSegmentationData> labels;
        std::optional<InstanceMap> instanceMap;
        try {
          decodeLabelFile(file.bin, labels, instanceMap);
        } catch (...) {
          ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
        }
        if (labels) out->labels[*key] = shareValue(std::move(*labels));
        if (instanceMap) out->instanceMaps[*key] = std::move(*instanceMap);
      },
      [](std::exception_ptr error) {
        if (isReportableHttpFailure(error)) ostrel_telemetry::debugPrintAndCaptureException(error);
      });
}

QCoro::Task<bool> LabelsLoaderCubit::loadLabels(FrameUrls urls) {
  const std::int64_t generation = ++loadGeneration_;
  primaryLoadRunning_ = true;
  if (primaryBatch_) primaryBatch_->cancel();
  primaryBatch_.reset();
  cancelRetries();
  lastUrls_ = urls;
  lastVersionsByPath_ = labelVersionsByPath;
  const auto alive = aliveToken();

  if (urls.empty()) {
    auto turn = platform::QtTimerService::instance().delay(std::chrono::milliseconds(0));
    co_await std::move(turn);
    // A load started meanwhile owns the state now.
    if (!alive || isClosed() || generation != loadGeneration_) co_return false;
    ++loadGeneration_;
    primaryLoadRunning_ = false;
    emit(LabelsLoaderState{AsyncResource<LabelsByFrame>::loaded({}), {}, {}, {}});
    co_return true;
  }

  LabelsLoaderState starting = state();
  starting.labels = starting.labels.copyWith({.inProgress = true});
  starting.errorsByFrameKey.clear();
  starting.retryingKeys.clear();
  emit(std::move(starting));

  auto fetched = std::make_shared<Fetched>();
  auto batch = startBatch(urls, fetched);
  primaryBatch_ = batch;
  auto finished = batch->finished();
  co_await std::move(finished);
  if (!alive || isClosed() || generation != loadGeneration_) co_return false;

  LabelsByFrame labels = fetched->labels;
  auto instanceMaps = fetched->instanceMaps;
  std::unordered_map<LidarFrameKey, LabelLoadError> errors;
  for (const auto& [key, url] : urls) {
    if (!labels.contains(key)) errors[key] = LabelLoadError{url};
  }
  // Frames of the first load missing from this one keep their point count with blank labels.
  if (initialLabels_) {
    for (const auto& [key, initial] : *initialLabels_) {
      if (labels.contains(key)) continue;
      const std::size_t n = initial.data ? initial.data->categories.size() : 0;
      labels[key] = shareValue(
          ListBasedSegmentationData{std::vector<std::uint8_t>(n, 0), std::vector<std::uint16_t>(n, 0)});
      const auto map = initialInstanceMaps_.find(key);
      if (map != initialInstanceMaps_.end()) instanceMaps[key] = map->second;
    }
  }
  ++loadGeneration_;
  primaryLoadRunning_ = false;
  LabelsLoaderState next = state();
  next.labels = next.labels.copyWith({.data = std::move(labels), .inProgress = false});
  next.instanceMapByFrameKey = std::move(instanceMaps);
  next.errorsByFrameKey = std::move(errors);
  next.retryingKeys.clear();
  emit(std::move(next));
  co_return true;
}

QCoro::Task<> LabelsLoaderCubit::retry(std::vector<LidarFrameKey> keys) {
  FrameUrls frames;
  for (const auto& key : keys) {
    const QUrl url = urlOfFrame(lastUrls_, key);
    if (!url.isEmpty()) frames.emplace_back(key, url);
  }
  if (frames.empty() || isClosed()) co_return;
  const std::int64_t generation = loadGeneration_;
  const auto alive = aliveToken();

  LabelsLoaderState starting = state();
  starting.labels = starting.labels.copyWith({.inProgress = true});
  for (const auto& frame : frames) starting.retryingKeys.insert(frame.first);
  emit(std::move(starting));

  auto fetched = std::make_shared<Fetched>();
  auto batch = startBatch(frames, fetched);
  retryBatches_.push_back(batch);
  auto finished = batch->finished();
  co_await std::move(finished);
  if (!alive) co_return;
  std::erase(retryBatches_, batch);
  batch->cancel();
  if (isClosed() || generation != loadGeneration_ || primaryLoadRunning_) co_return;

  LabelsLoaderState next = state();
  LabelsByFrame labels = next.labels.data.value_or(LabelsByFrame{});
  for (const auto& [key, value] : fetched->labels) labels[key] = value;
  for (const auto& [key, value] : fetched->instanceMaps) next.instanceMapByFrameKey[key] = value;
  for (const auto& [key, url] : frames) {
    if (fetched->labels.contains(key)) {
      next.errorsByFrameKey.erase(key);
    } else {
      next.errorsByFrameKey[key] = LabelLoadError{url};
    }
    next.retryingKeys.erase(key);
  }
  const bool stillRetrying = !next.retryingKeys.empty();
  next.labels = next.labels.copyWith({.data = std::move(labels), .inProgress = stillRetrying});
  emit(std::move(next));
}

void LabelsLoaderCubit::restoreInitialLabels() {
  LabelsLoaderState next = state();
  next.labels = AsyncResource<LabelsByFrame>{initialLabels_, false, std::nullopt, nullptr};
  emit(std::move(next));
}

void LabelsLoaderCubit::close() {
  // Closed first: cancelling resumes the waiting loads, which must find the holder closed.
  Cubit::close();
  if (primaryBatch_) primaryBatch_->cancel();
  primaryBatch_.reset();
  cancelRetries();
}

}  // namespace ostrel_common

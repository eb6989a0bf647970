#include "varnook/common/serializers/object_mask_payload_cache.h"

#include <QStringDecoder>
#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/clock.h"
#include "platform/async/timer_service.h"
#include "platform/http/http_client.h"
#include "varnook/common/serializers/annotation_serializer.h"

namespace varnook::common {

const std::shared_ptr<const MaskFetchOutcome>& MaskFetchOutcome::failure() {
  static const auto instance = std::make_shared<const MaskFetchOutcome>();
  return instance;
}

std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> isolatedMaskCopy(
    const ostrel_common::ObjectMaskAnnotationData& data) {
  auto mask = std::make_shared<ostrel_common::SegmentationMask2D>(data.mask()->copy());
  return std::make_shared<const ostrel_common::ObjectMaskAnnotationData>(
      std::move(mask), data.trackingUid(), data.classifications(), data.attributes(), data.uncertainty());
}

ObjectMaskPayloadCache::ObjectMaskPayloadCache(std::shared_ptr<platform::http::HttpClient> http,
                                               const platform::Clock& clock, platform::TimerService& timers)
    : http_(std::move(http)), clock_(clock), timers_(timers) {}

ObjectMaskPayloadCache& ObjectMaskPayloadCache::shared() {
  static ObjectMaskPayloadCache* instance = new ObjectMaskPayloadCache(
      std::make_shared<platform::http::HttpClient>(), platform::SystemClock::instance(), platform::QtTimerService::instance());
  return *instance;
}

std::string ObjectMaskPayloadCache::cacheKeyForUrl(const QUrl& url) { return url.path(QUrl::FullyEncoded).toStdString(); }

void ObjectMaskPayloadCache::store(const std::string& key,
                                   const std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData>& data) {
  if (auto it = index_.find(key); it != index_.end()) {
    entries_.erase(it->second);
    index_.erase(it);
  }
  entries_.push_back({key, isolatedMaskCopy(*data), clock_.monotonic()});
  index_[key] = std::prev(entries_.end());
  if (entries_.size() > kMaxEntries) {
    index_.erase(entries_.front().key);
    entries_.pop_front();
  }
}

QCoro::Task<MaskFetchOutcomePtr> ObjectMaskPayloadCache::fetchOutcome(QUrl url) {
  const std::string key = cacheKeyForUrl(url);
  if (auto it = index_.find(key); it != index_.end()) {
    Entry entry = std::move(*it->second);
    entries_.erase(it->second);
    index_.erase(it);
    if (clock_.monotonic() - entry.storedAt < kMaxAge) {
      auto copy = isolatedMaskCopy(*entry.data);
      entries_.push_back(std::move(entry));
      index_[key] = std::prev(entries_.end());
      co_return std::make_shared<const MaskFetchOutcome>(MaskFetchOutcome{false, std::move(copy)});
    }
  }
  if (auto it = pending_.find(key); it != pending_.end()) {
    auto joined = it->second;
    auto wait = joined.get();
    MaskFetchOutcomePtr outcome = co_await std::move(wait);
    co_return outcome;
  }
  const std::int64_t generation = generation_;
  auto future = platform::SharedFuture<MaskFetchOutcomePtr>::start(fetchAndDecode(url));
  pending_[key] = future;
  MaskFetchOutcomePtr outcome = MaskFetchOutcome::failure();
  try {
    auto wait = future.get();
    outcome = co_await std::move(wait);
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintException(error);
  }
  if (outcome->data && generation == generation_) store(key, outcome->data);
  if (auto it = pending_.find(key); it != pending_.end() && it->second == future) pending_.erase(it);
  co_return outcome;
}

QCoro::Task<MaskFetchOutcomePtr> ObjectMaskPayloadCache::fetchAndDecode(QUrl url) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt > 0) {
      auto pause = timers_.delay(kRetryDelay);
      co_await std::move(pause);
    }
    try {
      platform::http::Request request;
      request.url = url;
      request.timeout = kTimeout;
      auto sending = http_->send(std::move(request));
      const platform::http::Response response = co_await std::move(sending);
      const int status = response.status;
      if (status == 200) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(response.body);
        if (decoder.hasError()) throw ostrel_common::FormatException("The mask payload is not UTF-8");
        const auto json = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
        if (json.is_discarded()) throw ostrel_common::FormatException("The mask payload is not JSON");
        if (!json.is_array() || json.empty()) co_return MaskFetchOutcome::failure();
        auto data = ObjectMaskSerializer::dataFromJson(json.front());
        co_return std::make_shared<const MaskFetchOutcome>(MaskFetchOutcome{false, std::move(data)});
      }
      const bool retryable = status == 408 || status == 429 || (status >= 500 && status <= 599);
      if (!retryable) co_return MaskFetchOutcome::failure();
    } catch (const std::exception& error) {
      ostrel_telemetry::debugPrintException(error);
    }
  }
  co_return MaskFetchOutcome::failure();
}

QCoro::Task<std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData>> ObjectMaskPayloadCache::fetchAndDeserialize(
    QUrl url) {
  auto fetching = fetchOutcome(std::move(url));
  MaskFetchOutcomePtr outcome = co_await std::move(fetching);
  co_return outcome->data;
}

QCoro::Task<std::vector<AnnotationPtr>> ObjectMaskPayloadCache::hydrateUrlBackedMasks(std::vector<AnnotationPtr> annotations) {
  auto hydrating = hydrateMasksByUid(std::move(annotations), std::nullopt);
  std::vector<AnnotationPtr> out = co_await std::move(hydrating);
  co_return out;
}

QCoro::Task<std::vector<AnnotationPtr>> ObjectMaskPayloadCache::hydrateMasksByUid(
    std::vector<AnnotationPtr> annotations, std::optional<std::set<std::string>> uids) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < annotations.size(); ++i) {
    const auto* mask = dynamic_cast<const ObjectMask*>(annotations[i].get());
    if (!mask || !mask->dataUrl()) continue;
    if (uids && (!mask->uid() || !uids->count(*mask->uid()))) continue;
    positions.push_back(i);
  }
  if (positions.empty()) co_return annotations;
  // All downloads start before the first is awaited.
  std::vector<QCoro::Task<MaskFetchOutcomePtr>> fetches;
  fetches.reserve(positions.size());
  for (std::size_t p : positions) fetches.push_back(fetchOutcome(*static_cast<const ObjectMask&>(*annotations[p]).dataUrl()));
  std::vector<AnnotationPtr> out = annotations;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    MaskFetchOutcomePtr outcome = co_await std::move(fetches[k]);
    const auto& mask = static_cast<const ObjectMask&>(*annotations[positions[k]]);
    out[positions[k]] = outcome->failed ? mask.copyWith(nullptr, MaskLoadStatus::failed)
                                        : mask.copyWith(outcome->data, MaskLoadStatus::loaded);
  }
  co_return out;
}

void ObjectMaskPayloadCache::invalidateMaskPayloads(const std::vector<QUrl>& urls) {
  std::set<std::string> keys;
  for (const auto& url : urls) keys.insert(cacheKeyForUrl(url));
  if (keys.empty()) return;
  ++generation_;
  for (const auto& key : keys) {
    if (auto it = index_.find(key); it != index_.end()) {
      entries_.erase(it->second);
      index_.erase(it);
    }
    pending_.erase(key);
  }
}

void ObjectMaskPayloadCache::clearMaskPayloadCache() {
  ++generation_;
  entries_.clear();
  index_.clear();
  pending_.clear();
}

}  // namespace varnook::common

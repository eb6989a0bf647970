#pragma once
// Downloads the pixels of URL-backed object masks, joins concurrent requests for one mask into
// one download, keeps decoded masks for a minute (at most 4,096, least recently used first out)
// and puts them in place of the placeholders of annotation lists.
#include <QCoroTask>
#include <QUrl>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/async/shared_future.h"
#include "varnook/common/models/annotation.h"

namespace platform {
class Clock;
class TimerService;
}  // namespace platform
namespace platform::http {
class HttpClient;
}

namespace varnook::common {

// The result of one fetch: the decoded payload, or the shared failure.
struct MaskFetchOutcome {
  bool failed = true;
  std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> data;
  static const std::shared_ptr<const MaskFetchOutcome>& failure();
};
using MaskFetchOutcomePtr = std::shared_ptr<const MaskFetchOutcome>;

class ObjectMaskPayloadCache {
 public:
  static constexpr std::size_t kMaxEntries = 4096;
  static constexpr std::chrono::milliseconds kMaxAge{60'000};
  static constexpr std::chrono::milliseconds kRetryDelay{500};
  static constexpr std::chrono::milliseconds kTimeout{20'000};

  ObjectMaskPayloadCache(std::shared_ptr<platform::http::HttpClient> http, const platform::Clock& clock,
                         platform::TimerService& timers);
  // The process-wide cache (system clock, Qt timers).
  static ObjectMaskPayloadCache& shared();

  // Never throws: every failure is the failure outcome. Callers waiting on one download get the
  // same outcome object; cache hits get their own copy of the mask.
  QCoro::Task<MaskFetchOutcomePtr> fetchOutcome(QUrl url);
  QCoro::Task<std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData>> fetchAndDeserialize(QUrl url);
  QCoro::Task<std::vector<AnnotationPtr>> hydrateUrlBackedMasks(std::vector<AnnotationPtr> annotations);
  // Only top-level masks with a URL (and, when `uids` is given, whose uid is in it).
  QCoro::Task<std::vector<AnnotationPtr>> hydrateMasksByUid(std::vector<AnnotationPtr> annotations,
                                                            std::optional<std::set<std::string>> uids = std::nullopt);
  // A pending download goes on for its callers but its result is not kept.
  void invalidateMaskPayloads(const std::vector<QUrl>& urls);
  void clearMaskPayloadCache();

  std::size_t size() const { return entries_.size(); }
  // The key of a URL: its path (scheme, host, port, query and fragment do not count).
  static std::string cacheKeyForUrl(const QUrl& url);

 private:
  struct Entry {
    std::string key;
    std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> data;
    std::chrono::milliseconds storedAt;
  };

  QCoro::Task<MaskFetchOutcomePtr> fetchAndDecode(QUrl url);
  void store(const std::string& key, const std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData>& data);

  std::shared_ptr<platform::http::HttpClient> http_;
  const platform::Clock& clock_;
  platform::TimerService& timers_;
  std::list<Entry> entries_;  // oldest first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::unordered_map<std::string, platform::SharedFuture<MaskFetchOutcomePtr>> pending_;
  std::int64_t generation_ = 0;
};

// A copy whose mask can be edited without touching the original.
std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> isolatedMaskCopy(
    const ostrel_common::ObjectMaskAnnotationData& data);

}  // namespace varnook::common

#include "varnook/analytics/event_queue/analytics_event_queue.h"

#include <algorithm>
#include <exception>

#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_common/utils/production_print.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"
#include "varnook/analytics/identity/analytics_identity.h"
#include "varnook/utils/server_time.h"

namespace varnook::analytics {

using Json = nlohmann::ordered_json;

Json AnalyticsEventEntry::toJson() const {
  return Json{{"uid", uid}, {"event_type", eventType}, {"data", data}, {"timestamp_ms", timestampMs}};
}

std::optional<AnalyticsEventEntry> AnalyticsEventEntry::fromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto uid = json.find("uid");
  const auto type = json.find("event_type");
  const auto data = json.find("data");
  const auto time = json.find("timestamp_ms");
  if (uid == json.end() || !uid->is_string() || type == json.end() || !type->is_string() || data == json.end() ||
      !data->is_object() || time == json.end() || !time->is_number_integer()) {
    return std::nullopt;
  }
  if (time->is_number_unsigned() && time->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return std::nullopt;
  return AnalyticsEventEntry{uid->get<std::string>(), type->get<std::string>(), Json(*data),
                             time->get<std::int64_t>()};
}

AnalyticsEventQueue::AnalyticsEventQueue(ostrel_api::Swagger api, std::shared_ptr<AnalyticsIdentity> identity,
                                         std::shared_ptr<ServerTime> serverTime, Options options)
    : api_(std::move(api)),
      identity_(std::move(identity)),
      serverTime_(std::move(serverTime)),
      clock_(options.clock ? *options.clock : platform::SystemClock::instance()),
      timers_(options.timers ? *options.timers : platform::QtTimerService::instance()),
      staffEmailDomain_(QString::fromStdString(options.staffEmailDomain).toLower().toStdString()) {
  flushTimer_ = timers_.periodic(kFlushInterval, [this] { startFlush(); });
}

AnalyticsEventQueue::~AnalyticsEventQueue() = default;

std::optional<AnalyticsEventEntry> AnalyticsEventQueue::prepare(const std::string& eventType, const Json& data,
                                                               bool includeStaff) const {
  if (!enabled_ || (staffExcluded_ && !includeStaff)) return std::nullopt;
  std::optional<std::int64_t> now = serverTime_ ? serverTime_->millisecondsSinceEpoch() : std::nullopt;
  AnalyticsEventEntry entry;
  entry.timestampMs = now ? *now : clock_.nowEpochMs();
  entry.uid = newAnalyticsUuid();
  entry.eventType = eventType;
  entry.data = identity_ ? identity_->envelope() : Json::object();
  if (data.is_object()) {
    for (const auto& [key, value] : data.items()) entry.data[key] = value;
  }
  return entry;
}

void AnalyticsEventQueue::enqueue(const std::string& eventType, const Json& data, bool includeStaff) noexcept {
  try {
    if (auto entry = prepare(eventType, data, includeStaff)) enqueueEntry(std::move(*entry));
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint(std::string("AnalyticsEventQueue: event dropped: ") + e.what());
  } catch (...) {
    ostrel_telemetry::debugPrint("AnalyticsEventQueue: event dropped");
  }
}

bool AnalyticsEventQueue::enqueueEntry(AnalyticsEventEntry entry, std::function<void()> onSent) {
  if (!enabled_) return false;
  if (onSent) onSent_[entry.uid] = std::move(onSent);
  pending_.push_back(std::move(entry));
  if (pending_.size() >= kFlushThreshold) startFlush();
  return true;
}

void AnalyticsEventQueue::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) return;
  pending_.clear();
  onSent_.clear();
}

void AnalyticsEventQueue::updateStaffExclusion(const std::optional<std::string>& email) {
  enabled_ = true;
  staffExcluded_ = email && !staffEmailDomain_.empty() &&
                   QString::fromStdString(*email).toLower().toStdString().ends_with(staffEmailDomain_);
}

QCoro::Task<> AnalyticsEventQueue::dispose() {
  flushTimer_.cancel();
  auto last = flush();
  co_await std::move(last);
}

void AnalyticsEventQueue::startFlush() { platform::runDetached(flush()); }

QCoro::Task<> AnalyticsEventQueue::flush() {
  if (flushing_ || pending_.empty()) co_return;
  flushing_ = true;
  const auto alive = alive_.token();
  const std::size_t count = std::min(kBatchSize, pending_.size());
  std::vector<AnalyticsEventEntry> batch(std::make_move_iterator(pending_.begin()),
                                         std::make_move_iterator(pending_.begin() + std::ptrdiff_t(count)));
  pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(count));

  std::vector<ostrel_api::ClientEventCreate> body;
  body.reserve(batch.size());
  for (const auto& entry : batch) {
    Json data = entry.data;
    data["timestamp_ms"] = entry.timestampMs;
    body.push_back(ostrel_api::ClientEventCreate{entry.eventType, ostrel_api::JsonValue(std::move(data)), entry.uid});
  }

  // The service is copied into this frame: an answer may arrive after the queue is gone.
  const ostrel_api::Swagger api = api_;
  std::optional<std::string> failure;
  try {
    auto send = api.clientEventsBulkPost(body);
    auto response = co_await std::move(send);
    if (!response.isSuccessful()) throw ostrel_api::ApiHttpException::fromResponse(response);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  if (!alive) co_return;

  if (failure) {
    ostrel_common::productionPrint("AnalyticsEventQueue: failed to flush " + std::to_string(batch.size()) +
                                   " events, re-enqueueing: " + *failure);
    if (enabled_) {
      pending_.insert(pending_.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
      while (pending_.size() > kMaxPending) {
        onSent_.erase(pending_.back().uid);
        pending_.pop_back();
      }
    } else {
      for (const auto& entry : batch) onSent_.erase(entry.uid);
    }
    flushing_ = false;
    co_return;
  }

  flushing_ = false;
  for (const auto& entry : batch) {
    auto found = onSent_.find(entry.uid);
    if (found == onSent_.end()) continue;
    auto callback = std::move(found->second);
    onSent_.erase(found);
    try {
      callback();
    } catch (const std::exception& e) {
      ostrel_common::productionPrint(std::string("AnalyticsEventQueue: onSent callback failed: ") + e.what());
    } catch (...) {
      ostrel_common::productionPrint("AnalyticsEventQueue: onSent callback failed: unknown error");
    }
    if (!alive) co_return;  // a callback may end the queue's owner
  }
}

std::function<void(const std::string&, const std::map<std::string, std::optional<std::string>>&)> paletteMissEnqueue(
    std::shared_ptr<AnalyticsEventQueue> queue) {
  return [queue = std::move(queue)](const std::string& event,
                                    const std::map<std::string, std::optional<std::string>>& properties) {
    Json json = Json::object();
    for (const auto& [key, value] : properties) json[key] = value ? Json(*value) : nullptr;
    queue->enqueue(event, json);
  };
}

}  // namespace varnook::analytics

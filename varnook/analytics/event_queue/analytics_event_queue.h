#pragma once
// The one channel for the client's named usage events. Each event is stamped with a uid, the
// time and the identity envelope, kept in memory and sent in bulk to the REST API every five
// seconds (at once when 20 are waiting). A failed batch goes back in front of the queue, which
// is cut to its 500 oldest entries. Staff users can be left out, and reporting switched off.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include "ostrel_api/client/generated/swagger.h"
#include "platform/async/alive_guard.h"
#include "platform/async/clock.h"
#include "platform/async/timer_service.h"

namespace varnook {
class ServerTime;
}

namespace varnook::analytics {

class AnalyticsIdentity;

struct AnalyticsEventEntry {
  std::string uid;
  std::string eventType;
  // The identity envelope first, then the caller's properties.
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  std::int64_t timestampMs = 0;

  nlohmann::ordered_json toJson() const;
  // Nothing unless "uid" and "event_type" are strings, "data" an object and "timestamp_ms" an integer.
  static std::optional<AnalyticsEventEntry> fromJson(const nlohmann::ordered_json& json);
};

class AnalyticsEventQueue {
 public:
  static constexpr std::size_t kBatchSize = 50;
  static constexpr std::size_t kFlushThreshold = 20;
  static constexpr std::size_t kMaxPending = 500;
  static constexpr std::chrono::seconds kFlushInterval{5};
  // The address ending that marks our own staff.
  static constexpr const char* kStaffEmailDomain = "@ostrel.ai";

  struct Options {
    platform::Clock* clock = nullptr;          // the device clock, by default the system's
    platform::TimerService* timers = nullptr;  // by default Qt's
    std::string staffEmailDomain = kStaffEmailDomain;
  };

  // Starts the periodic flush. The identity and the server time may be absent: events then
  // carry no envelope and the device clock's time.
  AnalyticsEventQueue(ostrel_api::Swagger api, std::shared_ptr<AnalyticsIdentity> identity,
                      std::shared_ptr<ServerTime> serverTime, Options options);
  AnalyticsEventQueue(ostrel_api::Swagger api, std::shared_ptr<AnalyticsIdentity> identity,
                      std::shared_ptr<ServerTime> serverTime)
      : AnalyticsEventQueue(std::move(api), std::move(identity), std::move(serverTime), Options{}) {}
  ~AnalyticsEventQueue();
  AnalyticsEventQueue(const AnalyticsEventQueue&) = delete;
  AnalyticsEventQueue& operator=(const AnalyticsEventQueue&) = delete;

  // A stamped entry, not queued; nothing while switched off or for excluded staff.
  // Properties that are not a JSON object count as none.
  std::optional<AnalyticsEventEntry> prepare(const std::string& eventType, const nlohmann::ordered_json& data,
                                             bool includeStaff = false) const;
  // Never throws.
  void enqueue(const std::string& eventType, const nlohmann::ordered_json& data, bool includeStaff = false) noexcept;
  // Queues a prepared entry; `onSent` runs once the server accepted it. False while switched off.
  bool enqueueEntry(AnalyticsEventEntry entry, std::function<void()> onSent = {});

  // Only false is passed: switches reporting off and forgets what is queued.
  void setEnabled(bool enabled);
  // Switches reporting on; staff (by e-mail domain, any letter case) report only staff-included events.
  void updateStaffExclusion(const std::optional<std::string>& email);
  // Stops the timer and sends once more.
  QCoro::Task<> dispose();

  bool enabled() const { return enabled_; }
  bool staffExcluded() const { return staffExcluded_; }
  // Whether a batch is on its way.
  bool flushing() const { return flushing_; }
  // The queued entries, oldest first (the batch in flight is not among them).
  const std::deque<AnalyticsEventEntry>& pending() const { return pending_; }

 private:
  void startFlush();
  QCoro::Task<> flush();

  ostrel_api::Swagger api_;
  std::shared_ptr<AnalyticsIdentity> identity_;
  std::shared_ptr<ServerTime> serverTime_;
  platform::Clock& clock_;
  platform::TimerService& timers_;
  std::string staffEmailDomain_;
  std::deque<AnalyticsEventEntry> pending_;
  std::unordered_map<std::string, std::function<void()>> onSent_;
  bool enabled_ = true;
  bool staffExcluded_ = false;
  bool flushing_ = false;
  platform::TimerHandle flushTimer_;
  platform::AliveGuard alive_;
};

// The queue as the server label palettes report their misses (absent values become null).
std::function<void(const std::string& event, const std::map<std::string, std::optional<std::string>>& properties)>
paletteMissEnqueue(std::shared_ptr<AnalyticsEventQueue> queue);

}  // namespace varnook::analytics

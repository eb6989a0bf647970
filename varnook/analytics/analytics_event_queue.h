#pragma once
// Analytics events waiting for the next batched upload. Events of staff users are left out
// unless the caller includes staff, and nothing is queued while analytics is switched off.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ostrel_common/navigation/common_analytics.h"

namespace varnook::analytics {

using ostrel_common::AnalyticsEvent;

class AnalyticsEventQueue {
 public:
  // Whether the signed-in user is staff; false while nobody is signed in.
  using StaffCheck = std::function<bool()>;
  // Sends one batch; throws when it could not be sent.
  using BatchSender = std::function<void(const std::vector<AnalyticsEvent>& batch)>;

  explicit AnalyticsEventQueue(StaffCheck isStaffUser = {});

  // Never throws. Properties that are not a JSON object are queued as no properties.
  void enqueue(const std::string& type, const nlohmann::ordered_json& properties, bool includeStaff = false) noexcept;

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  // The queued events, oldest first.
  const std::vector<AnalyticsEvent>& pending() const { return pending_; }
  // Hands the queued events to `send` as one batch and forgets them once it returns; when it
  // throws they stay queued for the next flush (ahead of anything queued meanwhile).
  void flush(const BatchSender& send);

 private:
  StaffCheck isStaffUser_;
  bool enabled_ = true;
  std::vector<AnalyticsEvent> pending_;
};

}  // namespace varnook::analytics

#pragma once
// In-app toasts: short messages any feature raises, drawn in a corner of the window until
// closed, cleaned or (when asked) removed again after 5 s.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/timer_service.h"
#include "platform/state/bloc.h"

namespace ostrel_common {

enum class OsNotificationType { error, info, success, warning };

struct OsNotification {
  // Every notification gets a key of its own, even one with the same texts as another.
  OsNotification(std::string message, std::string title, OsNotificationType type,
                 std::optional<std::int64_t> timeEpochMs = std::nullopt);

  std::uint64_t key;
  OsNotificationType type;
  std::string title;
  std::string message;
  // When it was raised, milliseconds since the epoch.
  std::int64_t timeEpochMs;

  bool operator==(const OsNotification&) const = default;
};

struct OsNotificationAdded {
  OsNotification notification;
  // Removes the notification again after kAutoRemoveDelay.
  bool withDelay = false;
};
struct OsNotificationRemoved {
  std::uint64_t key;
};
struct OsNotificationCleaned {};

using OsNotificationEvent = std::variant<OsNotificationAdded, OsNotificationRemoved, OsNotificationCleaned>;

struct OsNotificationState {
  // Oldest first.
  std::vector<OsNotification> notifications;
  bool operator==(const OsNotificationState&) const = default;
};

class OsNotificationBloc : public platform::Bloc<OsNotificationEvent, OsNotificationState> {
 public:
  static constexpr std::chrono::seconds kAutoRemoveDelay{5};

  explicit OsNotificationBloc(platform::TimerService& timers = platform::QtTimerService::instance());
  void close() override;

 private:
  platform::TimerService& timers_;
  // The pending automatic removals; each runs on its own so one wait never delays other events.
  std::map<std::uint64_t, platform::TimerHandle> removals_;
};

}  // namespace ostrel_common

#include "ostrel_common/notifications/os_notification.h"

#include <algorithm>
#include <atomic>

namespace ostrel_common {

namespace {
std::uint64_t nextKey() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}
}  // namespace

OsNotification::OsNotification(std::string message, std::string title, OsNotificationType type,
                               std::optional<std::int64_t> timeEpochMs)
    : key(nextKey()),
      type(type),
      title(std::move(title)),
      message(std::move(message)),
      timeEpochMs(timeEpochMs ? *timeEpochMs : platform::SystemClock::instance().nowEpochMs()) {}

OsNotificationBloc::OsNotificationBloc(platform::TimerService& timers)
    : Bloc(OsNotificationState{}), timers_(timers) {
  on<OsNotificationAdded>([this](const OsNotificationAdded& event, platform::Emitter<OsNotificationState>& emit) {
    auto next = state();
    next.notifications.push_back(event.notification);
    emit(std::move(next));
    if (!event.withDelay || isClosed()) return;
    const auto key = event.notification.key;
    removals_[key] = timers_.singleShot(kAutoRemoveDelay, [this, key] {
      auto handle = std::move(removals_[key]);  // kept until this callback returns
      removals_.erase(key);
      if (!isClosed()) add(OsNotificationRemoved{key});
    });
  });
  on<OsNotificationRemoved>([this](const OsNotificationRemoved& event, platform::Emitter<OsNotificationState>& emit) {
    auto next = state();
    std::erase_if(next.notifications, [&](const OsNotification& n) { return n.key == event.key; });
    emit(std::move(next));
  });
  on<OsNotificationCleaned>([](const OsNotificationCleaned&, platform::Emitter<OsNotificationState>& emit) {
    emit(OsNotificationState{});
  });
}

void OsNotificationBloc::close() {
  removals_.clear();
  Bloc::close();
}

}  // namespace ostrel_common

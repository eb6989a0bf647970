#pragma once
// The signed-in user's server notifications for the toolbar bell: the list (loaded when the
// menu opens) and the unread count (asked once at creation, then kept by loads and marks).
#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QString>
#include <qcoro/qcorotask.h>

#include "ostrel_api/generated/models.h"
#include "platform/state/cubit.h"
#include "varnook/notifications/notifications_repository.h"

namespace varnook {

namespace i18n {
class S;
}

enum class NotificationsStatus { initial, loading, loaded, failure };

struct NotificationsState {
  NotificationsStatus status = NotificationsStatus::initial;
  std::vector<ostrel_api::Notification> notifications;
  std::int64_t unreadCount = 0;
  std::exception_ptr error;

  bool operator==(const NotificationsState&) const = default;

  // The unread badge text: the count, or "99+" from 100 on; empty without unread ones.
  QString unreadBadgeText() const;
  bool canMarkAllRead() const { return unreadCount >= 1; }
};

class NotificationsCubit : public platform::Cubit<NotificationsState> {
 public:
  explicit NotificationsCubit(std::shared_ptr<NotificationsRepository> repository);

  // None of these fails: errors are printed and, for loads and mark-all, kept in the state.
  QCoro::Task<> refreshUnreadCount();
  QCoro::Task<> load();
  // Marks one notification read at once (optimistically); undone when the server refuses.
  QCoro::Task<> markRead(std::string uid);
  QCoro::Task<> markAllRead();

 private:
  // The list and the count stay as they were.
  void emitFailure(std::exception_ptr error);

  std::shared_ptr<NotificationsRepository> repository_;
  // Raised whenever a newer truth about the unread count has been (or is about to be) emitted.
  std::uint64_t generation_ = 0;
  std::set<std::string> markingRead_;
};

// The line of a notification in the menu: "<actor> followed you" and so on.
QString describeNotification(const i18n::S& texts, const ostrel_api::Notification& notification);

}  // namespace varnook

#pragma once
// The server's notifications of the signed-in user: the first page of the list, the unread
// count and the read marks. Every failure is thrown as ostrel_api::ApiHttpException.
#include <cstdint>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "ostrel_api/client/generated/swagger.h"

namespace varnook {

class NotificationsRepository {
 public:
  explicit NotificationsRepository(ostrel_api::Swagger swagger) : swagger_(std::move(swagger)) {}
  virtual ~NotificationsRepository() = default;

  // GET "/notifications/": the "results" of the first page.
  virtual QCoro::Task<std::vector<ostrel_api::Notification>> list() const;
  virtual QCoro::Task<std::int64_t> unreadCount() const;
  // The notification as the server now holds it.
  virtual QCoro::Task<ostrel_api::Notification> markRead(std::string uid) const;
  // How many were marked (0 when the answer does not say).
  virtual QCoro::Task<std::int64_t> markAllRead() const;

 private:
  ostrel_api::Swagger swagger_;
};

}  // namespace varnook

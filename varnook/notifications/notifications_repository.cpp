#include "varnook/notifications/notifications_repository.h"

#include <nlohmann/json.hpp>

#include "ostrel_api/api_exception.h"
#include "ostrel_api/client/api_http_exception.h"

namespace varnook {

using ostrel_api::ApiHttpException;

QCoro::Task<std::vector<ostrel_api::Notification>> NotificationsRepository::list() const {
  ostrel_api::ApiCall call;
  call.method = "GET";
  call.path = {{"/notifications/", false}};
  const auto response = co_await swagger_.send<ostrel_api::Json>(std::move(call));
  if (!response.isSuccessful() || !response.body || !response.body->is_object()) {
    throw ApiHttpException::fromResponse(response);
  }
  const auto results = response.body->find("results");
  if (results == response.body->end() || !results->is_array()) throw ApiHttpException::fromResponse(response);
  std::vector<ostrel_api::Notification> out;
  out.reserve(results->size());
  try {
    for (const auto& element : *results) out.push_back(ostrel_api::Notification::fromJson(element));
  } catch (const ostrel_api::ApiDecodeException&) {
    throw ApiHttpException::fromResponse(response);
  }
  co_return out;
}

QCoro::Task<std::int64_t> NotificationsRepository::unreadCount() const {
  const auto response = co_await swagger_.notificationsUnreadCountGet();
  if (!response.isSuccessful() || !response.body || !response.body->unread_count) {
    throw ApiHttpException::fromResponse(response);
  }
  co_return *response.body->unread_count;
}

QCoro::Task<ostrel_api::Notification> NotificationsRepository::markRead(std::string uid) const {
  const auto response = co_await swagger_.notificationsUidReadPost(uid);
  if (!response.isSuccessful() || !response.body) throw ApiHttpException::fromResponse(response);
  ostrel_api::Notification updated = *response.body;
  co_return updated;
}

QCoro::Task<std::int64_t> NotificationsRepository::markAllRead() const {
  const auto response = co_await swagger_.notificationsMarkAllReadPost();
  if (!response.isSuccessful()) throw ApiHttpException::fromResponse(response);
  co_return response.body ? response.body->marked_read.value_or(0) : 0;
}

}  // namespace varnook

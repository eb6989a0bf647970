#include "varnook/notifications/notifications_cubit.h"

#include <nlohmann/json.hpp>

#include "ostrel_telemetry/telemetry.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook {

namespace {

void printFailure(std::exception_ptr error) { ostrel_telemetry::debugPrintException(std::move(error)); }

}  // namespace

QString NotificationsState::unreadBadgeText() const {
  if (unreadCount <= 0) return {};
  if (unreadCount >= 100) return QStringLiteral("99+");
  return QString::number(unreadCount);
}

NotificationsCubit::NotificationsCubit(std::shared_ptr<NotificationsRepository> repository)
    : Cubit(NotificationsState{}), repository_(std::move(repository)) {}

QCoro::Task<> NotificationsCubit::refreshUnreadCount() {
  const auto alive = aliveToken();
  const auto generation = generation_;
  try {
    const auto count = co_await repository_->unreadCount();
    // A load or a mark that finished meanwhile knows better.
    if (!alive || isClosed() || generation != generation_) co_return;
    auto next = state();
    next.unreadCount = count;
    emit(std::move(next));
  } catch (...) {
    printFailure(std::current_exception());
  }
}

QCoro::Task<> NotificationsCubit::load() {
  const auto alive = aliveToken();
  {
    auto next = state();
    next.status = NotificationsStatus::loading;
    next.error = nullptr;
    emit(std::move(next));
  }
  try {
    auto list = co_await repository_->list();
    if (!alive || isClosed()) co_return;
    const auto count = co_await repository_->unreadCount();
    if (!alive || isClosed()) co_return;
    ++generation_;
    emit(NotificationsState{NotificationsStatus::loaded, std::move(list), count, nullptr});
  } catch (...) {
    const auto error = std::current_exception();
    printFailure(error);
    if (!alive) co_return;
    emitFailure(error);
  }
}

void NotificationsCubit::emitFailure(std::exception_ptr error) {
  if (isClosed()) return;
  auto next = state();
  next.status = NotificationsStatus::failure;
  next.error = std::move(error);
  emit(std::move(next));
}

QCoro::Task<> NotificationsCubit::markRead(std::string uid) {
  const auto alive = aliveToken();
  const auto& list = state().notifications;
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.uid == uid; });
  if (it == list.end() || it->read_at || markingRead_.contains(uid)) co_return;

  markingRead_.insert(uid);
  ++generation_;
  {
    auto next = state();
    next.unreadCount = std::max<std::int64_t>(0, next.unreadCount - 1);
    emit(std::move(next));
  }
  try {
    const auto updated = co_await repository_->markRead(uid);
    if (!alive) co_return;
    if (!isClosed()) {
      auto next = state();
      for (auto& n : next.notifications) {
        if (n.uid == uid) n = updated;
      }
      emit(std::move(next));
    }
  } catch (...) {
    printFailure(std::current_exception());
    if (!alive) co_return;
    if (!isClosed()) {
      ++generation_;
      auto next = state();
      next.unreadCount += 1;
      emit(std::move(next));
    }
  }
  markingRead_.erase(uid);
}

QCoro::Task<> NotificationsCubit::markAllRead() {
  const auto alive = aliveToken();
  try {
    co_await repository_->markAllRead();
  } catch (...) {
    const auto error = std::current_exception();
    printFailure(error);
    if (!alive) co_return;
    emitFailure(error);
    co_return;
  }
  if (!alive || isClosed()) co_return;
  ++generation_;
  co_await load();
}

QString describeNotification(const i18n::S& texts, const ostrel_api::Notification& notification) {
  QString actor;
  const auto& json = notification.actor.get();
  if (json.is_object()) {
    const auto name = json.find("display_name");
    if (name != json.end() && name->is_string() && !name->get_ref<const std::string&>().empty()) {
      actor = QString::fromStdString(name->get<std::string>());
    }
  }
  if (actor.isEmpty()) actor = texts.notifications_actorUnknown();
  if (!notification.verb) return actor;
  switch (*notification.verb) {
    case ostrel_api::NotificationVerb::followed:
      return texts.notifications_verbFollowed(actor);
    case ostrel_api::NotificationVerb::likedDataset:
      return texts.notifications_verbLikedDataset(actor);
    case ostrel_api::NotificationVerb::datasetUpdated:
      return texts.notifications_verbDatasetUpdated(actor);
    default:
      return actor;
  }
}

}  // namespace varnook

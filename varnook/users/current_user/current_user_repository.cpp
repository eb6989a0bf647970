#include "varnook/users/current_user/current_user_repository.h"

#include <algorithm>

#include "ostrel_api/client/api_http_exception.h"

namespace varnook {

namespace {

using ostrel_api::ApiCall;
using ostrel_api::Json;

std::optional<Json> parseObject(const QByteArray& body) {
  Json value = Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<CurrentUserAuthorizationKey> currentUserAuthorizationKey(const std::optional<User>& user) {
  if (!user) return std::nullopt;
  std::vector<std::string> groups = user->groups;
  std::sort(groups.begin(), groups.end());
  return CurrentUserAuthorizationKey{user->uid,
                                     user->type,
                                     user->is_staff.value_or(false),
                                     user->in_waitlist.value_or(false),
                                     user->has_staff_privilege.value_or(false),
                                     Json(groups).dump()};
}

CurrentUserRepository::CurrentUserRepository(ostrel_api::Swagger swagger)
    : swagger_(std::move(swagger)) {}

CurrentUserRepository::~CurrentUserRepository() { stream_->detach(); }

void CurrentUserRepository::publish(std::optional<User> user) {
  ++publishGeneration_;
  cachedUser_ = user;
  if (!disposed_) {
    const auto key = currentUserAuthorizationKey(user);
    const CurrentUserIdentity& previous = identityNotifier_.value();
    std::optional<std::string> uid = user ? user->uid : std::nullopt;
    CurrentUserIdentity next{
        uid, publishGeneration_,
        previous.identityGeneration + (uid != previous.uid ? 1 : 0),
        previous.authorizationGeneration + (key != lastAuthorizationKey_ ? 1 : 0)};
    lastAuthorizationKey_ = key;
    identityNotifier_.set(next);  // the generation always differs, so listeners always hear
  }
  auto stream = stream_;
  stream->add(std::move(user));
}

void CurrentUserRepository::takeHandleFields(const User& user) {
  handle_ = user.handle;
  handleEditCount_ = user.handle_edit_count;
}

// Stops at the first unreadable field, keeping what was read before it.
void CurrentUserRepository::parseHandleFieldsFromRawResponse(const QByteArray& body) {
  const auto object = parseObject(body);
  if (!object) return;
  const auto handle = object->find("handle");
  if (handle == object->end() || handle->is_null()) {
    handle_.reset();
  } else if (handle->is_string()) {
    handle_ = handle->get<std::string>();
  } else {
    return;
  }
  const auto count = object->find("handle_edit_count");
  if (count == object->end() || count->is_null()) {
    handleEditCount_.reset();
  } else if (count->is_number_integer()) {
    handleEditCount_ = count->get<std::int64_t>();
  }
}

QCoro::Task<std::optional<User>> CurrentUserRepository::getUser() {
  const std::int64_t generation = publishGeneration_;
  try {
    auto response = co_await swagger_.usersUidGet("me");
    if (publishGeneration_ != generation) {
      std::optional<User> cached = cachedUser_;
      co_return cached;
    }
    std::optional<User> user;
    if (response.isSuccessful()) {
      parseHandleFieldsFromRawResponse(response.bodyBytes());
      user = response.body;
    }
    publish(user);
    co_return user;
  } catch (...) {
  }
  if (publishGeneration_ == generation) {
    publish(std::nullopt);
    co_return std::nullopt;
  }
  std::optional<User> cached = cachedUser_;
  co_return cached;
}

QCoro::Task<std::optional<User>> CurrentUserRepository::refreshUserIfCurrent(
    std::function<bool()> isCurrent) {
  const std::optional<std::string> uid = cachedUser_ ? cachedUser_->uid : std::nullopt;
  const std::optional<ostrel_api::DateTime> joined =
      cachedUser_ ? cachedUser_->date_joined : std::nullopt;
  const std::int64_t generation = publishGeneration_;
  auto stillCurrent = [&] {
    return uid && !uid->empty() && publishGeneration_ == generation && cachedUser_ &&
           cachedUser_->uid == uid && isCurrent();
  };
  if (!stillCurrent()) co_return std::nullopt;
  try {
    auto response = co_await swagger_.usersUidGet("me");
    if (!stillCurrent()) co_return std::nullopt;
    if (!response.isSuccessful()) throw ostrel_api::ApiHttpException::fromResponse(response);
    if (!response.body || !response.body->in_waitlist) {
      throw CurrentUserStateError("Incomplete access refresh response");
    }
    User user = *response.body;
    if (user.uid != uid) co_return std::nullopt;
    if (joined && (!user.date_joined || user.date_joined->utcMicros() != joined->utcMicros())) {
      throw CurrentUserStateError("Changed access refresh identity");
    }
    takeHandleFields(user);
    publish(user);
    co_return user;
  } catch (...) {
    if (stillCurrent()) throw;
  }
  co_return std::nullopt;
}

QCoro::Task<HandleAvailabilityResult> CurrentUserRepository::checkHandleAvailability(std::string handle) {
  ApiCall call;
  call.method = "GET";
  call.path = {{"/users/me/handle/availability/", false}};
  call.query = {{QStringLiteral("handle"), QString::fromStdString(handle)}};
  auto response = co_await swagger_.send<Json>(std::move(call));
  if (response.statusCode() != 200) throw ostrel_api::ApiHttpException::fromResponse(response);
  const auto object = parseObject(response.bodyBytes());
  if (!object) throw ostrel_api::ApiTypeError("handle availability: the answer is not a JSON object");
  HandleAvailabilityResult result;
  const auto available = object->find("available");
  if (available != object->end() && !available->is_null()) {
    if (!available->is_boolean()) throw ostrel_api::ApiTypeError("handle availability: \"available\" is not a boolean");
    result.available = available->get<bool>();
  }
  const auto reason = object->find("reason");
  if (reason != object->end() && !reason->is_null()) {
    if (!reason->is_string()) throw ostrel_api::ApiTypeError("handle availability: \"reason\" is not a text");
    result.reason = reason->get<std::string>();
  }
  co_return result;
}

QCoro::Task<> CurrentUserRepository::updateHandle(std::string handle) {
  ApiCall call;
  call.method = "PATCH";
  call.path = {{"/users/me/", false}};
  call.body = Json::object({{"handle", handle}});
  auto response = co_await swagger_.send<Json>(std::move(call));
  if (!response.isSuccessful()) throw ostrel_api::ApiHttpException::fromResponse(response);
  const auto object = parseObject(response.bodyBytes());
  if (!object) throw ostrel_api::ApiTypeError("User: the answer is not a JSON object");
  User user = User::fromJson(*object);
  handle_ = user.handle;
  handleEditCount_ = user.handle_edit_count;
  publish(std::move(user));
}

void CurrentUserRepository::invalidateCachedUserDueToLogout() {
  handle_.reset();
  handleEditCount_.reset();
  publish(std::nullopt);
}

void CurrentUserRepository::onUserWasExternallyUpdated(const User& user) {
  takeHandleFields(user);
  publish(user);
}

void CurrentUserRepository::dispose() { disposed_ = true; }

}  // namespace varnook

#pragma once
// The signed-in user's record: fetched, refreshed and updated over the REST API, cached with
// the profile handle, and published in a fixed order to the identity notifier and then to a
// stream that repeats its latest value to new listeners. Late answers never overwrite a newer
// publish.
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_api/generated/models.h"
#include "platform/state/stream.h"
#include "platform/state/value_notifier.h"

namespace varnook {

using ostrel_api::User;

// The signed-in user's rights as far as access checks care: two keys differ when any of them
// changed.
struct CurrentUserAuthorizationKey {
  std::optional<std::string> uid;
  std::optional<ostrel_api::UserType> type;
  bool isStaff = false;
  bool inWaitlist = false;
  bool hasStaffPrivilege = false;
  std::string groupsJson;  // groups sorted, as one JSON array text
  bool operator==(const CurrentUserAuthorizationKey&) const = default;
};

// None when nobody is signed in.
std::optional<CurrentUserAuthorizationKey> currentUserAuthorizationKey(const std::optional<User>& user);

struct CurrentUserIdentity {
  std::optional<std::string> uid;
  std::int64_t generation = 0;
  std::int64_t identityGeneration = 0;
  std::int64_t authorizationGeneration = 0;
  bool operator==(const CurrentUserIdentity&) const = default;
};

struct HandleAvailabilityResult {
  bool available = false;
  std::optional<std::string> reason;
  bool operator==(const HandleAvailabilityResult&) const = default;
};

// A refresh answer that does not prove the same account.
class CurrentUserStateError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class CurrentUserRepository {
 public:
  explicit CurrentUserRepository(ostrel_api::Swagger swagger);
  ~CurrentUserRepository();
  CurrentUserRepository(const CurrentUserRepository&) = delete;
  CurrentUserRepository& operator=(const CurrentUserRepository&) = delete;

  const std::optional<User>& cachedUser() const { return cachedUser_; }
  std::int64_t publishGeneration() const { return publishGeneration_; }
  const std::optional<std::string>& handle() const { return handle_; }
  const std::optional<std::int64_t>& handleEditCount() const { return handleEditCount_; }

  // Changes with every publish (also of the same user).
  const platform::ValueNotifier<CurrentUserIdentity>& identityNotifier() const {
    return identityNotifier_;
  }
  const CurrentUserIdentity& identity() const { return identityNotifier_.value(); }
  // Every publish; a new listener first gets the latest one (none = nobody signed in).
  platform::Stream<std::optional<User>> currentUserStream() const {
    return platform::Stream<std::optional<User>>(stream_);
  }

  // GET "/users/me/" and publish it; none when the request fails. A request overtaken by
  // another publish answers the cached user and publishes nothing.
  QCoro::Task<std::optional<User>> getUser();
  // The fresh record of the same signed-in user, or none when the refresh is no longer
  // current (the user changed, another publish happened, or `isCurrent` turned false).
  QCoro::Task<std::optional<User>> refreshUserIfCurrent(std::function<bool()> isCurrent);
  QCoro::Task<HandleAvailabilityResult> checkHandleAvailability(std::string handle);
  QCoro::Task<> updateHandle(std::string handle);

  void invalidateCachedUserDueToLogout();
  void onUserWasExternallyUpdated(const User& user);
  void dispose();

 private:
  void publish(std::optional<User> user);
  void takeHandleFields(const User& user);
  void parseHandleFieldsFromRawResponse(const QByteArray& body);

  ostrel_api::Swagger swagger_;
  std::optional<User> cachedUser_;
  std::int64_t publishGeneration_ = 0;
  std::optional<std::string> handle_;
  std::optional<std::int64_t> handleEditCount_;
  platform::ValueNotifier<CurrentUserIdentity> identityNotifier_{CurrentUserIdentity{}};
  std::optional<CurrentUserAuthorizationKey> lastAuthorizationKey_;
  bool disposed_ = false;
  // Replays the latest publish only: nothing before the first one.
  std::shared_ptr<platform::detail::StreamCore<std::optional<User>>> stream_ =
      std::make_shared<platform::detail::StreamCore<std::optional<User>>>(std::nullopt, true);
};

}  // namespace varnook

#pragma once
// Other users' profiles: the repository that fetches one by its route token, a state holder per
// profile and the application-wide cache of those holders, emptied whenever the viewer changes
// so one account's profiles are never served to another.
#include <qcoro/qcorotask.h>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_api/generated/models.h"
#include "platform/state/cubit.h"
#include "platform/state/subscription.h"

namespace varnook {

class AuthenticationRepository;
class CurrentUserRepository;
class ViewerIdentityWatcher;

class UserRepository {
 public:
  explicit UserRepository(ostrel_api::Swagger swagger) : swagger_(std::move(swagger)) {}
  virtual ~UserRepository() = default;
  // The user behind a handle or uid token. A refused credential (401, 403) falls back to the
  // public profile; when that fails too, the first answer's ApiHttpException is thrown.
  virtual QCoro::Task<ostrel_api::User> getUser(std::string routeToken);

 private:
  ostrel_api::Swagger swagger_;
};

// The states compare unequal to each other, even of the same kind: every emit is delivered.
struct UserStateLoading {
  bool operator==(const UserStateLoading&) const { return false; }
};
struct UserStateLoaded {
  ostrel_api::User user;
  bool operator==(const UserStateLoaded&) const { return false; }
};
struct UserStateFailed {
  std::exception_ptr error;
  bool operator==(const UserStateFailed&) const { return false; }
};
using UserState = std::variant<UserStateLoading, UserStateLoaded, UserStateFailed>;

class UserCubit : public platform::Cubit<UserState> {
 public:
  // Starts loaded with the signed-in user when the token is that user's username; otherwise
  // loading, and the load starts at once.
  UserCubit(std::shared_ptr<CurrentUserRepository> currentUser, std::shared_ptr<UserRepository> repository,
            std::string routeToken);
  const std::string& routeToken() const { return routeToken_; }
  QCoro::Task<> loadUser();
  // Takes over the social links of a user the signed-in account published (its own profile
  // shows edited links without a reload).
  void acceptSocialLinks(const ostrel_api::User& user);
  void forgetAcceptedUser() { acceptedUser_.reset(); }

 private:
  ostrel_api::User withAcceptedSocialLinks(ostrel_api::User user) const;
  std::shared_ptr<UserRepository> repository_;
  std::string routeToken_;
  std::optional<ostrel_api::User> acceptedUser_;
  int acceptCount_ = 0;
};

class UserCubitProvider {
 public:
  UserCubitProvider(std::shared_ptr<AuthenticationRepository> authentication,
                    std::shared_ptr<CurrentUserRepository> currentUser, std::shared_ptr<UserRepository> repository);
  ~UserCubitProvider();
  UserCubitProvider(const UserCubitProvider&) = delete;
  UserCubitProvider& operator=(const UserCubitProvider&) = delete;

  // One holder per token, made (and loading) on the first request.
  std::shared_ptr<UserCubit> getUserCubit(const std::string& routeToken);
  std::size_t cachedCount() const { return cache_.size(); }
  void dispose();

 private:
  void clearCache();
  std::shared_ptr<CurrentUserRepository> currentUser_;
  std::shared_ptr<UserRepository> repository_;
  std::map<std::string, std::shared_ptr<UserCubit>> cache_;
  std::unique_ptr<ViewerIdentityWatcher> viewerWatcher_;
  platform::Subscription currentUserSubscription_;
};

}  // namespace varnook

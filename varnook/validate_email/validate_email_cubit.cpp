#include "varnook/validate_email/validate_email_cubit.h"

#include "ostrel_api/api_exception.h"
#include "ostrel_api/client/api_http_exception.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook {

ValidateEmailCubit::ValidateEmailCubit(std::shared_ptr<CurrentUserRepository> users,
                                       std::shared_ptr<ostrel_api::Swagger> swagger)
    : Cubit(ValidateEmailIdle{}), users_(std::move(users)), swagger_(std::move(swagger)) {}

QCoro::Task<> ValidateEmailCubit::updateUserEmail(std::string email) {
  emit(ValidateEmailInProgress{});
  auto alive = aliveToken();
  std::exception_ptr failure;
  try {
    if (!users_->cachedUser()) throw std::logic_error("Empty user!");
    ostrel_api::ApiCall call;
    call.method = "PATCH";
    call.path = {{"/users/me/", false}};
    call.body = ostrel_api::Json::object({{"email", email}});
    auto send = swagger_->send<ostrel_api::Json>(std::move(call));
    auto response = co_await std::move(send);
    if (!response.isSuccessful()) throw ostrel_api::ApiHttpException::fromResponse(response);
    if (!response.body || !response.body->is_object()) throw ostrel_api::ApiTypeError("User: the answer is not a JSON object");
    if (alive && !isClosed()) users_->onUserWasExternallyUpdated(User::fromJson(*response.body));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive || isClosed()) co_return;
  if (failure) {
    emit(ValidateEmailError{failure});
  } else {
    emit(ValidateEmailSuccess{});
  }
}

}  // namespace varnook

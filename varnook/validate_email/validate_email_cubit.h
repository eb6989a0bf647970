#pragma once
// Stores a newly confirmed e-mail address on the signed-in user's account.
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <string>
#include <variant>

#include "platform/state/cubit.h"

namespace ostrel_api {
class Swagger;
}

namespace varnook {

class CurrentUserRepository;

struct ValidateEmailIdle {
  bool operator==(const ValidateEmailIdle&) const = default;
};
struct ValidateEmailInProgress {
  bool operator==(const ValidateEmailInProgress&) const = default;
};
struct ValidateEmailSuccess {
  bool operator==(const ValidateEmailSuccess&) const = default;
};
struct ValidateEmailError {
  std::exception_ptr error;
  bool operator==(const ValidateEmailError&) const = default;
};
using ValidateEmailState = std::variant<ValidateEmailIdle, ValidateEmailInProgress, ValidateEmailSuccess, ValidateEmailError>;

class ValidateEmailCubit : public platform::Cubit<ValidateEmailState> {
 public:
  ValidateEmailCubit(std::shared_ptr<CurrentUserRepository> users, std::shared_ptr<ostrel_api::Swagger> swagger);
  // Sends only the new address (PATCH of the user) and publishes the user the server answers.
  QCoro::Task<> updateUserEmail(std::string email);

 private:
  std::shared_ptr<CurrentUserRepository> users_;
  std::shared_ptr<ostrel_api::Swagger> swagger_;
};

}  // namespace varnook

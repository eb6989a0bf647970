#pragma once
// The callback the credential manager calls when the server invalidated the session: runs the
// repository's session recovery.
#include <memory>

#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/authentication/token/api_token_manager.h"

namespace varnook {

class OnTokenInvalid final : public OnTokenInvalidCallback {
 public:
  explicit OnTokenInvalid(std::weak_ptr<AuthenticationRepository> repository)
      : repository_(std::move(repository)) {}
  void onTokenInvalid() override;

 private:
  std::weak_ptr<AuthenticationRepository> repository_;
};

}  // namespace varnook

#include "varnook/authentication/token/on_token_invalid.h"

#include "platform/async/detached.h"

namespace varnook {

void OnTokenInvalid::onTokenInvalid() {
  auto repository = repository_.lock();
  if (!repository) return;
  platform::runDetached([repository]() { return repository->recoverNativeSession(); });
}

}  // namespace varnook

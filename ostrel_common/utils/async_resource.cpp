#include "ostrel_common/utils/async_resource.h"

#include "ostrel_api/client/api_http_exception.h"

namespace ostrel_common {

namespace {
const ostrel_api::ApiHttpException* restError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ostrel_api::ApiHttpException& e) {
    return &e;
  } catch (...) {
    return nullptr;
  }
}
}  // namespace

bool sameFailure(const std::exception_ptr& a, const std::exception_ptr& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  const auto* x = restError(a);
  const auto* y = restError(b);
  return x && y && *x == *y;
}

}  // namespace ostrel_common

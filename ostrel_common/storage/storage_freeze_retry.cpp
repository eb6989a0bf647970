#include "ostrel_common/storage/storage_freeze_retry.h"

#include <nlohmann/json.hpp>

#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

namespace {

const ostrel_api::ApiHttpException* asHttpError(const std::exception_ptr& error, std::exception_ptr& keep) {
  keep = error;
  if (!error) return nullptr;
  try {
    std::rethrow_exception(error);
  } catch (const ostrel_api::ApiHttpException& e) {
    return &e;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

bool isStorageWriteFrozenError(const std::exception_ptr& error) {
  std::exception_ptr keep;
  const auto* http = asHttpError(error, keep);
  if (!http || http->statusCode() != 409) return false;
  const auto body = nlohmann::json::parse(http->errorBody(), nullptr, false);
  if (body.is_discarded() || !body.is_object()) return false;
  const auto code = body.find("code");
  return code != body.end() && code->is_string() && code->get<std::string>() == "s3_write_frozen";
}

std::chrono::milliseconds storageFreezeRetryDelay(const std::exception_ptr& error) {
  std::exception_ptr keep;
  const auto* http = asHttpError(error, keep);
  if (http && http->retryAfter() && *http->retryAfter() > 0) {
    return std::chrono::seconds(std::clamp(*http->retryAfter(), 5, 120));
  }
  return std::chrono::seconds(30);
}

void StorageFreezeRetryTimer::schedule(const std::exception_ptr& error, std::function<void()> retry) {
  pending_.cancel();
  pending_ = timers_.singleShot(delay_(error), [this, retry = std::move(retry)] {
    // Cleared first, so the retry may schedule the next one; the callback is copied out because
    // clearing may release this lambda.
    auto run = retry;
    pending_ = platform::TimerHandle();
    run();
  });
}

void debugPrintAndCaptureUnlessStorageFrozen(const std::exception_ptr& error, std::optional<std::string> stackTrace) {
  if (isStorageWriteFrozenError(error)) {
    ostrel_telemetry::debugPrintException(error, std::move(stackTrace));
  } else {
    ostrel_telemetry::debugPrintAndCaptureException(error, std::move(stackTrace));
  }
}

}  // namespace ostrel_common

#include "varnook/licenses/licenses_cubit.h"

#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_common/utils/resource_load.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace varnook {

QCoro::Task<ostrel_common::PaginatedData<ostrel_api::License>> LicensesRepository::getLicenses() const {
  const auto response = co_await swagger_.licensesGet();
  if (!response.isSuccessful() || !response.body) throw ostrel_api::ApiHttpException::fromResponse(response);
  ostrel_common::PaginatedData<ostrel_api::License> page{response.body->previous, response.body->next, {}};
  for (const auto& license : response.body->results) {
    if (license) page.results.push_back(*license);
  }
  co_return page;
}

bool isTerminalFailure(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const ostrel_api::ApiHttpException& http) {
    const int status = http.statusCode();
    return status == 401 || status == 403 || status == 404;
  } catch (...) {
  }
  return false;
}

LicensesCubit::LicensesCubit(std::shared_ptr<LicensesRepository> repository)
    : Cubit(LicensesCubitState{}), repository_(std::move(repository)) {
  platform::runDetached(loadLicenses());
}

QCoro::Task<> LicensesCubit::loadLicenses() {
  return ostrel_common::loadIntoResource(
      *this, &LicensesCubitState::licenses,
      [repository = repository_]() -> QCoro::Task<std::vector<ostrel_api::License>> {
        auto page = co_await repository->getLicenses();
        // Only the first page is used; a longer catalogue is worth knowing about.
        if (ostrel_common::getNextCursorFromNextUriString(page.next)) {
          ostrel_telemetry::debugThrowOrCaptureMessage("Implement pagination support for licenses");
        }
        auto results = std::move(page.results);
        co_return results;
      });
}

void LicensesCubit::retry() {
  const auto& resource = state().licenses;
  if (isClosed() || resource.inProgress || !resource.error || isTerminalFailure(resource.error)) return;
  platform::runDetached(loadLicenses());
}

}  // namespace varnook

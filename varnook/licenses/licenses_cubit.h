#pragma once
// The catalogue of data licences a dataset can carry, loaded once when the application starts.
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_common/utils/async_resource.h"
#include "ostrel_common/utils/paginated_data.h"
#include "platform/state/cubit.h"

namespace varnook {

class LicensesRepository {
 public:
  explicit LicensesRepository(ostrel_api::Swagger swagger) : swagger_(std::move(swagger)) {}
  virtual ~LicensesRepository() = default;

  // GET "/licenses/": one page. Throws ostrel_api::ApiHttpException for a non-2xx answer or
  // one without a body.
  virtual QCoro::Task<ostrel_common::PaginatedData<ostrel_api::License>> getLicenses() const;

 private:
  ostrel_api::Swagger swagger_;
};

struct LicensesCubitState {
  ostrel_common::AsyncResource<std::vector<ostrel_api::License>> licenses;
  bool operator==(const LicensesCubitState&) const = default;
};

class LicensesCubit : public platform::Cubit<LicensesCubitState> {
 public:
  // Starts loading at once.
  explicit LicensesCubit(std::shared_ptr<LicensesRepository> repository);

  // Does nothing while a load runs; never fails. Only the first page is used.
  QCoro::Task<> loadLicenses();
  // What the loader's retry does: loads again unless running, without an error, or the error
  // is terminal (401, 403, 404).
  void retry();

 private:
  std::shared_ptr<LicensesRepository> repository_;
};

// 401, 403 and 404 end a load for good: no retry is offered.
bool isTerminalFailure(const std::exception_ptr& error);

}  // namespace varnook

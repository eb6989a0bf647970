#pragma once
// The industries offered in pickers, loaded once when the application starts.
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_common/utils/async_resource.h"
#include "platform/state/cubit.h"

namespace varnook {

class IndustriesRepository {
 public:
  explicit IndustriesRepository(ostrel_api::Swagger swagger) : swagger_(std::move(swagger)) {}
  virtual ~IndustriesRepository() = default;

  // GET "/project-config/industries/": the "results" list. Throws ostrel_api::ApiHttpException
  // for a non-2xx answer or one without a body.
  virtual QCoro::Task<std::vector<ostrel_api::ProjectConfigIndustry>> getIndustries() const;

 private:
  ostrel_api::Swagger swagger_;
};

struct IndustriesState {
  ostrel_common::AsyncResource<std::vector<ostrel_api::ProjectConfigIndustry>> industries;
  bool operator==(const IndustriesState&) const = default;
};

class IndustriesCubit : public platform::Cubit<IndustriesState> {
 public:
  // Starts loading at once.
  explicit IndustriesCubit(std::shared_ptr<IndustriesRepository> repository);

  // Does nothing while a load runs; never fails. Other features call it again to retry.
  QCoro::Task<> loadIndustries();

 private:
  std::shared_ptr<IndustriesRepository> repository_;
};

}  // namespace varnook

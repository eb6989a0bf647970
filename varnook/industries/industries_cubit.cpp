#include "varnook/industries/industries_cubit.h"

#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_common/utils/resource_load.h"
#include "platform/async/detached.h"

namespace varnook {

QCoro::Task<std::vector<ostrel_api::ProjectConfigIndustry>> IndustriesRepository::getIndustries() const {
  const auto response = co_await swagger_.projectConfigIndustriesGet();
  if (!response.isSuccessful() || !response.body) throw ostrel_api::ApiHttpException::fromResponse(response);
  std::vector<ostrel_api::ProjectConfigIndustry> out;
  for (const auto& industry : response.body->results) {
    if (industry) out.push_back(*industry);
  }
  co_return out;
}

IndustriesCubit::IndustriesCubit(std::shared_ptr<IndustriesRepository> repository)
    : Cubit(IndustriesState{}), repository_(std::move(repository)) {
  platform::runDetached(loadIndustries());
}

QCoro::Task<> IndustriesCubit::loadIndustries() {
  return ostrel_common::loadIntoResource(*this, &IndustriesState::industries,
                                         [repository = repository_] { return repository->getIndustries(); });
}

}  // namespace varnook

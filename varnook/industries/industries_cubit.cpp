#include "varnook/industries/industries_cubit.h"

#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_telemetry/telemetry.h"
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
  using Resource = decltype(IndustriesState::industries);
  if (isClosed() || state().industries.inProgress) co_return;
  const auto alive = aliveToken();
  emit({Resource::loading()});
  try {
    auto industries = co_await repository_->getIndustries();
    if (!alive || isClosed()) co_return;
    emit({Resource::loaded(std::move(industries))});
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintException(error);
    if (!alive || isClosed()) co_return;
    emit({Resource::failed(std::current_exception())});
  }
}

}  // namespace varnook

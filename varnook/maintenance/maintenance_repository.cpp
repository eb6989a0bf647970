#include "varnook/maintenance/maintenance_repository.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "varnook/env/env.h"

namespace varnook {

MaintenanceRepository::MaintenanceRepository(std::string apiUrl, std::shared_ptr<platform::http::HttpClient> client)
    : apiUrl_(apiUrl.empty() ? Settings::api().url : std::move(apiUrl)),
      client_(client ? std::move(client) : std::make_shared<platform::http::HttpClient>()) {}

void MaintenanceRepository::dispose() { client_.reset(); }

QCoro::Task<ostrel_common::MaintenanceStatus> MaintenanceRepository::fetchStatus() const {
  const auto client = client_;  // kept for the whole exchange
  if (!client) throw std::logic_error("MaintenanceRepository used after dispose");
  std::string base = apiUrl_;
  while (!base.empty() && base.back() == '/') base.pop_back();
  platform::http::Request request;
  request.method = "GET";
  request.url = QUrl(QString::fromStdString(base + "/maintenance-status/"));
  request.timeout = kTimeout;
  const auto response = co_await client->send(std::move(request));
  if (response.status != 200) {
    throw std::runtime_error("Failed to fetch maintenance status: " + std::to_string(response.status));
  }
  const auto json = ostrel_api::Json::parse(response.body.toStdString(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) throw std::runtime_error("Failed to fetch maintenance status: the answer is not JSON");
  auto status = ostrel_common::MaintenanceStatus::fromJson(json);
  co_return status;
}

}  // namespace varnook

#pragma once
// Reads the maintenance status with a plain HTTP client: no credential and none of the REST
// client's interceptors, so it answers even when the API itself is down for maintenance.
#include <chrono>
#include <memory>
#include <string>

#include <qcoro/qcorotask.h>

#include "ostrel_common/maintenance/maintenance_status.h"
#include "platform/http/http_client.h"

namespace varnook {

class MaintenanceRepository {
 public:
  static constexpr std::chrono::seconds kTimeout{10};

  // `apiUrl`: the configured API base URL (Settings::api().url by default).
  explicit MaintenanceRepository(std::string apiUrl = {},
                                 std::shared_ptr<platform::http::HttpClient> client = nullptr);

  // Throws on a transport failure or time-out, on any status but 200 ("Failed to fetch
  // maintenance status: <code>") and on an unreadable document.
  QCoro::Task<ostrel_common::MaintenanceStatus> fetchStatus() const;
  // Drops the HTTP client.
  void dispose();

 private:
  std::string apiUrl_;
  std::shared_ptr<platform::http::HttpClient> client_;
};

}  // namespace varnook

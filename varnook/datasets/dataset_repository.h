#pragma once
// Dataset reads the routing shell needs: the signed-in dataset record and the public detail of
// a dataset, each over whichever REST service the caller hands in (the anonymous one under a
// public preview).
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_api/generated/models.h"
#include "platform/async/clock.h"
#include "platform/async/shared_future.h"

namespace varnook::datasets {

using ostrel_api::Dataset;

class DatasetRepository {
 public:
  explicit DatasetRepository(ostrel_api::Swagger swagger) : swagger_(std::move(swagger)) {}

  const ostrel_api::Swagger& swagger() const { return swagger_; }

  // GET /datasets/{owner}/{slug}/. A non-2xx answer throws ApiHttpException; a 2xx answer
  // without a body throws std::runtime_error.
  QCoro::Task<Dataset> getDataset(std::string ownerName, std::string datasetSlug);

 private:
  ostrel_api::Swagger swagger_;
};

class PublicDatasetNotFoundException : public std::runtime_error {
 public:
  PublicDatasetNotFoundException(std::string owner, std::string slug);
  const std::string& owner() const { return owner_; }
  const std::string& slug() const { return slug_; }

 private:
  std::string owner_, slug_;
};

class PublicDatasetApiException : public std::runtime_error {
 public:
  explicit PublicDatasetApiException(int statusCode);
  int statusCode() const { return statusCode_; }

 private:
  int statusCode_;
};

// The public detail of a dataset. One answer per owner and slug is shared for 30 s, so the
// pages of one visit ask once; a failed answer is forgotten at once.
class PublicDatasetViewerRepository {
 public:
  static constexpr std::chrono::milliseconds kDetailLifetime{30'000};

  explicit PublicDatasetViewerRepository(ostrel_api::Swagger swagger,
                                         const platform::Clock& clock = platform::SystemClock::instance())
      : swagger_(std::move(swagger)), clock_(&clock) {}

  // GET /datasets/public/{owner}/{slug}/ without any credential the service does not add itself.
  // 404 throws PublicDatasetNotFoundException, another non-2xx status PublicDatasetApiException.
  QCoro::Task<Dataset> fetchPublicDataset(std::string owner, std::string slug);

 private:
  using Detail = std::shared_ptr<const ostrel_api::Json>;
  struct CacheEntry {
    std::chrono::milliseconds fetchedAt;
    platform::SharedFuture<Detail> json;
  };
  platform::SharedFuture<Detail> fetchPublicDatasetJson(const std::string& owner, const std::string& slug);
  QCoro::Task<Detail> requestPublicDatasetJson(std::string owner, std::string slug);

  ostrel_api::Swagger swagger_;
  const platform::Clock* clock_;
  std::unordered_map<std::string, CacheEntry> cache_;
};

// A public detail object read as a dataset: a sequence dataset counts its sequences as items.
Dataset datasetFromPublicDetailJson(const ostrel_api::Json& detail);

}  // namespace varnook::datasets

#include "varnook/datasets/dataset_repository.h"

#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_api/client/api_runtime.h"

namespace varnook::datasets {

QCoro::Task<Dataset> DatasetRepository::getDataset(std::string ownerName, std::string datasetSlug) {
  auto call = swagger_.datasetsOwnerNameSlugGet(ownerName, datasetSlug);
  auto response = co_await std::move(call);
  auto body = ostrel_api::successBody(response);
  if (!body) throw std::runtime_error("Missing dataset response");
  co_return std::move(*body);
}

PublicDatasetNotFoundException::PublicDatasetNotFoundException(std::string owner, std::string slug)
    : std::runtime_error("Public dataset not found: " + owner + "/" + slug),
      owner_(std::move(owner)),
      slug_(std::move(slug)) {}

PublicDatasetApiException::PublicDatasetApiException(int statusCode)
    : std::runtime_error("Public dataset request failed with status " + std::to_string(statusCode)),
      statusCode_(statusCode) {}

Dataset datasetFromPublicDetailJson(const ostrel_api::Json& detail) {
  const auto read = ostrel_api::PublicDatasetDetail::fromJson(detail);
  if (read.is_sequence.value_or(false)) {
    auto copy = detail;
    const auto count = detail.find("sequence_count");
    copy["item_count"] = count == detail.end() ? ostrel_api::Json() : *count;
    return Dataset::fromJson(copy);
  }
  return Dataset::fromJson(detail);
}

QCoro::Task<Dataset> PublicDatasetViewerRepository::fetchPublicDataset(std::string owner, std::string slug) {
  auto future = fetchPublicDatasetJson(owner, slug);
  Detail json;
  try {
    auto wait = future.get();
    json = co_await std::move(wait);
  } catch (...) {
    // A failed answer is not kept: the next caller asks again. Callers keep this repository
    // alive while they wait.
    const auto it = cache_.find(owner + "/" + slug);
    if (it != cache_.end() && it->second.json == future) cache_.erase(it);
    throw;
  }
  co_return datasetFromPublicDetailJson(*json);
}

platform::SharedFuture<PublicDatasetViewerRepository::Detail> PublicDatasetViewerRepository::fetchPublicDatasetJson(
    const std::string& owner, const std::string& slug) {
  const std::string key = owner + "/" + slug;
  const auto now = clock_->monotonic();
  if (const auto it = cache_.find(key); it != cache_.end() && now - it->second.fetchedAt < kDetailLifetime) {
    return it->second.json;
  }
  auto request = requestPublicDatasetJson(owner, slug);
  auto future = platform::SharedFuture<Detail>::start(std::move(request));
  if (future.failed()) return future;
  cache_.insert_or_assign(key, CacheEntry{now, future});
  return future;
}

QCoro::Task<PublicDatasetViewerRepository::Detail> PublicDatasetViewerRepository::requestPublicDatasetJson(
    std::string owner, std::string slug) {
  // Only the client is used after the wait: the request may outlive this repository.
  auto client = swagger_.client();
  platform::http::Request request;
  request.url = ostrel_api::joinBaseUrl(client->baseUrl(), "/datasets/public/" + ostrel_api::encodePathSegment(owner) +
                                        "/" + ostrel_api::encodePathSegment(slug) + "/");
  auto send = client->httpClient().send(std::move(request));
  platform::http::Response response = co_await std::move(send);
  if (response.status == 404) throw PublicDatasetNotFoundException(owner, slug);
  if (!response.isSuccess()) throw PublicDatasetApiException(response.status);
  auto json = ostrel_api::Json::parse(response.body.constData(), response.body.constData() + response.body.size());
  if (!json.is_object()) throw std::runtime_error("Public dataset answer is not an object");
  co_return std::make_shared<const ostrel_api::Json>(std::move(json));
}

}  // namespace varnook::datasets

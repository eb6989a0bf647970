#include "ostrel_api/client/streaming.h"

#include <algorithm>

namespace ostrel_api {

namespace detail {

int pageCount(const platform::http::Headers& headers) {
  const auto value = headers.value("x-page-count");
  if (!value) return 0;
  bool ok = false;
  const int count = value->trimmed().toInt(&ok);
  return ok ? count : 0;
}

QUrl pageNext(const platform::http::Headers& headers) {
  const auto value = headers.value("x-page-next");
  if (!value || value->isEmpty()) return QUrl();
  return QUrl::fromEncoded(*value);
}

}  // namespace detail

QCoro::Task<PaginatedStream<Dataset>> Streaming::getPublicDatasetsStream(
    std::optional<std::string> cursor, std::vector<std::pair<std::string, std::string>> facets,
    std::optional<std::string> sort, StreamOptions options) const {
  std::vector<std::pair<std::string, std::optional<std::string>>> query;
  query.emplace_back("cursor", cursor);
  if (sort && !sort->empty()) query.emplace_back("sort", sort);
  for (auto& facet : facets) {
    const std::string& key = facet.first;
    auto it = std::find_if(query.begin(), query.end(), [&](const auto& e) { return e.first == key; });
    if (it != query.end()) {
      it->second = facet.second;
    } else {
      query.emplace_back(key, facet.second);
    }
  }
  ApiCall call;
  call.path = {{"/datasets/public", false}};
  for (const auto& [key, value] : query) {
    if (value) call.query.push_back({QString::fromStdString(key), QString::fromStdString(*value)});
  }
  return getPaginatedStream<Dataset>(swagger_.client(), std::move(call), &Dataset::fromJson,
                                     options);
}

QCoro::Task<PaginatedStream<Slice>> Streaming::getSlicesByOwnerStream(const std::string& ownerName,
                                                                      StreamOptions options) const {
  ApiCall call;
  call.path = {{"/slices/", false}, {ownerName, true}, {"/stream", false}};
  return getPaginatedStream<Slice>(swagger_.client(), std::move(call), &Slice::fromJson, options);
}

}  // namespace ostrel_api

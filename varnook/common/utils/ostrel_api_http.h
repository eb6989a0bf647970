#pragma once
// Raw access to the REST API for hand-written repositories: every request's headers go through
// the coworker work policy first (the work-unit header only to the API's own origin, never one
// set by the caller). No status is checked here; callers turn failures into their errors.
#include <QCoroTask>
#include <QUrl>
#include <memory>
#include <optional>

#include "platform/http/http_client.h"

namespace ostrel_api {
class CoworkerWorkPolicy;
}

namespace varnook::common {

class OstrelApiHttp {
 public:
  OstrelApiHttp(QUrl apiBase, std::shared_ptr<platform::http::HttpClient> http,
                std::shared_ptr<ostrel_api::CoworkerWorkPolicy> policy);
  // The application's: its API address, the process-wide policy.
  static OstrelApiHttp& shared();

  QCoro::Task<platform::http::Response> get(QUrl url, platform::http::Headers headers);
  QCoro::Task<platform::http::Response> post(QUrl url, platform::http::Headers headers,
                                             std::optional<QByteArray> body = std::nullopt);
  QCoro::Task<platform::http::Response> put(QUrl url, QByteArray body, platform::http::Headers headers);
  QCoro::Task<platform::http::Response> patch(QUrl url, QByteArray body, platform::http::Headers headers);
  QCoro::Task<platform::http::Response> del(QUrl url, platform::http::Headers headers);
  // A prepared request (a multipart form, in practice) with its headers replaced by the
  // policy's; the answer streams.
  QCoro::Task<platform::http::ResponseStream> send(platform::http::Request request);

 private:
  QCoro::Task<platform::http::Response> plain(QByteArray method, QUrl url, platform::http::Headers headers,
                                              std::optional<QByteArray> body);
  platform::http::Headers headersFor(const QUrl& url, const platform::http::Headers& headers) const;

  QUrl apiBase_;
  std::shared_ptr<platform::http::HttpClient> http_;
  std::shared_ptr<ostrel_api::CoworkerWorkPolicy> policy_;
};

}  // namespace varnook::common

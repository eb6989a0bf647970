#include "varnook/common/utils/ostrel_api_http.h"

#include "ostrel_api/client/work_context.h"
#include "varnook/env/env.h"

namespace varnook::common {

OstrelApiHttp::OstrelApiHttp(QUrl apiBase, std::shared_ptr<platform::http::HttpClient> http,
                             std::shared_ptr<ostrel_api::CoworkerWorkPolicy> policy)
    : apiBase_(std::move(apiBase)), http_(std::move(http)), policy_(std::move(policy)) {}

OstrelApiHttp& OstrelApiHttp::shared() {
  static OstrelApiHttp* instance =
      new OstrelApiHttp(QUrl(QString::fromStdString(varnook::Settings::api().url)),
                        std::make_shared<platform::http::HttpClient>(), ostrel_api::CoworkerWorkPolicy::instance());
  return *instance;
}

platform::http::Headers OstrelApiHttp::headersFor(const QUrl& url, const platform::http::Headers& headers) const {
  return policy_->headersFor(url, headers, apiBase_);
}

QCoro::Task<platform::http::Response> OstrelApiHttp::plain(QByteArray method, QUrl url, platform::http::Headers headers,
                                                           std::optional<QByteArray> body) {
  platform::http::Request request;
  request.method = std::move(method);
  request.headers = headersFor(url, headers);
  request.url = std::move(url);
  if (body) request.body = std::move(*body);
  auto sending = http_->send(std::move(request));
  platform::http::Response response = co_await std::move(sending);
  co_return response;
}

QCoro::Task<platform::http::Response> OstrelApiHttp::get(QUrl url, platform::http::Headers headers) {
  return plain("GET", std::move(url), std::move(headers), std::nullopt);
}
QCoro::Task<platform::http::Response> OstrelApiHttp::post(QUrl url, platform::http::Headers headers,
                                                          std::optional<QByteArray> body) {
  return plain("POST", std::move(url), std::move(headers), std::move(body));
}
QCoro::Task<platform::http::Response> OstrelApiHttp::put(QUrl url, QByteArray body, platform::http::Headers headers) {
  return plain("PUT", std::move(url), std::move(headers), std::move(body));
}
QCoro::Task<platform::http::Response> OstrelApiHttp::patch(QUrl url, QByteArray body, platform::http::Headers headers) {
  return plain("PATCH", std::move(url), std::move(headers), std::move(body));
}
QCoro::Task<platform::http::Response> OstrelApiHttp::del(QUrl url, platform::http::Headers headers) {
  return plain("DELETE", std::move(url), std::move(headers), std::nullopt);
}

QCoro::Task<platform::http::ResponseStream> OstrelApiHttp::send(platform::http::Request request) {
  request.headers = headersFor(request.url, request.headers);
  auto streaming = http_->stream(std::move(request));
  platform::http::ResponseStream stream = co_await std::move(streaming);
  co_return stream;
}

}  // namespace varnook::common

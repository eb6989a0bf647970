#pragma once
// Point payload files over HTTP: one file streamed and decoded while it arrives (fromUri), many
// files with a bounded number of concurrent requests (fromUriBatch), the HTTP/2 probe, and the
// client wrapper that closes its connection pool once a batch is idle.
#include <QByteArray>
#include <QCoroTask>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "olf/ostrel_binary.h"
#include "platform/async/timer_service.h"
#include "platform/http/http_client.h"
#include "platform/state/stream.h"

namespace olf {

// Files of at most this size are offered to the byte cache.
constexpr std::int64_t kMaxCacheableBytes = 100'663'296;

// Stores downloaded payload files by scope and key.
class OstrelBinaryByteCache {
 public:
  virtual ~OstrelBinaryByteCache() = default;
  virtual QCoro::Task<std::optional<QByteArray>> read(std::string scope, std::string key) = 0;
  virtual QCoro::Task<void> write(std::string scope, std::string key, QByteArray bytes) = 0;
};

// An HTTP client over an inner client that counts the requests in flight; close() releases the
// inner client (and its connection pool) 20 ms later unless a request is in flight by then.
class SafeClosingHttpClient {
 public:
  explicit SafeClosingHttpClient(std::shared_ptr<platform::http::HttpClient> inner,
                                 platform::TimerService& timers = platform::QtTimerService::instance());
  ~SafeClosingHttpClient();
  SafeClosingHttpClient(const SafeClosingHttpClient&) = delete;
  SafeClosingHttpClient& operator=(const SafeClosingHttpClient&) = delete;

  // A streamed answer; the request counts as in flight until its body ended, failed or the
  // answer was dropped.
  class StreamedResponse {
   public:
    StreamedResponse(platform::http::ResponseStream stream, std::shared_ptr<void> ticket);
    int status() const { return stream_.status(); }
    const QByteArray& reason() const { return stream_.reason(); }
    const platform::http::Headers& headers() const { return stream_.headers(); }
    QCoro::Task<std::optional<QByteArray>> next();
    void cancel();

   private:
    platform::http::ResponseStream stream_;
    std::shared_ptr<void> ticket_;
  };

  QCoro::Task<StreamedResponse> send(platform::http::Request request);
  QCoro::Task<platform::http::Response> head(QUrl url, platform::http::Headers headers = {});
  QCoro::Task<platform::http::Response> get(QUrl url, platform::http::Headers headers = {});
  QCoro::Task<platform::http::Response> deleteRequest(QUrl url, platform::http::Headers headers = {});
  QCoro::Task<platform::http::Response> post(QUrl url, platform::http::Headers headers, QByteArray body);
  QCoro::Task<platform::http::Response> put(QUrl url, platform::http::Headers headers, QByteArray body);
  QCoro::Task<platform::http::Response> patch(QUrl url, platform::http::Headers headers, QByteArray body);
  void close();

  int inFlight() const;
  bool isInnerClosed() const;

 private:
  struct State;
  QCoro::Task<platform::http::Response> whole(platform::http::Request request);
  std::shared_ptr<State> state_;
};

struct FromUriOptions {
  std::shared_ptr<OstrelBinaryByteCache> byteCache;
  std::optional<std::string> cacheScope;
  std::optional<std::string> cacheKey;
  bool cache = true;
  std::optional<OstrelBinaryExtension> expectedExtension;
  // Shared client; without one the load makes its own and releases it when done.
  std::shared_ptr<SafeClosingHttpClient> httpClient;
};

struct OstrelBinaryBatchResult {
  OstrelBinary bin;
  QUrl uri;
};

struct FromUriBatchOptions {
  std::shared_ptr<OstrelBinaryByteCache> byteCache;
  std::optional<std::string> cacheScope;
  std::function<std::optional<std::string>(const QUrl&)> cacheKeyOf;
  bool cache = true;
  std::optional<OstrelBinaryExtension> expectedExtension;
  int poolSizeForHttp1 = 100;
  int poolSizeForHttp2 = 1000;
  // The inner client of the batch; a new one when absent.
  std::shared_ptr<platform::http::HttpClient> httpClient;
};

// Completes once the 5-byte header has arrived and passed its tests; metadata() and byteArray()
// complete as the body arrives.
QCoro::Task<OstrelBinary> fromUri(QUrl uri, OstrelBinaryType type, FromUriOptions options = {});

// Records in order of completion, each once its array is complete; a failed file is one error
// event and the batch goes on. Work starts on the next turn of the event loop (listen before
// that) and stops at the next delivery after every listener has gone.
platform::Stream<OstrelBinaryBatchResult> fromUriBatch(std::vector<QUrl> uris, OstrelBinaryType type,
                                                      FromUriBatchOptions options = {});

// Whether the host selects "h2" when offered only that protocol over TLS; false on any failure.
QCoro::Task<bool> doesSupportHttp2(QUrl uri);

}  // namespace olf

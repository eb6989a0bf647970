#pragma once
// The app's one HTTP client, over QNetworkAccessManager.
//
// Every reply that carries an HTTP status (4xx, 5xx and 204 included) is a Response; only a
// failure without an answer (refused, DNS, TLS, time-out, connection lost, a body cut short by
// the peer) throws HttpTransportException. TLS verification is always on; redirects are followed
// only as the request's policy says; cookies are neither stored nor sent automatically.
// Nothing here logs bodies, header values or query values.
//
//   HttpClient client;                       // one per thread; lives on that thread
//   Request r;
//   r.url = QUrl("https://api.example.com/datasets/");
//   r.query = {{"_v", version}, {"cursor", cursor}};   // sent in this order
//   r.headers.add("Authorization", "Bearer " + token, /*sensitive=*/true);
//   Response answer = co_await client.send(r);        // 404 is an answer, not an error
//
//   ResponseStream s = co_await client.stream(r);     // status and headers first
//   while (std::optional<QByteArray> piece = co_await s.next()) consume(*piece);
//
// A request whose method is not idempotent (POST, PATCH, ...) is never sent twice: when the
// connection drops before its answer it fails with ConnectionClosed, where Qt alone would
// quietly send it again.
//
// A body cut short by the peer is an error when the answer has a Content-Length and no
// Content-Encoding. Qt 6.4 may end a cut chunked or compressed body as if complete, and offers
// no raw byte count to check it against; callers that parse such bodies still see the cut.
// A caller that needs every length checked sets "Accept-Encoding: identity".
//
// Answer headers: Qt joins repeated answer headers into one value separated by ", " (as HTTP
// allows); "Set-Cookie" lines are kept apart. With "Content-Encoding: gzip" or "deflate" the
// body is handed over decoded (Qt asks for those encodings unless the caller sets
// "Accept-Encoding" itself).
#include <QCoroTask>
#include <QPointer>
#include <memory>
#include <optional>

#include "platform/http/http_types.h"

class QNetworkAccessManager;

namespace platform::http {

namespace detail {
struct Exchange;
}

// The answer of HttpClient::stream: status and headers are known; the body arrives through
// next(). Dropping the object (or cancel()) aborts the transfer.
class ResponseStream {
 public:
  ResponseStream();
  ~ResponseStream();
  ResponseStream(ResponseStream&&) noexcept;
  ResponseStream& operator=(ResponseStream&&) noexcept;

  int status() const;
  const QByteArray& reason() const;
  const Headers& headers() const;
  const QUrl& url() const;
  bool isSuccess() const { return status() >= 200 && status() < 300; }

  // The next piece of the body as it arrived, or nothing once the body is complete. Throws
  // HttpTransportException when the transfer fails (a body cut short included) or was
  // cancelled. Not to be awaited twice at the same time.
  QCoro::Task<std::optional<QByteArray>> next();
  // The rest of the body.
  QCoro::Task<QByteArray> readAll();
  // Aborts the transfer; a pending or later next() throws TransportErrorKind::Cancelled.
  void cancel();
  // The body was read to its end.
  bool atEnd() const;

 private:
  friend class HttpClient;
  explicit ResponseStream(std::shared_ptr<detail::Exchange> exchange);
  std::shared_ptr<detail::Exchange> exchange_;
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends the request and reads the whole answer.
  QCoro::Task<Response> send(Request request);
  // Sends the request; completes once the status line and headers of the final answer (after
  // redirects) have arrived, before the body.
  QCoro::Task<ResponseStream> stream(Request request);

 private:
  QCoro::Task<std::shared_ptr<detail::Exchange>> start(Request& request);
  std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace platform::http

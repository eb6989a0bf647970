#include "platform/http/http_client.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <coroutine>

namespace platform::http {
namespace {

constexpr qint64 kSourceChunkBytes = 64 * 1024;

std::string describe(TransportErrorKind kind, const QByteArray& method, const QUrl& url,
                     const QString& detail) {
  std::string out = toString(kind);
  out += ": ";
  out += method.toStdString();
  out += ' ';
  out += redactedUrl(url).toStdString();
  if (!detail.isEmpty()) {
    // Qt's texts sometimes quote the whole URL; keep the query out of the message.
    QString d = detail;
    d.replace(url.toString(QUrl::FullyEncoded), redactedUrl(url));
    d.replace(url.toString(), redactedUrl(url));
    out += " (";
    out += d.toStdString();
    out += ')';
  }
  return out;
}

bool isTransportError(QNetworkReply::NetworkError e) {
  switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolFailure:
      return true;
    default:
      return false;
  }
}

TransportErrorKind kindOf(QNetworkReply::NetworkError e) {
  switch (e) {
    case QNetworkReply::ConnectionRefusedError: return TransportErrorKind::ConnectionRefused;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:  // dropped, and not sent a second time
      return TransportErrorKind::ConnectionClosed;
    case QNetworkReply::HostNotFoundError: return TransportErrorKind::HostNotFound;
    case QNetworkReply::TimeoutError: return TransportErrorKind::Timeout;
    case QNetworkReply::OperationCanceledError: return TransportErrorKind::Cancelled;
    case QNetworkReply::SslHandshakeFailedError: return TransportErrorKind::Tls;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
      return TransportErrorKind::Network;
    case QNetworkReply::TooManyRedirectsError: return TransportErrorKind::TooManyRedirects;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
      return TransportErrorKind::Proxy;
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolFailure:
      return TransportErrorKind::Protocol;
    default:
      return TransportErrorKind::Other;
  }
}

// A header name is an RFC 9110 token; a value has no line break or NUL.
bool validHeader(const Header& h) {
  if (h.name.isEmpty()) return false;
  for (char c : h.name) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 32 || b >= 127 || QByteArrayView("\"(),/:;<=>?@[\\]{}").contains(c)) return false;
  }
  for (char c : h.value) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

struct Origin {
  QString scheme;
  QString host;
  int port;
  bool operator==(const Origin&) const = default;
};

Origin originOf(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
  return Origin{scheme, url.host().toLower(), url.port(defaultPort)};
}

bool isIdempotent(const QByteArray& method) {
  return method == "GET" || method == "HEAD" || method == "PUT" || method == "DELETE" ||
         method == "OPTIONS" || method == "TRACE";
}

bool isRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool bodyIsStreamed(const Request& r) {
  if (std::holds_alternative<StreamedBody>(r.body)) return true;
  if (auto m = std::get_if<Multipart>(&r.body)) return m->isStreamed();
  return false;
}

}  // namespace

namespace detail {

// Feeds a fixed-length request body from a chunk generator. Qt pulls from it on the client's
// thread; a source that ends early or runs long is reported and the transfer aborted, so a
// wrong length never goes out as a silently short or truncated body.
class FixedLengthSource : public QIODevice {
 public:
  FixedLengthSource(ChunkGenerator generator, qint64 length,
                    std::function<void(const QString&)> onFailure)
      : generator_(std::move(generator)), length_(length), onFailure_(std::move(onFailure)) {
    open(QIODevice::ReadOnly);
  }

  bool isSequential() const override { return true; }
  // Read once; Qt asks to rewind when it considers a resend.
  bool reset() override { return false; }
  qint64 bytesAvailable() const override {
    return (buffer_.size() - pos_) + QIODevice::bytesAvailable();
  }
  bool atEnd() const override {
    return failed_ || (taken_ >= length_ && pos_ >= buffer_.size());
  }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    if (failed_) return -1;
    if (pos_ >= buffer_.size()) {
      if (taken_ >= length_) return -1;
      std::optional<QByteArray> chunk;
      try {
        do {
          chunk = generator_();
        } while (chunk && chunk->isEmpty());
      } catch (const std::exception& e) {
        return fail(QStringLiteral("body source threw: %1").arg(QString::fromUtf8(e.what())));
      } catch (...) {
        return fail(QStringLiteral("body source threw"));
      }
      if (!chunk) {
        return fail(QStringLiteral("body source ended after %1 of %2 bytes")
                        .arg(taken_)
                        .arg(length_));
      }
      if (chunk->size() > length_ - taken_) {
        return fail(QStringLiteral("body source gave more than the declared %1 bytes")
                        .arg(length_));
      }
      buffer_ = std::move(*chunk);
      pos_ = 0;
      taken_ += buffer_.size();
    }
    const qint64 n = std::min<qint64>(maxSize, buffer_.size() - pos_);
    std::memcpy(data, buffer_.constData() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  qint64 fail(const QString& why) {
    failed_ = true;
    if (onFailure_) onFailure_(why);
    return -1;
  }

  ChunkGenerator generator_;
  qint64 length_;
  std::function<void(const QString&)> onFailure_;
  QByteArray buffer_;
  qint64 pos_ = 0;
  qint64 taken_ = 0;
  bool failed_ = false;
};

// One request/answer exchange on one QNetworkReply. Signals only record what happened and wake
// the coroutine waiting on it; all decisions are made in the coroutines.
struct Exchange : std::enable_shared_from_this<Exchange> {
  QByteArray method;
  QUrl url;
  std::unique_ptr<QObject> guard = std::make_unique<QObject>();
  QPointer<QNetworkReply> reply;
  bool replyLost = false;  // deleted under us (the client went away)

  std::coroutine_handle<> waiter;
  bool dirty = false;
  bool resumeQueued = false;

  bool headReady = false;
  bool finished = false;
  bool endDelivered = false;
  int status = 0;
  QByteArray reason;
  Headers headers;

  bool cancelled = false;
  bool timedOut = false;
  bool tooLarge = false;
  std::optional<QString> bodySourceError;
  std::optional<qint64> maxBytes;
  qint64 received = 0;
  QTimer* idleTimer = nullptr;
  std::optional<std::chrono::milliseconds> idleTimeout;

  ~Exchange() {
    // The last reference may go inside a slot run by `guard` itself, so the guard is deleted
    // later; everything that could still call into this object is cut off now.
    if (reply) QObject::disconnect(reply, nullptr, guard.get(), nullptr);
    for (QTimer* t : guard->findChildren<QTimer*>()) {
      t->stop();
      QObject::disconnect(t, nullptr, guard.get(), nullptr);
    }
    guard.release()->deleteLater();
    if (reply) {
      if (!reply->isFinished()) reply->abort();
      reply->deleteLater();
    }
  }

  void wake() {
    dirty = true;
    if (!waiter || resumeQueued) return;
    resumeQueued = true;
    // Resume from the event loop, never from inside a Qt signal emission.
    QMetaObject::invokeMethod(
        guard.get(),
        [weak = weak_from_this()] {
          auto self = weak.lock();
          if (!self) return;
          self->resumeQueued = false;
          if (auto h = std::exchange(self->waiter, {})) h.resume();
        },
        Qt::QueuedConnection);
  }

  void abortWith(bool& flag) {
    flag = true;
    if (reply && !reply->isFinished()) reply->abort();
    wake();
  }

  void captureHead() {
    if (headReady || !reply) return;
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid()) return;
    headReady = true;
    status = code.toInt();
    reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto& [name, value] : reply->rawHeaderPairs()) {
      // Qt joins repeated answer headers; Set-Cookie lines are joined by '\n' and can be split
      // back, the others are joined by ", " as HTTP allows.
      if (sameHeaderName(name, "set-cookie")) {
        for (const QByteArray& line : value.split('\n')) headers.add(name, line);
      } else {
        headers.add(name, value);
      }
    }
  }

  void restartIdle() {
    if (idleTimer && !finished) idleTimer->start();
  }

  void attach(QNetworkReply* r, std::optional<std::chrono::milliseconds> total,
              std::optional<std::chrono::milliseconds> idle) {
    reply = r;
    QObject* ctx = guard.get();
    QObject::connect(r, &QNetworkReply::metaDataChanged, ctx, [this] {
      captureHead();
      restartIdle();
      wake();
    });
    QObject::connect(r, &QNetworkReply::readyRead, ctx, [this] {
      restartIdle();
      wake();
    });
    QObject::connect(r, &QNetworkReply::uploadProgress, ctx, [this] { restartIdle(); });
    QObject::connect(r, &QNetworkReply::downloadProgress, ctx, [this] { restartIdle(); });
    QObject::connect(r, &QNetworkReply::finished, ctx, [this] {
      captureHead();
      finished = true;
      if (idleTimer) idleTimer->stop();
      wake();
    });
    QObject::connect(r, &QObject::destroyed, ctx, [this] {
      if (!finished) replyLost = true;
      finished = true;
      wake();
    });
    if (total) {
      auto* t = new QTimer(ctx);
      t->setSingleShot(true);
      QObject::connect(t, &QTimer::timeout, ctx, [this] {
        if (!finished) abortWith(timedOut);
      });
      t->start(static_cast<int>(std::clamp<qint64>(total->count(), 0, INT_MAX)));
    }
    if (idle) {
      idleTimer = new QTimer(ctx);
      idleTimer->setSingleShot(true);
      idleTimer->setInterval(static_cast<int>(std::clamp<qint64>(idle->count(), 0, INT_MAX)));
      QObject::connect(idleTimer, &QTimer::timeout, ctx, [this] {
        if (!finished) abortWith(timedOut);
      });
      idleTimer->start();
    }
  }

  // The failure of a finished exchange, if it failed.
  std::optional<HttpTransportException> failure() const {
    auto make = [&](TransportErrorKind kind, const QString& detail) {
      return HttpTransportException(kind, describe(kind, method, url, detail));
    };
    if (bodySourceError) return make(TransportErrorKind::BodySource, *bodySourceError);
    if (tooLarge) {
      return make(TransportErrorKind::BodyTooLarge,
                  QStringLiteral("more than %1 bytes").arg(maxBytes.value_or(0)));
    }
    if (timedOut) return make(TransportErrorKind::Timeout, {});
    if (cancelled) return make(TransportErrorKind::Cancelled, {});
    if (replyLost || !reply) {
      return make(TransportErrorKind::Cancelled, QStringLiteral("the client was shut down"));
    }
    const auto e = reply->error();
    if (e == QNetworkReply::NoError) return std::nullopt;
    // Qt rewinds the request body on every 307 and 308 answer, even when it will not follow
    // them; our bodies that must not be sent twice refuse, and the answer itself stands.
    if (e == QNetworkReply::ContentReSendError && headReady) return std::nullopt;
    if (e == QNetworkReply::ContentReSendError) {
      return make(TransportErrorKind::ConnectionClosed,
                  QStringLiteral("the connection dropped before the answer; not sent again"));
    }
    // An answer with a status is a response, whatever the status; only failures of the
    // transfer itself (a body cut short included) are errors.
    if (headReady && !isTransportError(e)) return std::nullopt;
    return make(kindOf(e), reply->errorString());
  }

  // Qt 6.4 ends a reply normally when the peer closes the connection in the middle of the body,
  // whatever the framing said. A body shorter than its Content-Length is caught here. (The same
  // can happen to a chunked body cut between chunks; Qt gives no way to tell that apart.)
  std::optional<HttpTransportException> shortBody() const {
    if (method == "HEAD" || status < 200 || status == 204 || status == 304) return std::nullopt;
    const auto encoding = headers.value("content-encoding");
    if (encoding && encoding->trimmed().compare("identity", Qt::CaseInsensitive) != 0) {
      return std::nullopt;  // handed over decoded; the length counts encoded bytes
    }
    const auto length = headers.value("content-length");
    if (!length) return std::nullopt;
    bool ok = false;
    const qint64 expected = length->trimmed().toLongLong(&ok);
    if (!ok || expected < 0 || received >= expected) return std::nullopt;
    return HttpTransportException(
        TransportErrorKind::ConnectionClosed,
        describe(TransportErrorKind::ConnectionClosed, method, url,
                 QStringLiteral("body ended after %1 of %2 bytes").arg(received).arg(expected)));
  }
};

// Awaits the next recorded event of an exchange. Holds a plain pointer: the awaiting frame
// keeps the exchange alive, and GCC 12 may destroy a temporary awaiter twice, which a
// reference-counted member would turn into a double release.
struct NextEvent {
  Exchange* ex;
  bool await_ready() const noexcept { return ex->dirty; }
  void await_suspend(std::coroutine_handle<> h) noexcept { ex->waiter = h; }
  void await_resume() noexcept { ex->dirty = false; }
};

}  // namespace detail

using detail::Exchange;

// ---- ResponseStream -------------------------------------------------------------------------

ResponseStream::ResponseStream() = default;
ResponseStream::ResponseStream(std::shared_ptr<detail::Exchange> exchange)
    : exchange_(std::move(exchange)) {}
ResponseStream::ResponseStream(ResponseStream&&) noexcept = default;
ResponseStream& ResponseStream::operator=(ResponseStream&& other) noexcept {
  if (this != &other) {
    cancel();
    exchange_ = std::move(other.exchange_);
  }
  return *this;
}
ResponseStream::~ResponseStream() { cancel(); }

namespace {
const QByteArray kEmptyBytes;
const Headers kEmptyHeaders;
const QUrl kEmptyUrl;
}  // namespace

int ResponseStream::status() const { return exchange_ ? exchange_->status : 0; }
const QByteArray& ResponseStream::reason() const {
  return exchange_ ? exchange_->reason : kEmptyBytes;
}
const Headers& ResponseStream::headers() const {
  return exchange_ ? exchange_->headers : kEmptyHeaders;
}
const QUrl& ResponseStream::url() const { return exchange_ ? exchange_->url : kEmptyUrl; }
bool ResponseStream::atEnd() const { return !exchange_ || exchange_->endDelivered; }

void ResponseStream::cancel() {
  if (exchange_ && !exchange_->endDelivered && !exchange_->cancelled) {
    exchange_->abortWith(exchange_->cancelled);
  }
}

QCoro::Task<std::optional<QByteArray>> ResponseStream::next() {
  std::shared_ptr<Exchange> ex = exchange_;  // the transfer outlives a moved or dropped stream
  if (!ex) {
    throw HttpTransportException(TransportErrorKind::Cancelled, "cancelled: no transfer");
  }
  for (;;) {
    if (ex->endDelivered) co_return std::nullopt;
    if (ex->cancelled || ex->timedOut || ex->tooLarge || ex->bodySourceError) {
      throw *ex->failure();
    }
    if (ex->reply && ex->reply->bytesAvailable() > 0) {
      QByteArray chunk = ex->reply->readAll();
      ex->received += chunk.size();
      if (ex->maxBytes && ex->received > *ex->maxBytes) {
        ex->abortWith(ex->tooLarge);
        throw *ex->failure();
      }
      co_return chunk;
    }
    if (ex->finished) {
      if (auto f = ex->failure()) throw *f;
      if (auto f = ex->shortBody()) throw *f;
      ex->endDelivered = true;
      co_return std::nullopt;
    }
    co_await detail::NextEvent{ex.get()};
  }
}

QCoro::Task<QByteArray> ResponseStream::readAll() {
  QByteArray all;
  for (;;) {
    std::optional<QByteArray> chunk = co_await next();
    if (!chunk) co_return all;
    all.append(*chunk);
  }
}

// ---- HttpClient -----------------------------------------------------------------------------

HttpClient::HttpClient() : manager_(std::make_unique<QNetworkAccessManager>()) {
  // Explicit per-request policy only: no automatic redirects, no HSTS rewriting behind our back.
  manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient() = default;

QCoro::Task<std::shared_ptr<Exchange>> HttpClient::start(Request& request) {
  auto ex = std::make_shared<Exchange>();
  ex->method = request.method;
  ex->url = request.effectiveUrl();
  ex->maxBytes = request.maxResponseBytes;

  if (!ex->url.isValid() || ex->url.host().isEmpty() ||
      (ex->url.scheme() != QLatin1String("http") && ex->url.scheme() != QLatin1String("https"))) {
    throw HttpTransportException(
        TransportErrorKind::Protocol,
        describe(TransportErrorKind::Protocol, request.method, ex->url,
                 QStringLiteral("only absolute http and https URLs are sent")));
  }
  if (request.method.isEmpty() || !validHeader(Header{request.method, {}, false})) {
    throw HttpTransportException(TransportErrorKind::Protocol,
                                 describe(TransportErrorKind::Protocol, "?", ex->url,
                                          QStringLiteral("invalid method")));
  }

  QNetworkRequest qreq(ex->url);
  qreq.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                    QNetworkRequest::ManualRedirectPolicy);
  qreq.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  qreq.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  // Credentials go only where the caller puts them, never from Qt's per-host cache.
  qreq.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
  // The manager has no cache; this keeps it so if one is ever set. (AlwaysNetwork would add
  // "Cache-Control" and "Pragma" headers of its own.)
  qreq.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

  // Headers in order; repeated names are sent once, at the first place, joined by ", " (Qt
  // keeps one value per name). Framing headers are ours to set.
  QList<std::pair<QByteArray, QByteArray>> merged;
  for (const Header& h : request.headers) {
    if (!validHeader(h)) {
      throw HttpTransportException(
          TransportErrorKind::Protocol,
          describe(TransportErrorKind::Protocol, request.method, ex->url,
                   QStringLiteral("invalid header %1").arg(QString::fromLatin1(h.name))));
    }
    if (sameHeaderName(h.name, "content-length") || sameHeaderName(h.name, "transfer-encoding")) {
      continue;
    }
    auto it = std::find_if(merged.begin(), merged.end(),
                           [&](const auto& m) { return sameHeaderName(m.first, h.name); });
    if (it == merged.end()) {
      merged.append({h.name, h.value});
    } else {
      it->second += ", " + h.value;
    }
  }
  for (const auto& [name, value] : merged) qreq.setRawHeader(name, value);

  // Body.
  std::optional<QByteArray> bytes;
  std::optional<StreamedBody> streamed;
  if (auto b = std::get_if<QByteArray>(&request.body)) {
    bytes = *b;
  } else if (auto s = std::get_if<StreamedBody>(&request.body)) {
    streamed = *s;
  } else if (auto m = std::get_if<Multipart>(&request.body)) {
    if (m->isStreamed()) streamed = m->toStreamedBody();
    else bytes = m->toBytes();
  }
  // Qt silently sends a request again when the connection drops before the answer. For a
  // method that is not idempotent that could repeat its effect, so its body (an empty one
  // included) goes through a source that cannot be rewound: the resend then fails instead.
  if (!isIdempotent(request.method) && !streamed) {
    QByteArray once = bytes.value_or(QByteArray());
    const qint64 length = once.size();
    streamed = StreamedBody::fromGenerator(
        [once = std::move(once), given = false]() mutable -> std::optional<QByteArray> {
          if (std::exchange(given, true)) return std::nullopt;
          return once;
        },
        length);
    bytes.reset();
  }

  QNetworkReply* reply = nullptr;
  if (streamed) {
    if (streamed->length < 0 || (!streamed->device && !streamed->generator)) {
      throw HttpTransportException(
          TransportErrorKind::BodySource,
          describe(TransportErrorKind::BodySource, request.method, ex->url,
                   QStringLiteral("streamed body without a source or length")));
    }
    ChunkGenerator gen = streamed->generator;
    if (streamed->device) {
      gen = [device = streamed->device]() -> std::optional<QByteArray> {
        QByteArray chunk = device->read(kSourceChunkBytes);
        if (chunk.isEmpty()) return std::nullopt;
        return chunk;
      };
    }
    qreq.setHeader(QNetworkRequest::ContentLengthHeader, streamed->length);
    qreq.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* source = new detail::FixedLengthSource(
        std::move(gen), streamed->length, [weak = std::weak_ptr<Exchange>(ex)](const QString& why) {
          auto self = weak.lock();
          if (!self || self->bodySourceError) return;
          self->bodySourceError = why;
          // Abort from the event loop: this runs inside Qt's read of the upload device.
          QMetaObject::invokeMethod(
              self->guard.get(),
              [weak] {
                if (auto s = weak.lock()) {
                  if (s->reply && !s->reply->isFinished()) s->reply->abort();
                  s->wake();
                }
              },
              Qt::QueuedConnection);
        });
    reply = manager_->sendCustomRequest(qreq, request.method, source);
    source->setParent(reply);
  } else if (bytes) {
    qreq.setHeader(QNetworkRequest::ContentLengthHeader, bytes->size());
    reply = manager_->sendCustomRequest(qreq, request.method, *bytes);
  } else if (request.method == "GET") {
    reply = manager_->get(qreq);
  } else if (request.method == "HEAD") {
    reply = manager_->head(qreq);
  } else {
    if (request.method == "POST" || request.method == "PUT" || request.method == "PATCH") {
      qreq.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    }
    reply = manager_->sendCustomRequest(qreq, request.method);
  }
  // No read buffer limit: with one set, Qt 6.4 can fail to report the end of a reply whose
  // data was read before its end arrived.
  ex->idleTimeout = request.idleTimeout;
  ex->attach(reply, request.timeout, request.idleTimeout);
  if (reply->isFinished()) {
    ex->captureHead();
    ex->finished = true;
  }

  while (!ex->headReady && !ex->finished) co_await detail::NextEvent{ex.get()};
  if (!ex->headReady) {
    if (auto f = ex->failure()) throw *f;
    throw HttpTransportException(TransportErrorKind::Protocol,
                                 describe(TransportErrorKind::Protocol, request.method, ex->url,
                                          QStringLiteral("no answer")));
  }
  co_return ex;
}

QCoro::Task<ResponseStream> HttpClient::stream(Request request) {
  const auto started = std::chrono::steady_clock::now();
  const auto total = request.timeout;
  const int maxRedirects = std::max(0, request.maxRedirects);
  int redirects = 0;
  for (;;) {
    if (total) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - started);
      request.timeout = std::max(std::chrono::milliseconds(0), *total - elapsed);
    }
    std::shared_ptr<Exchange> ex = co_await start(request);
    if (request.redirectPolicy == RedirectPolicy::None || !isRedirectStatus(ex->status)) {
      co_return ResponseStream(std::move(ex));
    }
    const auto location = ex->headers.value("location");
    if (!location) co_return ResponseStream(std::move(ex));
    const QUrl current = ex->url;
    const QUrl target = current.resolved(QUrl::fromEncoded(location->trimmed()));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
      co_return ResponseStream(std::move(ex));
    }
    const bool sameOrigin = originOf(target) == originOf(current);
    if (request.redirectPolicy == RedirectPolicy::SameOrigin && !sameOrigin) {
      co_return ResponseStream(std::move(ex));
    }
    // Never step down from TLS to plain text.
    if (current.scheme().toLower() == QLatin1String("https") && scheme == QLatin1String("http")) {
      co_return ResponseStream(std::move(ex));
    }
    const bool toGet = (ex->status == 303 && request.method != "HEAD") ||
                       ((ex->status == 301 || ex->status == 302) && request.method == "POST");
    if (!toGet && bodyIsStreamed(request)) {
      // The body cannot be read a second time; the caller gets the redirect.
      co_return ResponseStream(std::move(ex));
    }
    if (redirects >= maxRedirects) {
      throw HttpTransportException(
          TransportErrorKind::TooManyRedirects,
          describe(TransportErrorKind::TooManyRedirects, request.method, request.url,
                   QStringLiteral("more than %1").arg(maxRedirects)));
    }
    ++redirects;
    // A short redirect body is read to its end so the connection stays usable; aborting it
    // would close the connection under the next request. Anything else is aborted.
    const auto redirectLength = ex->headers.value("content-length");
    if (!ex->finished && redirectLength && redirectLength->trimmed().toLongLong() <= 65536) {
      bool expired = false;
      QTimer limit;
      limit.setSingleShot(true);
      QObject::connect(&limit, &QTimer::timeout, ex->guard.get(), [e = ex.get(), &expired] {
        expired = true;
        e->wake();
      });
      limit.start(1000);
      while (!ex->finished && !expired) co_await detail::NextEvent{ex.get()};
    }
    ex.reset();

    if (toGet) {
      request.method = "GET";
      request.body = std::monostate{};
      request.headers.remove("content-type");
    }
    if (!sameOrigin) {
      request.headers.entries().removeIf([](const Header& h) { return isSensitiveHeader(h); });
    }
    request.url = target;
    request.query.clear();
  }
}

QCoro::Task<Response> HttpClient::send(Request request) {
  ResponseStream s = co_await stream(std::move(request));
  Response response;
  response.status = s.status();
  response.reason = s.reason();
  response.headers = s.headers();
  response.url = s.url();
  response.body = co_await s.readAll();
  co_return response;
}

}  // namespace platform::http

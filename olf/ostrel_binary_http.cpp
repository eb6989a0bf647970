#include "olf/ostrel_binary_http.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <deque>
#include <map>
#include <span>

#include "olf/gzip_member.h"
#include "ostrel_binary/errors.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace olf {

using platform::http::HttpClient;
using platform::http::Request;
using platform::http::Response;

// ---- SafeClosingHttpClient ------------------------------------------------------------------

struct SafeClosingHttpClient::State : std::enable_shared_from_this<State> {
  std::shared_ptr<HttpClient> inner;
  platform::TimerService* timers = nullptr;
  platform::TimerHandle closeTimer;
  int inFlight = 0;

  // Counts one request until the returned ticket is dropped or finished.
  std::shared_ptr<void> begin() {
    if (!inner) throw ostrel_binary::StateError("HTTP client is already closed");
    closeTimer.cancel();
    ++inFlight;
    std::weak_ptr<State> weak = shared_from_this();
    return std::shared_ptr<void>(nullptr, [weak](void*) {
      if (auto self = weak.lock()) --self->inFlight;
    });
  }
};

SafeClosingHttpClient::StreamedResponse::StreamedResponse(platform::http::ResponseStream stream,
                                                          std::shared_ptr<void> ticket)
    : stream_(std::move(stream)), ticket_(std::move(ticket)) {}

QCoro::Task<std::optional<QByteArray>> SafeClosingHttpClient::StreamedResponse::next() {
  try {
    std::optional<QByteArray> piece = co_await stream_.next();
    if (!piece) ticket_.reset();
    co_return piece;
  } catch (...) {
    ticket_.reset();
    throw;
  }
}

void SafeClosingHttpClient::StreamedResponse::cancel() {
  stream_.cancel();
  ticket_.reset();
}

SafeClosingHttpClient::SafeClosingHttpClient(std::shared_ptr<HttpClient> inner, platform::TimerService& timers)
    : state_(std::make_shared<State>()) {
  state_->inner = std::move(inner);
  state_->timers = &timers;
}

SafeClosingHttpClient::~SafeClosingHttpClient() = default;

QCoro::Task<SafeClosingHttpClient::StreamedResponse> SafeClosingHttpClient::send(Request request) {
  std::shared_ptr<State> state = state_;
  std::shared_ptr<void> ticket = state->begin();
  std::shared_ptr<HttpClient> inner = state->inner;
  // A failure to send drops the ticket with this frame.
  platform::http::ResponseStream stream = co_await inner->stream(std::move(request));
  co_return StreamedResponse(std::move(stream), std::move(ticket));
}

QCoro::Task<Response> SafeClosingHttpClient::whole(Request request) {
  std::shared_ptr<State> state = state_;
  std::shared_ptr<void> ticket = state->begin();
  std::shared_ptr<HttpClient> inner = state->inner;
  co_return co_await inner->send(std::move(request));
}

namespace {
Request makeRequest(QByteArray method, QUrl url, platform::http::Headers headers,
                    std::optional<QByteArray> body = std::nullopt) {
  Request r;
  r.method = std::move(method);
  r.url = std::move(url);
  r.headers = std::move(headers);
  if (body) r.body = std::move(*body);
  return r;
}
}  // namespace

QCoro::Task<Response> SafeClosingHttpClient::head(QUrl url, platform::http::Headers headers) {
  return whole(makeRequest("HEAD", std::move(url), std::move(headers)));
}
QCoro::Task<Response> SafeClosingHttpClient::get(QUrl url, platform::http::Headers headers) {
  return whole(makeRequest("GET", std::move(url), std::move(headers)));
}
QCoro::Task<Response> SafeClosingHttpClient::deleteRequest(QUrl url, platform::http::Headers headers) {
  return whole(makeRequest("DELETE", std::move(url), std::move(headers)));
}
QCoro::Task<Response> SafeClosingHttpClient::post(QUrl url, platform::http::Headers headers, QByteArray body) {
  return whole(makeRequest("POST", std::move(url), std::move(headers), std::move(body)));
}
QCoro::Task<Response> SafeClosingHttpClient::put(QUrl url, platform::http::Headers headers, QByteArray body) {
  return whole(makeRequest("PUT", std::move(url), std::move(headers), std::move(body)));
}
QCoro::Task<Response> SafeClosingHttpClient::patch(QUrl url, platform::http::Headers headers, QByteArray body) {
  return whole(makeRequest("PATCH", std::move(url), std::move(headers), std::move(body)));
}

void SafeClosingHttpClient::close() {
  state_->closeTimer.cancel();
  std::weak_ptr<State> weak = state_;
  state_->closeTimer = state_->timers->singleShot(std::chrono::milliseconds(20), [weak] {
    auto self = weak.lock();
    if (self && self->inFlight == 0) self->inner.reset();
  });
}

int SafeClosingHttpClient::inFlight() const { return state_->inFlight; }
bool SafeClosingHttpClient::isInnerClosed() const { return !state_->inner; }

// ---- fromUri --------------------------------------------------------------------------------

namespace {

constexpr std::size_t kHeaderBytes = 5;
// Arrays up to this size are allocated as soon as the metadata is known; larger ones grow with
// the bytes that really arrive, so a small answer cannot make the load reserve gigabytes.
constexpr std::uint64_t kEagerArrayBytes = 64ull << 20;

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

std::exception_ptr binaryError(const std::string& message) {
  return std::make_exception_ptr(OstrelBinaryError(message));
}

// The state of one streamed load.
struct Load {
  OstrelBinaryExtension extension{};
  OstrelBinaryType type{};
  std::string source;
  std::shared_ptr<SafeClosingHttpClient> client;
  bool ownsClient = false;

  QByteArray header;
  int version = 0;
  std::uint32_t metadataLength = 0;
  detail::SharedSlot<std::int64_t> metadataLengthSlot;
  bool headerDone = false;

  QByteArray metadataBytes;
  bool metadataDone = false;

  std::uint64_t width = 1;
  std::uint64_t elementCount = 0;
  std::unique_ptr<ostrel_binary::NativeTypedArray> array;  // eager mode
  std::vector<std::uint8_t> growing;                         // growing mode
  bool arrayReady = false;                                   // element count known
  std::uint64_t writePosition = 0;
  std::vector<std::uint8_t> carry;

  bool cacheApplies = false;
  std::shared_ptr<OstrelBinaryByteCache> byteCache;
  std::string cacheScope;
  std::string cacheKey;
  QByteArray cacheCollector;
  bool tooLargeToCache = false;

  OstrelBinary bin;
  platform::StreamController<QByteArray> body;

  void releaseClient() {
    if (ownsClient) client.reset();
  }

  void failAfterHeader(std::exception_ptr error) {
    bin.metadataSlot().fail(error);
    bin.byteArraySlot().fail(error);
  }

  // Parses the metadata and prepares the array (step 9); throws on failure.
  void finishMetadata() {
    metadataDone = true;
    Metadata metadata = rules::parseMetadata(
        std::span(reinterpret_cast<const std::uint8_t*>(metadataBytes.constData()), std::size_t(metadataBytes.size())));
    metadataBytes = QByteArray();
    try {
      rules::checkGeometryCodecAgreement(metadata, version, extension);
    } catch (...) {
      bin.metadataSlot().complete(std::move(metadata));
      throw;
    }
    // The metadata is delivered before the point count is judged: a bad or missing
    // _total_points fails the array only.
    std::optional<std::int64_t> points;
    try {
      points = rules::totalPoints(metadata);
    } catch (const OstrelBinaryError&) {
      points.reset();
    }
    const bool interleaved = rules::usesInterleavedLabelPayload(metadata, version, extension);
    bin.metadataSlot().complete(std::move(metadata));
    if (!points) throw OstrelBinaryError("Invalid _total_points in OLF metadata");
    rules::checkPointCap(*points);
    width = std::uint64_t(bytesPerElement(type));
    elementCount = interleaved ? 3 * std::uint64_t(*points) : std::uint64_t(*points) * componentCount(extension);
    if (elementCount * width <= kEagerArrayBytes) {
      array = rules::allocateArray(type, std::size_t(elementCount));
    }
    arrayReady = true;
  }

  // Step 11; false when the payload overflowed (the array has failed).
  bool takePayload(const std::uint8_t* data, std::size_t size) {
    if (!arrayReady || size == 0) return true;
    std::span<const std::uint8_t> bytes(data, size);
    std::vector<std::uint8_t> joined;
    if (!carry.empty()) {
      joined = std::move(carry);
      joined.insert(joined.end(), data, data + size);
      bytes = joined;
    }
    const std::size_t whole = bytes.size() - bytes.size() % width;
    const std::uint64_t elements = whole / width;
    if (elements > elementCount - writePosition) {
      bin.byteArraySlot().fail(binaryError("OLF payload in " + inQuotes(source) + " exceeds its declared point count"));
      return false;
    }
    if (array) {
      rules::storeLittleEndian(*array, std::size_t(writePosition), bytes.first(whole));
    } else {
      if (growing.capacity() < growing.size() + whole) {
        const std::uint64_t target = std::min<std::uint64_t>(
            elementCount * width, std::max<std::uint64_t>(growing.capacity() * 2, growing.size() + whole));
        growing.reserve(std::size_t(target));
      }
      growing.insert(growing.end(), bytes.begin(), bytes.begin() + std::ptrdiff_t(whole));
    }
    writePosition += elements;
    carry.assign(bytes.begin() + std::ptrdiff_t(whole), bytes.end());
    return true;
  }

  // Steps 7-11 for one piece of the body; false when reading should stop.
  bool onPiece(const QByteArray& piece, int status, const QByteArray& reason) {
    if (status < 200 || status > 299) {
      throw OstrelBinaryHttpError(status, reason.isEmpty() ? "HTTP error " + std::to_string(status)
                                                           : reason.toStdString());
    }
    body.add(piece);
    if (cacheApplies && !tooLargeToCache) {
      cacheCollector += piece;
      if (cacheCollector.size() > kMaxCacheableBytes) {
        cacheCollector = QByteArray();
        tooLargeToCache = true;
      }
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(piece.constData());
    std::size_t size = std::size_t(piece.size());
    if (!headerDone) {
      const std::size_t take = std::min<std::size_t>(kHeaderBytes - std::size_t(header.size()), size);
      header.append(reinterpret_cast<const char*>(data), qsizetype(take));
      data += take;
      size -= take;
      if (std::size_t(header.size()) < kHeaderBytes) return true;
      const auto* h = reinterpret_cast<const std::uint8_t*>(header.constData());
      version = h[0];
      rules::checkVersion(version, extension, source);
      rules::checkGeometryRawType(version, extension, type, source);
      metadataLength = std::uint32_t(h[1]) | std::uint32_t(h[2]) << 8 | std::uint32_t(h[3]) << 16 |
                       std::uint32_t(h[4]) << 24;
      if (metadataLength > kMaxMetadataBytes) throw OstrelBinaryError("OLF metadata exceeds the 10000000-byte limit");
      headerDone = true;
      bin.setMetadataSize(metadataLength);
      metadataLengthSlot.complete(metadataLength);
    }
    if (!metadataDone) {
      const std::size_t take = std::min<std::size_t>(metadataLength - std::size_t(metadataBytes.size()), size);
      metadataBytes.append(reinterpret_cast<const char*>(data), qsizetype(take));
      data += take;
      size -= take;
      if (std::size_t(metadataBytes.size()) < metadataLength) return true;
      finishMetadata();
    }
    return takePayload(data, size);
  }

  // Step 12.
  QCoro::Task<void> onEnd() {
    if (!headerDone) {
      metadataLengthSlot.fail(binaryError("Stream ended before the OLF envelope header in " + inQuotes(source)));
    } else if (!metadataDone) {
      failAfterHeader(binaryError("Stream ended before the declared OLF metadata in " + inQuotes(source)));
    } else if (!carry.empty() || !arrayReady || writePosition != elementCount) {
      bin.byteArraySlot().fail(binaryError("OLF payload in " + inQuotes(source) + " ended at " +
                                           std::to_string(writePosition) + " of " + std::to_string(elementCount) +
                                           " elements"));
    } else {
      if (!array) {
        array = rules::allocateArray(type, std::size_t(elementCount), /*forOverwrite=*/true);
        rules::storeLittleEndian(*array, 0, growing);
        growing = {};
      }
      bin.byteArraySlot().complete(ByteArray(std::move(array)));
      if (cacheApplies && !tooLargeToCache) {
        try {
          co_await byteCache->write(cacheScope, cacheKey, std::move(cacheCollector));
        } catch (...) {
          // Caching is best effort.
        }
      }
    }
    releaseClient();
  }

  // Step 13.
  void onError(std::exception_ptr error) {
    ostrel_telemetry::debugPrintException(std::runtime_error("OSTREL_BINARY_STREAM_FAILED"));
    if (!metadataLengthSlot.isDone()) {
      metadataLengthSlot.fail(error);
    } else {
      failAfterHeader(error);
    }
    releaseClient();
  }
};

QCoro::Task<void> readBody(std::shared_ptr<Load> load, Request request) {
  try {
    SafeClosingHttpClient::StreamedResponse response = co_await load->client->send(std::move(request));
    const int status = response.status();
    if (status >= 400) {
      load->metadataLengthSlot.fail(
          std::make_exception_ptr(OstrelBinaryHttpError(status, "HTTP error " + std::to_string(status))));
      load->releaseClient();
      load->body.close();
      co_return;
    }
    const QByteArray reason = response.reason();
    for (;;) {
      std::optional<QByteArray> piece = co_await response.next();
      if (!piece) break;
      if (!load->onPiece(*piece, status, reason)) {
        response.cancel();
        load->releaseClient();
        load->body.close();
        co_return;
      }
    }
  } catch (...) {
    load->body.addError(std::current_exception());
    load->body.close();
    load->onError(std::current_exception());
    co_return;
  }
  load->body.close();
  co_await load->onEnd();
}

std::string lastPathSegment(const QUrl& uri) {
  const QString path = uri.path();
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toStdString();
}

}  // namespace

QCoro::Task<OstrelBinary> fromUri(QUrl uri, OstrelBinaryType type, FromUriOptions options) {
  const OstrelBinaryExtension extension =
      options.expectedExtension ? *options.expectedExtension : extensionFromUri(uri);

  const bool cacheApplies = options.cache && options.byteCache && options.cacheScope && options.cacheKey &&
                            !options.cacheKey->empty();
  if (cacheApplies) {
    try {
      std::optional<QByteArray> stored = co_await options.byteCache->read(*options.cacheScope, *options.cacheKey);
      if (stored && !stored->isEmpty()) {
        co_return OstrelBinary::fromBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(stored->constData()), std::size_t(stored->size())),
            extension, type);
      }
    } catch (...) {
      // A failing cache or an unreadable stored file falls through to the network.
    }
  }

  auto load = std::make_shared<Load>();
  load->extension = extension;
  load->type = type;
  load->source = lastPathSegment(uri);
  load->client = options.httpClient;
  if (!load->client) {
    load->client = std::make_shared<SafeClosingHttpClient>(std::make_shared<HttpClient>());
    load->ownsClient = true;
  }
  load->cacheApplies = cacheApplies;
  if (cacheApplies) {
    load->byteCache = options.byteCache;
    load->cacheScope = *options.cacheScope;
    load->cacheKey = *options.cacheKey;
  }
  std::weak_ptr<Load> weak = load;
  load->bin.setStreamFactory([weak]() -> platform::Stream<QByteArray> {
    if (auto l = weak.lock()) return l->body.stream();
    return {};
  });

  Request request;
  request.method = "GET";
  request.url = uri;
  request.redirectPolicy = platform::http::RedirectPolicy::Any;
  if (!options.cache) {
    request.headers.set("Cache-Control", "no-cache, no-store, must-revalidate");
    request.headers.set("Pragma", "no-cache");
    request.headers.set("Expires", "0");
  }
  platform::runDetached(readBody(load, std::move(request)));
  co_await load->metadataLengthSlot;
  OstrelBinary result = load->bin;  // a copy: the load keeps completing the shared results
  co_return result;
}

// ---- fromUriBatch ---------------------------------------------------------------------------

namespace {

struct Batch {
  std::vector<QUrl> uris;
  OstrelBinaryType type{};
  FromUriBatchOptions options;
  platform::StreamController<OstrelBinaryBatchResult> out;
  std::shared_ptr<SafeClosingHttpClient> client;

  struct Finished {
    QString key;
    std::uint64_t id;
    std::optional<OstrelBinaryBatchResult> result;
    std::exception_ptr error;
  };
  std::deque<Finished> finished;
  std::optional<detail::SharedSlot<bool>> wake;

  void notify(Finished f) {
    finished.push_back(std::move(f));
    if (wake) wake->complete(true);
  }
};

QCoro::Task<void> runOne(std::shared_ptr<Batch> batch, QUrl uri, std::uint64_t id) {
  FromUriOptions o;
  o.byteCache = batch->options.byteCache;
  o.cacheScope = batch->options.cacheScope;
  if (batch->options.cacheKeyOf) o.cacheKey = batch->options.cacheKeyOf(uri);
  o.cache = batch->options.cache;
  o.expectedExtension = batch->options.expectedExtension;
  o.httpClient = batch->client;
  const QString key = uri.toString(QUrl::FullyEncoded);
  try {
    OstrelBinary bin = co_await fromUri(uri, batch->type, std::move(o));
    co_await bin.byteArray();
    batch->notify({key, id, OstrelBinaryBatchResult{std::move(bin), uri}, nullptr});
  } catch (...) {
    batch->notify({key, id, std::nullopt, std::current_exception()});
  }
}

QCoro::Task<void> runBatch(std::shared_ptr<Batch> batch) {
  // Let the caller listen first.
  co_await platform::QtTimerService::instance().delay(std::chrono::milliseconds(0));
  if (batch->uris.empty()) {
    batch->out.close();
    co_return;
  }
  const bool h2 = co_await doesSupportHttp2(batch->uris.front());
  const std::size_t pool = std::size_t(std::max(1, h2 ? batch->options.poolSizeForHttp2 : batch->options.poolSizeForHttp1));
  std::deque<QUrl> queue(batch->uris.begin(), batch->uris.end());
  std::map<QString, std::uint64_t> inFlight;
  std::uint64_t nextId = 0;
  for (;;) {
    while (inFlight.size() < pool && !queue.empty()) {
      const QUrl uri = queue.front();
      queue.pop_front();
      const std::uint64_t id = nextId++;
      inFlight[uri.toString(QUrl::FullyEncoded)] = id;  // a URI listed twice keeps only its later load
      platform::runDetached(runOne(batch, uri, id));
    }
    if (inFlight.empty()) break;
    if (batch->finished.empty()) {
      batch->wake.emplace();
      co_await *batch->wake;
      batch->wake.reset();
    }
    Batch::Finished done = std::move(batch->finished.front());
    batch->finished.pop_front();
    const auto it = inFlight.find(done.key);
    if (it == inFlight.end() || it->second != done.id) continue;
    inFlight.erase(it);
    if (!batch->out.hasListener()) break;  // cancelled
    if (done.result) {
      batch->out.add(std::move(*done.result));
    } else {
      batch->out.addError(done.error);
    }
  }
  batch->client->close();
  batch->out.close();
}

}  // namespace

platform::Stream<OstrelBinaryBatchResult> fromUriBatch(std::vector<QUrl> uris, OstrelBinaryType type,
                                                      FromUriBatchOptions options) {
  auto batch = std::make_shared<Batch>();
  batch->uris = std::move(uris);
  batch->type = type;
  batch->options = std::move(options);
  batch->client = std::make_shared<SafeClosingHttpClient>(
      batch->options.httpClient ? batch->options.httpClient : std::make_shared<HttpClient>());
  platform::Stream<OstrelBinaryBatchResult> stream = batch->out.stream();
  platform::runDetached(runBatch(batch));
  return stream;
}

// ---- doesSupportHttp2 -----------------------------------------------------------------------

QCoro::Task<bool> doesSupportHttp2(QUrl uri) {
  if (uri.scheme() != QLatin1String("https") || uri.host().isEmpty() || !QSslSocket::supportsSsl()) co_return false;
  auto socket = std::make_unique<QSslSocket>();
  QSslConfiguration config = socket->sslConfiguration();
  config.setAllowedNextProtocols({QByteArrayLiteral("h2")});
  socket->setSslConfiguration(config);
  detail::SharedSlot<bool> done;
  QObject::connect(socket.get(), &QSslSocket::encrypted, socket.get(), [done]() mutable { done.complete(true); });
  QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, socket.get(),
                   [done](QAbstractSocket::SocketError) mutable { done.complete(false); });
  QObject::connect(socket.get(), &QSslSocket::sslErrors, socket.get(),
                   [done](const QList<QSslError>&) mutable { done.complete(false); });
  QObject::connect(socket.get(), &QAbstractSocket::disconnected, socket.get(), [done]() mutable { done.complete(false); });
  socket->connectToHostEncrypted(uri.host(), quint16(uri.port(443)));
  const bool encrypted = co_await done;
  const bool h2 = encrypted && socket->sslConfiguration().nextNegotiatedProtocol() == QByteArrayLiteral("h2");
  socket->abort();
  co_return h2;
}

}  // namespace olf

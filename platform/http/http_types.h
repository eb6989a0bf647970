#pragma once
// Value types of the one HTTP layer of the app: requests, responses, ordered headers and query
// parameters, request bodies (bytes, fixed-length streams, multipart/form-data) and the typed
// transport error. They are plain values so that interceptors can read and rewrite a request.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QUrl>
#include <any>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace platform::http {

// ---- Headers --------------------------------------------------------------------------------

struct Header {
  QByteArray name;
  QByteArray value;
  // Dropped when a redirect leaves the request's origin. "Authorization", "Proxy-Authorization",
  // "Cookie" and "X-Ostrel-API-key" are treated as sensitive whether marked or not.
  bool sensitive = false;

  bool operator==(const Header&) const = default;
};

// Name/value pairs in the order they are sent or were received. Lookups ignore the case of
// names; names keep the case they were given.
class Headers {
 public:
  Headers() = default;
  Headers(std::initializer_list<std::pair<QByteArray, QByteArray>> pairs);

  // Appends, keeping any earlier header of the same name.
  void add(QByteArray name, QByteArray value, bool sensitive = false);
  // Replaces every header of that name by one header at the place of the first (or at the end).
  void set(QByteArray name, QByteArray value, bool sensitive = false);
  // Removes every header of that name; answers how many were removed.
  int remove(QByteArrayView name);

  // Value of the first header of that name.
  std::optional<QByteArray> value(QByteArrayView name) const;
  // Values of every header of that name, in order.
  QList<QByteArray> values(QByteArrayView name) const;
  bool contains(QByteArrayView name) const;

  const QList<Header>& entries() const { return entries_; }
  QList<Header>& entries() { return entries_; }
  qsizetype size() const { return entries_.size(); }
  bool isEmpty() const { return entries_.isEmpty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  bool operator==(const Headers&) const = default;

 private:
  QList<Header> entries_;
};

bool sameHeaderName(QByteArrayView a, QByteArrayView b);
// Marked sensitive, or one of the credential headers that are always treated as sensitive.
bool isSensitiveHeader(const Header& header);

// ---- Query ----------------------------------------------------------------------------------

struct QueryParam {
  QString key;
  QString value;

  bool operator==(const QueryParam&) const = default;
};

// Percent-encodes UTF-8 bytes: every byte other than the unreserved characters of RFC 3986
// (A-Z a-z 0-9 - . _ ~) becomes "%XX" with upper-case hex digits. A space is "%20", never "+".
QByteArray percentEncode(QByteArrayView utf8);
// "key=value" pairs, both sides UTF-8 and percent-encoded as above, joined by "&" in list order.
// A parameter with an empty value is written "key=".
QByteArray encodeQuery(const QList<QueryParam>& params);

// ---- Bodies ---------------------------------------------------------------------------------

// Gives the next piece of a streamed body, or nothing at the end. Called on the thread of the
// client, whenever the network layer wants more bytes.
using ChunkGenerator = std::function<std::optional<QByteArray>()>;

// A body sent from a source of known length, with "Content-Length" and without chunked coding.
// A source that ends before `length` bytes, or yields more, fails the request with
// TransportErrorKind::BodySource. A streamed body is read once, so it is never replayed for a
// redirect that keeps the body (307, 308): the redirect is handed to the caller instead.
struct StreamedBody {
  qint64 length = 0;
  std::shared_ptr<QIODevice> device;  // read from its current position; must be open for reading
  ChunkGenerator generator;           // used when there is no device

  static StreamedBody fromDevice(std::shared_ptr<QIODevice> device, qint64 length);
  static StreamedBody fromGenerator(ChunkGenerator generator, qint64 length);
};

// multipart/form-data with fields and file parts in the order added. Names and file names are
// written in double quotes with '"', CR and LF escaped as %22, %0D and %0A.
class Multipart {
 public:
  // An empty boundary gets a random one.
  explicit Multipart(QByteArray boundary = {});

  Multipart& addField(QByteArray name, QByteArray value);
  Multipart& addFile(QByteArray name, QByteArray fileName, QByteArray contentType,
                     QByteArray data);
  // File content read from `device` (open for reading), exactly `size` bytes.
  Multipart& addFile(QByteArray name, QByteArray fileName, QByteArray contentType,
                     std::shared_ptr<QIODevice> device, qint64 size);

  const QByteArray& boundary() const { return boundary_; }
  // "multipart/form-data; boundary=<boundary>"
  QByteArray contentType() const;
  // Length of the encoded body in bytes.
  qint64 length() const;
  // True when some file part is read from a device.
  bool isStreamed() const;
  // The encoded body; only for a body without device parts.
  QByteArray toBytes() const;
  // The encoded body as a fixed-length stream (device parts are read as they are sent).
  StreamedBody toStreamedBody() const;

 private:
  struct Part {
    QByteArray head;  // boundary line and part headers, up to and including the empty line
    QByteArray data;
    std::shared_ptr<QIODevice> device;
    qint64 deviceSize = 0;
  };
  QByteArray boundary_;
  QList<Part> parts_;
};

// ---- Request and response -------------------------------------------------------------------

enum class RedirectPolicy {
  None,        // a 3xx answer is handed to the caller as it is
  SameOrigin,  // follow redirects that stay on the origin (scheme, host, port) of the request
  Any,         // follow any redirect except from https to http
};

struct Request {
  QByteArray method = "GET";
  // Target; `query` is appended after the URL's own query, if it has one.
  QUrl url;
  Headers headers;
  QList<QueryParam> query;
  std::variant<std::monostate, QByteArray, StreamedBody, Multipart> body;

  RedirectPolicy redirectPolicy = RedirectPolicy::None;
  int maxRedirects = 5;
  // Limit for the whole exchange, body included (and across redirects).
  std::optional<std::chrono::milliseconds> timeout;
  // Limit for a pause without any byte sent or received.
  std::optional<std::chrono::milliseconds> idleTimeout;
  // A longer body fails with TransportErrorKind::BodyTooLarge.
  std::optional<qint64> maxResponseBytes;

  // Values that travel with this call for the layers above (interceptors); never sent.
  std::map<std::string, std::any> context;

  // The URL as sent: `url` with `query` appended.
  QUrl effectiveUrl() const;

  void setBody(QByteArray bytes, QByteArray contentType);
  void setStreamedBody(StreamedBody body, QByteArray contentType);
  // Sets the body and its "Content-Type" (the boundary included).
  void setMultipart(Multipart multipart);
};

struct Response {
  int status = 0;
  QByteArray reason;
  Headers headers;
  QByteArray body;
  QUrl url;  // the URL that answered (after redirects)

  bool isSuccess() const { return status >= 200 && status < 300; }
  QString text() const { return QString::fromUtf8(body); }
};

// ---- Errors ---------------------------------------------------------------------------------

enum class TransportErrorKind {
  ConnectionRefused,
  HostNotFound,
  Timeout,
  Tls,
  ConnectionClosed,  // reset or closed, including a body cut short by the peer
  Network,           // other socket-level failures
  Proxy,
  Protocol,          // malformed answer, unsupported scheme
  TooManyRedirects,
  BodySource,        // the streamed request body did not match its declared length
  BodyTooLarge,      // the answer exceeded Request::maxResponseBytes
  Cancelled,
  Other,
};

const char* toString(TransportErrorKind kind);

// A failure without an HTTP answer. Its message names the method and the URL without query or
// user info; it never holds header values, query values or bodies.
class HttpTransportException : public std::runtime_error {
 public:
  HttpTransportException(TransportErrorKind kind, const std::string& message);
  TransportErrorKind kind() const { return kind_; }

 private:
  TransportErrorKind kind_;
};

// The URL for messages and logs: scheme, host, port and path only.
QString redactedUrl(const QUrl& url);

}  // namespace platform::http

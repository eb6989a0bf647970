#include "platform/http/http_types.h"

#include <QRandomGenerator>

namespace platform::http {

// ---- Headers --------------------------------------------------------------------------------

bool sameHeaderName(QByteArrayView a, QByteArrayView b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isSensitiveHeader(const Header& header) {
  static constexpr const char* kAlwaysSensitive[] = {"authorization", "proxy-authorization",
                                                     "cookie", "x-ostrel-api-key"};
  if (header.sensitive) return true;
  for (const char* name : kAlwaysSensitive) {
    if (sameHeaderName(header.name, name)) return true;
  }
  return false;
}

Headers::Headers(std::initializer_list<std::pair<QByteArray, QByteArray>> pairs) {
  for (const auto& [name, value] : pairs) add(name, value);
}

void Headers::add(QByteArray name, QByteArray value, bool sensitive) {
  entries_.append(Header{std::move(name), std::move(value), sensitive});
}

void Headers::set(QByteArray name, QByteArray value, bool sensitive) {
  qsizetype first = -1;
  for (qsizetype i = 0; i < entries_.size();) {
    if (sameHeaderName(entries_[i].name, name)) {
      if (first < 0) {
        first = i;
        ++i;
      } else {
        entries_.removeAt(i);
      }
    } else {
      ++i;
    }
  }
  if (first < 0) {
    add(std::move(name), std::move(value), sensitive);
  } else {
    entries_[first] = Header{std::move(name), std::move(value), sensitive};
  }
}

int Headers::remove(QByteArrayView name) {
  return static_cast<int>(entries_.removeIf(
      [&](const Header& h) { return sameHeaderName(h.name, name); }));
}

std::optional<QByteArray> Headers::value(QByteArrayView name) const {
  for (const auto& h : entries_) {
    if (sameHeaderName(h.name, name)) return h.value;
  }
  return std::nullopt;
}

QList<QByteArray> Headers::values(QByteArrayView name) const {
  QList<QByteArray> out;
  for (const auto& h : entries_) {
    if (sameHeaderName(h.name, name)) out.append(h.value);
  }
  return out;
}

bool Headers::contains(QByteArrayView name) const { return value(name).has_value(); }

// ---- Query ----------------------------------------------------------------------------------

QByteArray percentEncode(QByteArrayView utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QByteArray out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                            (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
                            b == '~';
    if (unreserved) {
      out.append(c);
    } else {
      out.append('%');
      out.append(kHex[b >> 4]);
      out.append(kHex[b & 0xF]);
    }
  }
  return out;
}

QByteArray encodeQuery(const QList<QueryParam>& params) {
  QByteArray out;
  for (const auto& p : params) {
    if (!out.isEmpty()) out.append('&');
    out.append(percentEncode(p.key.toUtf8()));
    out.append('=');
    out.append(percentEncode(p.value.toUtf8()));
  }
  return out;
}

// ---- Bodies ---------------------------------------------------------------------------------

StreamedBody StreamedBody::fromDevice(std::shared_ptr<QIODevice> device, qint64 length) {
  StreamedBody body;
  body.length = length;
  body.device = std::move(device);
  return body;
}

StreamedBody StreamedBody::fromGenerator(ChunkGenerator generator, qint64 length) {
  StreamedBody body;
  body.length = length;
  body.generator = std::move(generator);
  return body;
}

namespace {

QByteArray quoteFormValue(const QByteArray& value) {
  QByteArray out;
  out.reserve(value.size() + 2);
  out.append('"');
  for (char c : value) {
    if (c == '"') out.append("%22");
    else if (c == '\r') out.append("%0D");
    else if (c == '\n') out.append("%0A");
    else out.append(c);
  }
  out.append('"');
  return out;
}

// Header values may not carry line breaks; they would start a new header.
QByteArray singleLine(const QByteArray& value) {
  QByteArray out = value;
  out.replace('\r', ' ');
  out.replace('\n', ' ');
  return out;
}

// A boundary is at most 70 characters of a safe set; anything else would let the caller
// break the framing.
bool validBoundary(const QByteArray& b) {
  if (b.isEmpty() || b.size() > 70) return false;
  for (char c : b) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.' || c == '\'' || c == '+';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

Multipart::Multipart(QByteArray boundary) : boundary_(std::move(boundary)) {
  if (boundary_.isEmpty()) {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    boundary_ = "----OstrelFormBoundary";
    for (quint32 w : words) boundary_.append(QByteArray::number(w, 16).rightJustified(8, '0'));
  } else if (!validBoundary(boundary_)) {
    throw std::invalid_argument("multipart boundary must be 1 to 70 safe characters");
  }
}

Multipart& Multipart::addField(QByteArray name, QByteArray value) {
  Part part;
  part.head = "--" + boundary_ + "\r\nContent-Disposition: form-data; name=" +
              quoteFormValue(name) + "\r\n\r\n";
  part.data = std::move(value);
  parts_.append(std::move(part));
  return *this;
}

Multipart& Multipart::addFile(QByteArray name, QByteArray fileName, QByteArray contentType,
                              QByteArray data) {
  Part part;
  part.head = "--" + boundary_ + "\r\nContent-Disposition: form-data; name=" +
              quoteFormValue(name) + "; filename=" + quoteFormValue(fileName) +
              "\r\nContent-Type: " +
              (contentType.isEmpty() ? QByteArray("application/octet-stream")
                                     : singleLine(contentType)) +
              "\r\n\r\n";
  part.data = std::move(data);
  parts_.append(std::move(part));
  return *this;
}

Multipart& Multipart::addFile(QByteArray name, QByteArray fileName, QByteArray contentType,
                              std::shared_ptr<QIODevice> device, qint64 size) {
  if (!device || size < 0) throw std::invalid_argument("multipart file part needs a device");
  addFile(std::move(name), std::move(fileName), std::move(contentType), QByteArray());
  parts_.last().device = std::move(device);
  parts_.last().deviceSize = size;
  return *this;
}

QByteArray Multipart::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

qint64 Multipart::length() const {
  qint64 total = 0;
  for (const auto& p : parts_) {
    total += p.head.size() + (p.device ? p.deviceSize : p.data.size()) + 2;  // CRLF after data
  }
  total += 2 + boundary_.size() + 4;  // "--" boundary "--\r\n"
  return total;
}

bool Multipart::isStreamed() const {
  for (const auto& p : parts_) {
    if (p.device) return true;
  }
  return false;
}

QByteArray Multipart::toBytes() const {
  if (isStreamed()) throw std::logic_error("multipart body with device parts is streamed");
  QByteArray out;
  out.reserve(length());
  for (const auto& p : parts_) {
    out.append(p.head);
    out.append(p.data);
    out.append("\r\n");
  }
  out.append("--" + boundary_ + "--\r\n");
  return out;
}

StreamedBody Multipart::toStreamedBody() const {
  // Segments are either bytes or a device slice, sent in order.
  struct Segment {
    QByteArray bytes;
    std::shared_ptr<QIODevice> device;
    qint64 remaining = 0;
  };
  auto segments = std::make_shared<QList<Segment>>();
  QByteArray pending;
  for (const auto& p : parts_) {
    pending.append(p.head);
    if (p.device) {
      segments->append(Segment{pending, nullptr, 0});
      pending.clear();
      segments->append(Segment{{}, p.device, p.deviceSize});
    } else {
      pending.append(p.data);
    }
    pending.append("\r\n");
  }
  pending.append("--" + boundary_ + "--\r\n");
  segments->append(Segment{pending, nullptr, 0});

  auto index = std::make_shared<qsizetype>(0);
  ChunkGenerator generator = [segments, index]() -> std::optional<QByteArray> {
    constexpr qint64 kChunk = 64 * 1024;
    while (*index < segments->size()) {
      Segment& s = (*segments)[*index];
      if (!s.device) {
        ++*index;
        if (s.bytes.isEmpty()) continue;
        return std::exchange(s.bytes, QByteArray());
      }
      if (s.remaining <= 0) {
        ++*index;
        continue;
      }
      QByteArray chunk = s.device->read(std::min(kChunk, s.remaining));
      if (chunk.isEmpty()) return std::nullopt;  // the device ended early
      s.remaining -= chunk.size();
      return chunk;
    }
    return std::nullopt;
  };
  return StreamedBody::fromGenerator(std::move(generator), length());
}

// ---- Request --------------------------------------------------------------------------------

QUrl Request::effectiveUrl() const {
  if (query.isEmpty()) return url;
  QUrl out = url;
  QByteArray q = url.query(QUrl::FullyEncoded).toUtf8();
  if (url.hasQuery() && !q.isEmpty()) q.append('&');
  q.append(encodeQuery(query));
  out.setQuery(QString::fromLatin1(q), QUrl::StrictMode);
  return out;
}

void Request::setBody(QByteArray bytes, QByteArray contentType) {
  body = std::move(bytes);
  if (!contentType.isEmpty()) headers.set("Content-Type", std::move(contentType));
}

void Request::setStreamedBody(StreamedBody streamed, QByteArray contentType) {
  body = std::move(streamed);
  if (!contentType.isEmpty()) headers.set("Content-Type", std::move(contentType));
}

void Request::setMultipart(Multipart multipart) {
  headers.set("Content-Type", multipart.contentType());
  body = std::move(multipart);
}

// ---- Errors ---------------------------------------------------------------------------------

const char* toString(TransportErrorKind kind) {
  switch (kind) {
    case TransportErrorKind::ConnectionRefused: return "connection refused";
    case TransportErrorKind::HostNotFound: return "host not found";
    case TransportErrorKind::Timeout: return "timed out";
    case TransportErrorKind::Tls: return "TLS failure";
    case TransportErrorKind::ConnectionClosed: return "connection closed";
    case TransportErrorKind::Network: return "network failure";
    case TransportErrorKind::Proxy: return "proxy failure";
    case TransportErrorKind::Protocol: return "protocol failure";
    case TransportErrorKind::TooManyRedirects: return "too many redirects";
    case TransportErrorKind::BodySource: return "request body source failed";
    case TransportErrorKind::BodyTooLarge: return "response body too large";
    case TransportErrorKind::Cancelled: return "cancelled";
    case TransportErrorKind::Other: return "transfer failed";
  }
  return "transfer failed";
}

HttpTransportException::HttpTransportException(TransportErrorKind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

QString redactedUrl(const QUrl& url) {
  return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
      .toString(QUrl::FullyEncoded);
}

}  // namespace platform::http

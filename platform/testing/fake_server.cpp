#include "platform/testing/fake_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace platform::testing {
namespace {

constexpr std::size_t kMaxHeadBytes = 1 << 20;
constexpr std::uint64_t kMaxBodyBytes = 256ull << 20;
// How long a connection may sit idle between requests before the server closes it.
constexpr int kIdleMs = 30000;

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string trim(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

std::string reasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 423: return "Locked";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

}  // namespace

// ---- RecordedRequest ------------------------------------------------------------------------

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (equalsIgnoreCase(n, name)) return v;
  }
  return std::nullopt;
}

std::vector<std::string> RecordedRequest::headerValues(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [n, v] : headers) {
    if (equalsIgnoreCase(n, name)) out.push_back(v);
  }
  return out;
}

std::vector<std::string> RecordedRequest::headerNames() const {
  std::vector<std::string> out;
  out.reserve(headers.size());
  for (const auto& h : headers) out.push_back(h.first);
  return out;
}

std::vector<std::pair<std::string, std::string>> RecordedRequest::queryPairs() const {
  std::vector<std::pair<std::string, std::string>> out;
  if (!hasQuery) return out;
  std::size_t pos = 0;
  while (pos <= rawQuery.size()) {
    std::size_t amp = rawQuery.find('&', pos);
    if (amp == std::string::npos) amp = rawQuery.size();
    std::string_view item(rawQuery.data() + pos, amp - pos);
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      out.emplace_back(std::string(item), std::string());
    } else {
      out.emplace_back(std::string(item.substr(0, eq)), std::string(item.substr(eq + 1)));
    }
    pos = amp + 1;
  }
  return out;
}

// ---- FakeResponse ---------------------------------------------------------------------------

FakeResponse FakeResponse::text(int status, std::string body, std::string contentType) {
  FakeResponse r;
  r.status = status;
  r.headers.emplace_back("Content-Type", std::move(contentType));
  r.parts.push_back(BodyPart{std::move(body), {}, {}});
  return r;
}

FakeResponse FakeResponse::json(int status, std::string body) {
  return text(status, std::move(body), "application/json");
}

FakeResponse FakeResponse::noContent() {
  FakeResponse r;
  r.status = 204;
  r.framing = Framing::None;
  return r;
}

FakeResponse FakeResponse::redirect(int status, std::string location) {
  FakeResponse r;
  r.status = status;
  r.headers.emplace_back("Location", std::move(location));
  return r;
}

FakeResponse& FakeResponse::header(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

FakeResponse& FakeResponse::part(std::string bytes, std::chrono::milliseconds delayBefore,
                                 std::string waitFor) {
  parts.push_back(BodyPart{std::move(bytes), delayBefore, std::move(waitFor)});
  return *this;
}

// ---- FakeServer -----------------------------------------------------------------------------

struct FakeServer::Connection {
  int fd = -1;
  int number = 0;
  std::string buffer;  // bytes read but not yet consumed
  std::atomic<bool> closed{false};

  // Shuts the socket down; the descriptor itself is closed when the server stops, so a
  // concurrent close never hits a reused descriptor.
  void close() {
    if (!closed.exchange(true)) ::shutdown(fd, SHUT_RDWR);
  }
};

FakeServer::FakeServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("fake server: socket() failed");
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 64) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("fake server: cannot listen on 127.0.0.1");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  if (::pipe2(wakePipe_, O_CLOEXEC) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("fake server: pipe() failed");
  }
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

FakeServer::~FakeServer() { stop(); }

void FakeServer::stop() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    for (auto& c : connections_) c->close();
  }
  changed_.notify_all();
  const char byte = 'x';
  [[maybe_unused]] auto w = ::write(wakePipe_[1], &byte, 1);
  if (acceptThread_.joinable()) acceptThread_.join();
  {
    std::lock_guard lock(mutex_);
    threads.swap(connectionThreads_);
  }
  for (auto& t : threads) {
    if (t.joinable()) t.join();
  }
  {
    std::lock_guard lock(mutex_);
    for (auto& c : connections_) ::close(c->fd);
    connections_.clear();
  }
  ::close(listenFd_);
  ::close(wakePipe_[0]);
  ::close(wakePipe_[1]);
}

std::string FakeServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

QUrl FakeServer::url(std::string_view pathAndQuery) const {
  return QUrl::fromEncoded(QByteArray::fromStdString(baseUrl() + std::string(pathAndQuery)),
                           QUrl::StrictMode);
}

void FakeServer::on(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_[{std::move(method), std::move(path)}] = std::move(handler);
}

void FakeServer::on(std::string method, std::string path, FakeResponse response) {
  on(std::move(method), std::move(path),
     [response = std::move(response)](const RecordedRequest&) { return response; });
}

void FakeServer::onPrefix(std::string method, std::string prefix, Handler handler) {
  std::lock_guard lock(mutex_);
  prefixRoutes_[{std::move(method), std::move(prefix)}] = std::move(handler);
}

void FakeServer::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void FakeServer::onUnmatched(Handler handler) {
  std::lock_guard lock(mutex_);
  unmatched_ = std::move(handler);
}

std::vector<RecordedRequest> FakeServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t FakeServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

bool FakeServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

std::optional<RecordedRequest> FakeServer::waitForRequest(std::size_t index,
                                                          std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, timeout, [&] { return requests_.size() > index; })) {
    return std::nullopt;
  }
  return requests_[index];
}

int FakeServer::connectionCount() const {
  std::lock_guard lock(mutex_);
  return connectionCounter_;
}

void FakeServer::release(const std::string& gate) {
  {
    std::lock_guard lock(mutex_);
    gates_[gate] = true;
  }
  changed_.notify_all();
}

bool FakeServer::waitUntilHeld(const std::string& gate, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    auto it = gateWaiters_.find(gate);
    return it != gateWaiters_.end() && it->second > 0;
  });
}

void FakeServer::setGateTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard lock(mutex_);
  gateTimeout_ = timeout;
}

void FakeServer::closeAllConnections() {
  std::lock_guard lock(mutex_);
  for (auto& c : connections_) c->close();
}

int FakeServer::unusedPort() {
  // A socket bound for the whole run and never listening: connecting to it is refused, and
  // no other server (of this or another test process) can take the port meanwhile.
  static const int port = [] {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      return 1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return static_cast<int>(ntohs(addr.sin_port));
  }();
  return port;
}

bool FakeServer::waitGate(const std::string& gate) {
  std::unique_lock lock(mutex_);
  ++gateWaiters_[gate];
  changed_.notify_all();
  const bool open = changed_.wait_for(lock, gateTimeout_, [&] {
    return stopping_ || gates_[gate];
  });
  --gateWaiters_[gate];
  return open && !stopping_;
}

bool FakeServer::sleepFor(std::chrono::milliseconds delay) {
  if (delay.count() <= 0) return true;
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, delay, [&] { return stopping_; });
  return !stopping_;
}

void FakeServer::acceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    const int n = ::poll(fds, 2, 1000);
    if (n < 0 && errno != EINTR) return;
    if (fds[1].revents) return;
    if (n <= 0 || !(fds[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto connection = std::make_shared<Connection>();
    connection->fd = fd;
    std::lock_guard lock(mutex_);
    if (stopping_) {
      ::close(fd);
      return;
    }
    connection->number = ++connectionCounter_;
    connections_.push_back(connection);
    connectionThreads_.emplace_back([this, connection] { serve(connection); });
  }
}

namespace {

// Reads more bytes into `buffer`; false on end of stream, error, time-out or stop.
bool readMore(int fd, std::string& buffer, const std::function<bool()>& stopping,
              int idleMs = kIdleMs) {
  int waited = 0;
  for (;;) {
    if (stopping()) return false;
    pollfd p{fd, POLLIN, 0};
    const int n = ::poll(&p, 1, 100);
    if (n < 0 && errno != EINTR) return false;
    if (n <= 0) {
      waited += 100;
      if (waited >= idleMs) return false;
      continue;
    }
    char chunk[16384];
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(got));
    return true;
  }
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text, int base) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
  }
  return v;
}

}  // namespace

void FakeServer::serve(std::shared_ptr<Connection> connection) {
  const int fd = connection->fd;
  auto stopping = [this, connection] {
    if (connection->closed) return true;
    std::lock_guard lock(mutex_);
    return stopping_;
  };
  std::string& buf = connection->buffer;
  for (;;) {
    // Head.
    std::size_t headEnd;
    while ((headEnd = buf.find("\r\n\r\n")) == std::string::npos) {
      if (buf.size() > kMaxHeadBytes || !readMore(fd, buf, stopping)) {
        connection->close();
        return;
      }
    }
    RecordedRequest request;
    request.connection = connection->number;
    std::string_view head(buf.data(), headEnd);
    const std::size_t lineEnd = head.find("\r\n");
    request.requestLine = std::string(head.substr(0, lineEnd));
    {
      const std::string& line = request.requestLine;
      const std::size_t s1 = line.find(' ');
      // The version is after the last space, so a target with a stray space is still recorded.
      const std::size_t s2 = line.rfind(' ');
      if (s1 == std::string::npos || s2 == s1) {
        writeAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        connection->close();
        return;
      }
      request.method = line.substr(0, s1);
      request.target = line.substr(s1 + 1, s2 - s1 - 1);
      request.version = line.substr(s2 + 1);
      const std::size_t q = request.target.find('?');
      request.path = request.target.substr(0, q);
      if (q != std::string::npos) {
        request.hasQuery = true;
        request.rawQuery = request.target.substr(q + 1);
      }
    }
    if (lineEnd != std::string_view::npos) {
      std::size_t pos = lineEnd + 2;
      while (pos < head.size()) {
        std::size_t end = head.find("\r\n", pos);
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(pos, end - pos);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
          request.headers.emplace_back(std::string(line.substr(0, colon)),
                                       trim(line.substr(colon + 1)));
        }
        pos = end + 2;
      }
    }
    buf.erase(0, headEnd + 4);

    // Body.
    auto expect = request.header("Expect");
    if (expect && equalsIgnoreCase(*expect, "100-continue")) {
      writeAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
    }
    auto te = request.header("Transfer-Encoding");
    bool ok = true;
    if (te && te->find("chunked") != std::string::npos) {
      request.chunked = true;
      for (;;) {
        std::size_t eol;
        while ((eol = buf.find("\r\n")) == std::string::npos) {
          if (buf.size() > 1024 || !readMore(fd, buf, stopping)) { ok = false; break; }
        }
        if (!ok) break;
        std::string sizeText = buf.substr(0, eol);
        if (auto semi = sizeText.find(';'); semi != std::string::npos) sizeText.resize(semi);
        auto size = parseUnsigned(trim(sizeText), 16);
        if (!size || request.body.size() + *size > kMaxBodyBytes) { ok = false; break; }
        buf.erase(0, eol + 2);
        if (*size == 0) {
          // Trailer section up to the empty line.
          std::size_t end;
          while ((end = buf.find("\r\n")) == std::string::npos) {
            if (buf.size() > kMaxHeadBytes || !readMore(fd, buf, stopping)) { ok = false; break; }
          }
          if (!ok) break;
          while (end != 0) {
            buf.erase(0, end + 2);
            while ((end = buf.find("\r\n")) == std::string::npos) {
              if (buf.size() > kMaxHeadBytes || !readMore(fd, buf, stopping)) { ok = false; break; }
            }
            if (!ok) break;
          }
          if (ok) buf.erase(0, 2);
          break;
        }
        while (buf.size() < *size + 2) {
          if (!readMore(fd, buf, stopping)) { ok = false; break; }
        }
        if (!ok) break;
        request.body.append(buf, 0, *size);
        buf.erase(0, *size + 2);
      }
    } else if (auto cl = request.header("Content-Length")) {
      auto length = parseUnsigned(trim(*cl), 10);
      if (!length || *length > kMaxBodyBytes) {
        ok = false;
      } else {
        while (buf.size() < *length) {
          if (!readMore(fd, buf, stopping)) { ok = false; break; }
        }
        if (ok) {
          request.body = buf.substr(0, *length);
          buf.erase(0, *length);
        }
      }
    }
    if (!ok) {
      connection->close();
      return;
    }

    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    changed_.notify_all();

    FakeResponse response = dispatch(request);
    bool keepAlive = writeResponse(*connection, request, response);
    auto conn = request.header("Connection");
    if (conn && equalsIgnoreCase(*conn, "close")) keepAlive = false;
    if (request.version == "HTTP/1.0") keepAlive = false;
    if (!keepAlive) {
      connection->close();
      return;
    }
  }
}

FakeResponse FakeServer::dispatch(const RecordedRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    auto it = routes_.find({request.method, request.path});
    if (it != routes_.end()) {
      handler = it->second;
    } else {
      std::size_t best = 0;
      for (const auto& [key, h] : prefixRoutes_) {
        if (key.first == request.method && request.path.starts_with(key.second) &&
            (!handler || key.second.size() > best)) {
          handler = h;
          best = key.second.size();
        }
      }
      if (!handler) handler = unmatched_;
    }
  }
  if (!handler) return FakeResponse::text(404, "no route");
  try {
    return handler(request);
  } catch (const std::exception& e) {
    return FakeResponse::text(500, std::string("handler failed: ") + e.what());
  } catch (...) {
    return FakeResponse::text(500, "handler failed");
  }
}

bool FakeServer::writeResponse(Connection& connection, const RecordedRequest& request,
                               const FakeResponse& response) {
  const int fd = connection.fd;
  if (!response.holdUntil.empty() && !waitGate(response.holdUntil)) return false;

  std::uint64_t total = 0;
  for (const auto& p : response.parts) total += p.bytes.size();
  bool hasLengthHeader = false;
  for (const auto& [n, v] : response.headers) {
    if (equalsIgnoreCase(n, "Content-Length") || equalsIgnoreCase(n, "Transfer-Encoding")) {
      hasLengthHeader = true;
    }
  }
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                     (response.reason.empty() ? reasonPhrase(response.status) : response.reason) +
                     "\r\n";
  for (const auto& [n, v] : response.headers) head += n + ": " + v + "\r\n";
  if (!hasLengthHeader) {
    switch (response.framing) {
      case Framing::ContentLength:
        head += "Content-Length: " + std::to_string(response.declaredLength.value_or(total)) +
                "\r\n";
        break;
      case Framing::Chunked:
        head += "Transfer-Encoding: chunked\r\n";
        break;
      case Framing::CloseDelimited:
        head += "Connection: close\r\n";
        break;
      case Framing::None:
        break;
    }
  }
  if (response.closeConnection && response.framing != Framing::CloseDelimited) {
    head += "Connection: close\r\n";
  }
  head += "\r\n";
  if (!writeAll(fd, head)) return false;

  const bool sendBody = request.method != "HEAD" && response.framing != Framing::None;
  if (sendBody) {
    for (const auto& part : response.parts) {
      if (!part.waitFor.empty() && !waitGate(part.waitFor)) return false;
      if (!sleepFor(part.delayBefore)) return false;
      if (response.framing == Framing::Chunked) {
        if (part.bytes.empty()) continue;
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", part.bytes.size());
        if (!writeAll(fd, std::string(size) + part.bytes + "\r\n")) return false;
      } else if (!writeAll(fd, part.bytes)) {
        return false;
      }
    }
  }
  if (response.closeAfterParts) return false;
  if (sendBody && response.framing == Framing::Chunked && !writeAll(fd, "0\r\n\r\n")) {
    return false;
  }
  if (response.framing == Framing::CloseDelimited || response.closeConnection) return false;
  if (response.declaredLength && *response.declaredLength != total) return false;
  return true;
}

}  // namespace platform::testing

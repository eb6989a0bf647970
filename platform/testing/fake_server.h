#pragma once
// A scripted HTTP/1.1 server on 127.0.0.1 for tests of server-facing code.
//
// It runs on its own threads (one accept loop, one thread per connection) and records every
// request byte-exactly: the request line, the raw query, the header names with their case and in
// the order they were sent, and the body. Responses are scripted per method and path; the body
// can be written in parts with delays or gates between them, framed by Content-Length or chunked
// transfer coding, cut short by closing the connection, or held until the test releases it.
// Every wait has a time-out, so a test that forgets to release a gate fails instead of hanging.
#include <QUrl>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace platform::testing {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct RecordedRequest {
  std::string requestLine;  // exactly as sent, without the line end
  std::string method;
  std::string target;    // request-target as sent ("/a/b?x=1")
  std::string path;      // target up to '?'
  std::string rawQuery;  // bytes after '?', not decoded; empty when there is none
  bool hasQuery = false;
  std::string version;   // "HTTP/1.1"
  HeaderList headers;    // names as sent (case kept), in order, values without surrounding blanks
  std::string body;      // the body; chunked framing removed
  bool chunked = false;  // the body came with "Transfer-Encoding: chunked"
  int connection = 0;    // number of the connection it came on, from 1

  // First header of that name (case-insensitive).
  std::optional<std::string> header(std::string_view name) const;
  // Every value of headers of that name, in order.
  std::vector<std::string> headerValues(std::string_view name) const;
  std::vector<std::string> headerNames() const;
  // The raw query split at '&' and the first '=' (no decoding).
  std::vector<std::pair<std::string, std::string>> queryPairs() const;
};

// A piece of a response body. Before it is written the server waits for `waitFor` (a gate, see
// FakeServer::release) and then sleeps `delayBefore`.
struct BodyPart {
  std::string bytes;
  std::chrono::milliseconds delayBefore{0};
  std::string waitFor;
};

enum class Framing {
  ContentLength,   // "Content-Length" = total of the parts (or declaredLength)
  Chunked,         // "Transfer-Encoding: chunked", one chunk per non-empty part
  None,            // no body and no length header (204, 304)
  CloseDelimited,  // no length header; the body ends when the server closes the connection
};

struct FakeResponse {
  int status = 200;
  std::string reason;  // empty: the usual phrase of the status
  HeaderList headers;  // written in this order, before the framing header
  std::vector<BodyPart> parts;
  Framing framing = Framing::ContentLength;
  std::string holdUntil;                        // a gate: nothing is written until it opens
  std::optional<std::uint64_t> declaredLength;  // overrides Content-Length (to declare more)
  bool closeAfterParts = false;  // drop the connection after the parts (no last chunk)
  bool closeConnection = false;  // close the connection once the response is written

  static FakeResponse text(int status, std::string body,
                           std::string contentType = "text/plain; charset=utf-8");
  static FakeResponse json(int status, std::string body);
  static FakeResponse noContent();  // 204 without body or length
  static FakeResponse redirect(int status, std::string location);

  FakeResponse& header(std::string name, std::string value);
  FakeResponse& part(std::string bytes, std::chrono::milliseconds delayBefore = {},
                     std::string waitFor = {});
};

class FakeServer {
 public:
  using Handler = std::function<FakeResponse(const RecordedRequest&)>;

  // Starts listening on 127.0.0.1 at a free port.
  FakeServer();
  // Stops: opens every gate, closes every connection and joins the threads.
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string baseUrl() const;
  // baseUrl() followed by `pathAndQuery` (which starts with '/').
  QUrl url(std::string_view pathAndQuery = "/") const;

  // Routes: method and path (without query) exactly; a later route for the same pair replaces
  // the earlier one. Unmatched requests get 404. The handler runs on a server thread; an
  // exception from it gives a 500.
  void on(std::string method, std::string path, Handler handler);
  void on(std::string method, std::string path, FakeResponse response);
  // Requests whose path starts with `prefix` and that no exact route takes; the longest
  // prefix wins ("/datasets/" for "/datasets/{owner}/{slug}/").
  void onPrefix(std::string method, std::string prefix, Handler handler);
  // Handler for requests no route matches (instead of 404).
  void onUnmatched(Handler handler);

  // Recorded requests, in the order their bodies were complete.
  std::vector<RecordedRequest> requests() const;
  std::size_t requestCount() const;
  // Forgets the recorded requests (routes, gates and connections stay).
  void clearRequests();
  // Waits until at least `count` requests are recorded.
  bool waitForRequests(std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Waits for request number `index` (from 0) and returns it.
  std::optional<RecordedRequest> waitForRequest(
      std::size_t index, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Connections accepted so far.
  int connectionCount() const;

  // Opens a gate (for good: later waits on it pass at once).
  void release(const std::string& gate);
  // Waits until some response is waiting at `gate`.
  bool waitUntilHeld(const std::string& gate,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // How long a response waits at a closed gate before the server drops the connection.
  void setGateTimeout(std::chrono::milliseconds timeout);

  // Closes every open connection now (client sees the connection reset or closed).
  void closeAllConnections();
  void stop();

  // A loopback port on which nothing listens (connecting to it is refused).
  static int unusedPort();

 private:
  struct Connection;
  void acceptLoop();
  void serve(std::shared_ptr<Connection> connection);
  FakeResponse dispatch(const RecordedRequest& request);
  bool waitGate(const std::string& gate);
  bool sleepFor(std::chrono::milliseconds delay);
  bool writeResponse(Connection& connection, const RecordedRequest& request,
                     const FakeResponse& response);

  int listenFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, Handler> routes_;
  std::map<std::pair<std::string, std::string>, Handler> prefixRoutes_;
  Handler unmatched_;
  std::vector<RecordedRequest> requests_;
  std::map<std::string, bool> gates_;      // released gates
  std::map<std::string, int> gateWaiters_;  // responses that reached a gate
  std::chrono::milliseconds gateTimeout_{std::chrono::seconds(10)};
  std::vector<std::shared_ptr<Connection>> connections_;
  std::vector<std::thread> connectionThreads_;
  int connectionCounter_ = 0;
};

}  // namespace platform::testing

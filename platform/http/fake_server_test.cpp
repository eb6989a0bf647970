// The loopback server seen from a raw socket: what it records is exactly what was sent, and
// what it writes is exactly what the script says.
#include "platform/testing/fake_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

using namespace std::chrono_literals;

class RawClient {
 public:
  explicit RawClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawClient() { ::close(fd_); }
  bool connected() const { return connected_; }
  void send(std::string_view bytes) {
    ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // Reads until `done(received)` holds, the peer closes or the time-out passes.
  std::string readUntil(const std::function<bool(const std::string&)>& done,
                        std::chrono::milliseconds timeout = 3s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done(received_) && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        closed_ = true;
        break;
      }
      received_.append(buf, static_cast<size_t>(n));
    }
    return received_;
  }
  std::string readAll(std::chrono::milliseconds timeout = 3s) {
    return readUntil([](const std::string&) { return false; }, timeout);
  }
  bool closed() const { return closed_; }
  std::string& received() { return received_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::string received_;
};

TEST(FakeServer, RecordsTheRequestExactlyAsSent) {
  FakeServer server;
  server.on("POST", "/a b/c", FakeResponse::text(201, "made"));
  RawClient client(server.port());
  ASSERT_TRUE(client.connected());
  client.send(
      "POST /a b/c?x=%2F&y=&z HTTP/1.1\r\nhost: here\r\nX-B:  2 \r\nx-a: 1\r\nX-B: 3\r\n"
      "Transfer-Encoding: chunked\r\n\r\n3;ext=1\r\nabc\r\n2\r\nde\r\n0\r\nTrailer: t\r\n\r\n");
  const auto req = server.waitForRequest(0);
  ASSERT_TRUE(req);
  EXPECT_EQ(req->requestLine, "POST /a b/c?x=%2F&y=&z HTTP/1.1");
  EXPECT_EQ(req->method, "POST");
  EXPECT_EQ(req->path, "/a b/c");
  EXPECT_EQ(req->rawQuery, "x=%2F&y=&z");
  EXPECT_EQ(req->queryPairs(),
            (std::vector<std::pair<std::string, std::string>>{{"x", "%2F"}, {"y", ""}, {"z", ""}}));
  EXPECT_EQ(req->headerNames(),
            (std::vector<std::string>{"host", "X-B", "x-a", "X-B", "Transfer-Encoding"}));
  EXPECT_EQ(req->headerValues("x-b"), (std::vector<std::string>{"2", "3"}));
  EXPECT_TRUE(req->chunked);
  EXPECT_EQ(req->body, "abcde");

  const std::string answer = client.readUntil(
      [](const std::string& r) { return r.find("made") != std::string::npos; });
  EXPECT_EQ(answer,
            "HTTP/1.1 201 Created\r\nContent-Type: text/plain; charset=utf-8\r\n"
            "Content-Length: 4\r\n\r\nmade");
}

TEST(FakeServer, KeepsConnectionsAliveAndAnswersUnmatchedWith404) {
  FakeServer server;
  server.on("GET", "/one", FakeResponse::text(200, "1"));
  RawClient client(server.port());
  client.send("GET /one HTTP/1.1\r\nHost: h\r\n\r\nGET /two HTTP/1.1\r\nHost: h\r\n\r\n");
  const std::string answer = client.readUntil(
      [](const std::string& r) { return r.find("no route") != std::string::npos; });
  EXPECT_EQ(answer.find("HTTP/1.1 200 OK"), 0u);
  EXPECT_NE(answer.find("HTTP/1.1 404 Not Found"), std::string::npos);
  ASSERT_TRUE(server.waitForRequests(2));
  EXPECT_EQ(server.requests()[1].connection, server.requests()[0].connection);
  EXPECT_EQ(server.connectionCount(), 1);
}

TEST(FakeServer, ExactRoutesBeforeTheLongestPrefix) {
  FakeServer server;
  auto answer = [](std::string text) {
    return [text](const RecordedRequest&) { return FakeResponse::text(200, text); };
  };
  server.onPrefix("GET", "/d/", answer("short"));
  server.onPrefix("GET", "/d/o/", answer("long"));
  server.on("GET", "/d/o/exact", FakeResponse::text(200, "exact"));
  RawClient client(server.port());
  client.send("GET /d/o/exact HTTP/1.1\r\n\r\nGET /d/o/s/ HTTP/1.1\r\n\r\n"
              "GET /d/x HTTP/1.1\r\n\r\nPOST /d/o/s/ HTTP/1.1\r\n\r\n");
  const std::string got = client.readUntil(
      [](const std::string& r) { return r.find("no route") != std::string::npos; });
  const auto exact = got.find("exact");
  const auto longer = got.find("long");
  const auto shorter = got.find("short");
  ASSERT_NE(exact, std::string::npos);
  ASSERT_NE(longer, std::string::npos);
  ASSERT_NE(shorter, std::string::npos);
  EXPECT_LT(exact, longer);
  EXPECT_LT(longer, shorter);
  server.clearRequests();
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST(FakeServer, WritesChunksAtGatesAndCanCutTheBody) {
  FakeServer server;
  FakeResponse r;
  r.framing = Framing::Chunked;
  r.part("hello").part("world", 0ms, "go");
  server.on("GET", "/s", r);
  FakeResponse cut;
  cut.part("abc");
  cut.declaredLength = 10;
  cut.closeAfterParts = true;
  server.on("GET", "/cut", cut);

  RawClient client(server.port());
  client.send("GET /s HTTP/1.1\r\n\r\n");
  std::string got = client.readUntil(
      [](const std::string& s) { return s.find("5\r\nhello\r\n") != std::string::npos; });
  ASSERT_TRUE(server.waitUntilHeld("go"));
  EXPECT_EQ(got.find("world"), std::string::npos);
  server.release("go");
  got = client.readUntil(
      [](const std::string& s) { return s.find("0\r\n\r\n") != std::string::npos; });
  EXPECT_NE(got.find("Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n5\r\nworld\r\n0\r\n\r\n"),
            std::string::npos);

  RawClient second(server.port());
  second.send("GET /cut HTTP/1.1\r\n\r\n");
  const std::string partial = second.readAll();
  EXPECT_TRUE(second.closed());
  EXPECT_NE(partial.find("Content-Length: 10\r\n\r\nabc"), std::string::npos);
  EXPECT_EQ(partial.size(), partial.find("abc") + 3);
}

TEST(FakeServer, NoContentHasNoLengthAndUnreleasedGatesTimeOut) {
  FakeServer server;
  server.on("DELETE", "/x", FakeResponse::noContent());
  FakeResponse held = FakeResponse::text(200, "late");
  held.holdUntil = "never";
  server.on("GET", "/held", held);
  server.setGateTimeout(100ms);

  RawClient client(server.port());
  client.send("DELETE /x HTTP/1.1\r\n\r\n");
  EXPECT_EQ(client.readUntil([](const std::string& s) { return s.size() >= 25; }),
            "HTTP/1.1 204 No Content\r\n\r\n");

  RawClient waiting(server.port());
  waiting.send("GET /held HTTP/1.1\r\n\r\n");
  EXPECT_EQ(waiting.readAll(2s), "");
  EXPECT_TRUE(waiting.closed());
}

TEST(FakeServer, StopsWhileAResponseIsHeld) {
  auto server = std::make_unique<FakeServer>();
  FakeResponse held = FakeResponse::text(200, "late");
  held.holdUntil = "never";
  server->on("GET", "/held", held);
  RawClient client(server->port());
  client.send("GET /held HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(server->waitUntilHeld("never"));
  const auto started = std::chrono::steady_clock::now();
  server.reset();
  // Well below the 10 s a held gate would otherwise wait.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST(FakeServer, UnusedPortRefusesConnections) {
  RawClient client(FakeServer::unusedPort());
  EXPECT_FALSE(client.connected());
}

}  // namespace
}  // namespace platform::testing

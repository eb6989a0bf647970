#include "platform/http/http_client.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include "platform/http/http_test_util.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"

namespace platform::http {
namespace {

using namespace std::chrono_literals;
using platform::testing::FakeResponse;
using platform::testing::FakeServer;
using platform::testing::Framing;
using platform::testing::pumpEvents;
using test::run;

class HttpClientTest : public platform::testing::QtTest {
 protected:
  Request get(std::string_view path) {
    Request r;
    r.url = server.url(path);
    return r;
  }

  TransportErrorKind transportKind(Request request) {
    Response answer;
    try {
      answer = run(client.send(std::move(request)));
    } catch (const HttpTransportException& e) {
      return e.kind();
    }
    ADD_FAILURE() << "no transport error: status " << answer.status << ", body \""
                  << answer.body.toStdString() << "\", requests " << server.requestCount();
    return TransportErrorKind::Other;
  }

  FakeServer server;
  HttpClient client;
};

// ---- Status versus transport error ----------------------------------------------------------

TEST_F(HttpClientTest, EveryHttpStatusIsAResponseNotAnException) {
  for (int status : {200, 201, 400, 401, 403, 404, 409, 423, 500, 503}) {
    server.on("GET", "/s", FakeResponse::json(status, R"({"code":"x"})"));
    SCOPED_TRACE(status);
    Response r = run(client.send(get("/s")));
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.body, R"({"code":"x"})") << status;
    EXPECT_EQ(r.headers.value("content-type"), "application/json");
  }
}

TEST_F(HttpClientTest, NoContentHasNoBody) {
  server.on("DELETE", "/item", FakeResponse::noContent());
  Request r = get("/item");
  r.method = "DELETE";
  Response response = run(client.send(r));
  EXPECT_EQ(response.status, 204);
  EXPECT_TRUE(response.body.isEmpty());
  EXPECT_EQ(response.reason, "No Content");
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportError) {
  Request r;
  r.url = QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(FakeServer::unusedPort()));
  EXPECT_EQ(transportKind(r), TransportErrorKind::ConnectionRefused);
}

TEST_F(HttpClientTest, BodyCutShortByThePeerIsATransportError) {
  struct Case {
    const char* name;
    int status;
    Framing framing;
  };
  // Chunked bodies cut between chunks are left out: Qt 6.4 may end such a reply as complete
  // and gives no way to tell (see Exchange::shortBody).
  for (const Case& c : {Case{"length", 200, Framing::ContentLength},
                        Case{"error-status", 404, Framing::ContentLength}}) {
    FakeResponse cut;
    cut.status = c.status;
    cut.framing = c.framing;
    cut.part("first half");
    cut.declaredLength = 100;
    cut.closeAfterParts = true;
    server.on("GET", "/cut", cut);
    EXPECT_EQ(transportKind(get("/cut")), TransportErrorKind::ConnectionClosed) << c.name;
  }
}

TEST_F(HttpClientTest, CloseDelimitedBodyEndsAtClose) {
  FakeResponse r;
  r.framing = Framing::CloseDelimited;
  r.part("until the end");
  server.on("GET", "/old", r);
  EXPECT_EQ(run(client.send(get("/old"))).body, "until the end");
}

TEST_F(HttpClientTest, RequestThatIsNotIdempotentIsNeverSentTwice) {
  // The server takes the request and drops the connection without an answer; Qt would send
  // it again on a new connection.
  FakeResponse dropped = FakeResponse::text(200, "never");
  dropped.holdUntil = "never";
  server.setGateTimeout(50ms);
  for (const char* method : {"POST", "PATCH"}) {
    server.on(method, "/act", dropped);
    server.clearRequests();
    Request r = get("/act");
    r.method = method;
    if (std::string(method) == "PATCH") r.setBody(R"({"a":1})", "application/json");
    EXPECT_EQ(transportKind(r), TransportErrorKind::ConnectionClosed) << method;
    pumpEvents(100);
    EXPECT_EQ(server.requestCount(), 1u) << method;
  }
}

TEST_F(HttpClientTest, TimeoutAbortsAHeldAnswer) {
  FakeResponse held = FakeResponse::text(200, "late");
  held.holdUntil = "never";
  server.on("GET", "/slow", held);
  Request r = get("/slow");
  r.timeout = 200ms;
  EXPECT_EQ(transportKind(r), TransportErrorKind::Timeout);

  Request idle = get("/slow");
  idle.idleTimeout = 200ms;
  EXPECT_EQ(transportKind(idle), TransportErrorKind::Timeout);
  server.release("never");
}

TEST_F(HttpClientTest, IdleTimeoutCountsFromTheLastByte) {
  FakeResponse r;
  r.framing = Framing::Chunked;
  r.part("a").part("b", 150ms).part("c", 150ms).part("never", 0ms, "stalled");
  server.on("GET", "/trickle", r);
  Request request = get("/trickle");
  request.idleTimeout = 400ms;  // longer than each pause, shorter than the whole body
  ResponseStream s = run(client.stream(request));
  QByteArray got;
  try {
    while (auto chunk = run(s.next())) got += *chunk;
    ADD_FAILURE() << "stalled body ended like a complete one";
  } catch (const HttpTransportException& e) {
    EXPECT_EQ(e.kind(), TransportErrorKind::Timeout);
  }
  EXPECT_EQ(got, "abc");
  server.release("stalled");
}

TEST_F(HttpClientTest, HeadAnswerHasHeadersButNoBody) {
  server.on("HEAD", "/file", FakeResponse::text(200, "0123456789"));
  Request r = get("/file");
  r.method = "HEAD";
  Response response = run(client.send(r));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.headers.value("content-length"), "10");
  EXPECT_TRUE(response.body.isEmpty());
  // The connection is still usable afterwards.
  server.on("GET", "/file", FakeResponse::text(200, "0123456789"));
  EXPECT_EQ(run(client.send(get("/file"))).body, "0123456789");
}

TEST_F(HttpClientTest, NonHttpUrlsAreRefusedBeforeSending) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "/relative"}) {
    Request r;
    r.url = QUrl(QString::fromLatin1(url));
    EXPECT_EQ(transportKind(r), TransportErrorKind::Protocol) << url;
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, TransportErrorMessageLeavesOutQueryAndCredentials) {
  Request r;
  r.url = QUrl(QStringLiteral("http://user:pw@127.0.0.1:%1/p?sig=SECRET")
                   .arg(FakeServer::unusedPort()));
  r.query = {{"token", "SECRET2"}};
  try {
    run(client.send(r));
    FAIL() << "no error";
  } catch (const HttpTransportException& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("/p"), std::string::npos) << text;
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    EXPECT_EQ(text.find("pw"), std::string::npos) << text;
  }
}

// ---- Streamed answers -----------------------------------------------------------------------

TEST_F(HttpClientTest, StreamDeliversEachChunkAsItArrives) {
  for (Framing framing : {Framing::Chunked, Framing::ContentLength}) {
    // Gates stay open once released: each round has its own.
    const std::string round = framing == Framing::Chunked ? "chunked-" : "length-";
    FakeResponse r = FakeResponse::text(200, "", "application/x-ndjson");
    r.parts.clear();
    r.framing = framing;
    r.header("x-page-count", "2");
    r.part("{\"a\":1}", 0ms, round + "first");
    r.part("{\"b\":2}", 0ms, round + "second");
    server.on("GET", "/list", r);

    // The head is there before any body byte was written.
    ResponseStream s = run(client.stream(get("/list")));
    EXPECT_EQ(s.status(), 200);
    EXPECT_EQ(s.headers().value("X-Page-Count"), "2");
    ASSERT_TRUE(server.waitUntilHeld(round + "first"));

    server.release(round + "first");
    EXPECT_EQ(run(s.next()), QByteArray("{\"a\":1}"));
    // The second part is still held by the server: the first arrived on its own.
    ASSERT_TRUE(server.waitUntilHeld(round + "second"));
    server.release(round + "second");
    EXPECT_EQ(run(s.next()), QByteArray("{\"b\":2}"));
    EXPECT_EQ(run(s.next()), std::nullopt);
    EXPECT_TRUE(s.atEnd());
  }
}

TEST_F(HttpClientTest, StreamReportsACutBodyAfterTheDataBeforeIt) {
  FakeResponse r;
  r.part("complete");
  r.part("partial", 50ms);
  r.declaredLength = 100;
  r.closeAfterParts = true;
  server.on("GET", "/cut", r);
  ResponseStream s = run(client.stream(get("/cut")));
  QByteArray got;
  try {
    for (;;) {
      auto chunk = run(s.next());
      ASSERT_TRUE(chunk.has_value()) << "cut body ended like a complete one";
      got += *chunk;
    }
  } catch (const HttpTransportException& e) {
    EXPECT_EQ(e.kind(), TransportErrorKind::ConnectionClosed);
  }
  EXPECT_TRUE(got.startsWith("complete"));
}

TEST_F(HttpClientTest, CancelledStreamThrowsCancelled) {
  FakeResponse r;
  r.framing = Framing::Chunked;
  r.part("one");
  r.part("two", 0ms, "later");
  server.on("GET", "/c", r);
  ResponseStream s = run(client.stream(get("/c")));
  EXPECT_EQ(run(s.next()), QByteArray("one"));
  auto pending = std::make_shared<test::Outcome<std::optional<QByteArray>>>();
  test::capture(s.next(), pending);
  s.cancel();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return pending->done; }));
  ASSERT_TRUE(pending->error);
  try {
    std::rethrow_exception(pending->error);
  } catch (const HttpTransportException& e) {
    EXPECT_EQ(e.kind(), TransportErrorKind::Cancelled);
  }
  server.release("later");
}

TEST_F(HttpClientTest, ResponseLargerThanTheLimitFails) {
  server.on("GET", "/big", FakeResponse::text(200, std::string(5000, 'x')));
  Request r = get("/big");
  r.maxResponseBytes = 1000;
  EXPECT_EQ(transportKind(r), TransportErrorKind::BodyTooLarge);
  r.maxResponseBytes = 5000;
  EXPECT_EQ(run(client.send(r)).body.size(), 5000);
}

TEST_F(HttpClientTest, RepeatedAnswerHeadersAreKept) {
  FakeResponse r = FakeResponse::text(200, "ok");
  r.header("Set-Cookie", "a=1; Path=/").header("Set-Cookie", "b=2").header("Vary", "Accept");
  r.header("Vary", "Origin");
  server.on("GET", "/h", r);
  Response response = run(client.send(get("/h")));
  EXPECT_EQ(response.headers.values("set-cookie"),
            (QList<QByteArray>{"a=1; Path=/", "b=2"}));
  EXPECT_EQ(response.headers.value("vary"), "Accept, Origin");
}

// ---- What goes on the wire ------------------------------------------------------------------

TEST_F(HttpClientTest, HeadersAndQueryGoOutInOrderExactlyEncoded) {
  server.on("GET", "/datasets/o/s/", FakeResponse::text(200, "ok"));
  Request r = get("/datasets/o/s/");
  r.headers.add("X-Zeta", "1");
  r.headers.add("authorization", "Bearer t", true);
  r.headers.add("X-Alpha", "2");
  r.headers.add("x-zeta", "3");  // a repeat joins the first
  r.query = {{"_v", "1.2.3"},
             {"cursor", "a b&c=d"},
             {"q", QString::fromUtf8("é+/?%~")},
             {"empty", ""},
             {"k y", "v"}};
  run(client.send(r));
  const auto req = server.waitForRequest(0);
  ASSERT_TRUE(req);
  EXPECT_EQ(req->requestLine,
            "GET /datasets/o/s/?_v=1.2.3&cursor=a%20b%26c%3Dd&q=%C3%A9%2B%2F%3F%25~&empty=&k%20y=v "
            "HTTP/1.1");
  // Qt adds its own (Host, Connection, Accept-Encoding, ...); ours keep their order and case.
  std::vector<std::string> ours;
  for (const auto& name : req->headerNames()) {
    if (name == "X-Zeta" || name == "authorization" || name == "X-Alpha" || name == "x-zeta") {
      ours.push_back(name);
    }
  }
  EXPECT_EQ(ours, (std::vector<std::string>{"X-Zeta", "authorization", "X-Alpha"}));
  EXPECT_EQ(req->header("x-zeta"), "1, 3");
  EXPECT_FALSE(req->header("Cookie"));
  EXPECT_FALSE(req->header("Content-Length"));
}

TEST_F(HttpClientTest, QueryParametersFollowTheUrlsOwnQuery) {
  server.on("GET", "/next", FakeResponse::text(200, "ok"));
  Request r;
  r.url = server.url("/next?cursor=abc%3D");
  r.query = {{"page_size", "10"}};
  run(client.send(r));
  EXPECT_EQ(server.waitForRequest(0)->target, "/next?cursor=abc%3D&page_size=10");
}

TEST_F(HttpClientTest, HeaderWithALineBreakIsRefused) {
  Request r = get("/x");
  r.headers.add("X-Evil", "a\r\nInjected: yes");
  EXPECT_EQ(transportKind(r), TransportErrorKind::Protocol);
  Request badName = get("/x");
  badName.headers.add("Bad Name", "v");
  EXPECT_EQ(transportKind(badName), TransportErrorKind::Protocol);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, BodiesCarryTheirExactLength) {
  server.onUnmatched([](const platform::testing::RecordedRequest&) {
    return FakeResponse::text(200, "ok");
  });
  Request post = get("/json");
  post.method = "POST";
  post.setBody(R"({"a":null})", "application/json");
  post.headers.add("Content-Length", "999");  // framing is the client's own
  run(client.send(post));
  Request empty = get("/archive/");
  empty.method = "POST";
  run(client.send(empty));

  const auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].body, R"({"a":null})");
  EXPECT_EQ(reqs[0].header("Content-Length"), "10");
  EXPECT_EQ(reqs[0].headerValues("content-length").size(), 1u);
  EXPECT_EQ(reqs[0].header("Content-Type"), "application/json");
  EXPECT_EQ(reqs[1].header("Content-Length"), "0");
  EXPECT_TRUE(reqs[1].body.empty());
  EXPECT_FALSE(reqs[1].header("Content-Type"));
}

TEST_F(HttpClientTest, MultipartBodyAsReceived) {
  server.on("POST", "/upload", FakeResponse::text(201, ""));
  Multipart form("XyZ");
  form.addField("key", "uploads/a b.bin");
  form.addField("na\"me", "v\r\n");
  form.addFile("file", "photo.jpg", "image/jpeg", QByteArray("\xFF\xD8\x00\x01", 4));
  Request r = get("/upload");
  r.method = "POST";
  r.setMultipart(form);
  EXPECT_EQ(run(client.send(r)).status, 201);

  const std::string expected =
      "--XyZ\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\nuploads/a b.bin\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"na%22me\"\r\n\r\nv\r\n\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"photo.jpg\"\r\n"
      "Content-Type: image/jpeg\r\n\r\n" +
      std::string("\xFF\xD8\x00\x01", 4) + "\r\n--XyZ--\r\n";
  const auto req = server.waitForRequest(0);
  ASSERT_TRUE(req);
  EXPECT_EQ(req->body, expected);
  EXPECT_EQ(req->header("Content-Type"), "multipart/form-data; boundary=XyZ");
  EXPECT_EQ(req->header("Content-Length"), std::to_string(expected.size()));
  EXPECT_EQ(form.length(), static_cast<qint64>(expected.size()));

  // The same form with the file read from a device goes out byte for byte the same.
  Multipart streamedForm("XyZ");
  streamedForm.addField("key", "uploads/a b.bin");
  streamedForm.addField("na\"me", "v\r\n");
  auto file = std::make_shared<QBuffer>();
  file->setData(QByteArray("\xFF\xD8\x00\x01", 4));
  file->open(QIODevice::ReadOnly);
  streamedForm.addFile("file", "photo.jpg", "image/jpeg", file, 4);
  r.setMultipart(streamedForm);
  run(client.send(r));
  const auto second = server.waitForRequest(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->body, expected);
  EXPECT_FALSE(second->chunked);
}

TEST_F(HttpClientTest, StreamedUploadHasFixedLengthAndNoChunking) {
  server.on("PUT", "/object", FakeResponse::text(200, ""));
  auto pieces = std::make_shared<QList<QByteArray>>(
      QList<QByteArray>{QByteArray(70000, 'a'), "bb", QByteArray(10, 'c')});
  Request r = get("/object");
  r.method = "PUT";
  r.setStreamedBody(StreamedBody::fromGenerator(
                        [pieces]() -> std::optional<QByteArray> {
                          if (pieces->isEmpty()) return std::nullopt;
                          return pieces->takeFirst();
                        },
                        70012),
                    "application/octet-stream");
  EXPECT_EQ(run(client.send(r)).status, 200);
  const auto req = server.waitForRequest(0);
  ASSERT_TRUE(req);
  EXPECT_FALSE(req->chunked);
  EXPECT_FALSE(req->header("Transfer-Encoding"));
  EXPECT_EQ(req->header("Content-Length"), "70012");
  EXPECT_EQ(req->body, std::string(70000, 'a') + "bb" + std::string(10, 'c'));

  auto buffer = std::make_shared<QBuffer>();
  buffer->setData(QByteArray(200000, 'z'));
  buffer->open(QIODevice::ReadOnly);
  Request fromDevice = get("/object");
  fromDevice.method = "PUT";
  fromDevice.body = StreamedBody::fromDevice(buffer, 200000);
  run(client.send(fromDevice));
  EXPECT_EQ(server.waitForRequest(1)->body, std::string(200000, 'z'));
}

TEST_F(HttpClientTest, StreamedBodyNotMatchingItsLengthFails) {
  server.on("PUT", "/object", FakeResponse::text(200, ""));
  for (qint64 declared : {10, 2}) {
    auto sent = std::make_shared<bool>(false);
    Request r = get("/object");
    r.method = "PUT";
    r.body = StreamedBody::fromGenerator(
        [sent]() -> std::optional<QByteArray> {
          if (std::exchange(*sent, true)) return std::nullopt;
          return QByteArray("12345");
        },
        declared);
    EXPECT_EQ(transportKind(r), TransportErrorKind::BodySource) << declared;
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

// ---- Redirects ------------------------------------------------------------------------------

TEST_F(HttpClientTest, RedirectsAreNotFollowedByDefault) {
  server.on("GET", "/old", FakeResponse::redirect(302, "/new"));
  Response r = run(client.send(get("/old")));
  EXPECT_EQ(r.status, 302);
  EXPECT_EQ(r.headers.value("Location"), "/new");
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpClientTest, SameOriginPolicyFollowsOnlyWithinTheOrigin) {
  FakeServer other;
  other.on("GET", "/there", FakeResponse::text(200, "other"));
  server.on("GET", "/a", FakeResponse::redirect(301, "/b?x=1"));
  server.on("GET", "/b", FakeResponse::text(200, "b"));
  server.on("GET", "/away", FakeResponse::redirect(302, other.baseUrl() + "/there"));

  Request r = get("/a");
  r.redirectPolicy = RedirectPolicy::SameOrigin;
  r.query = {{"dropped", "1"}};
  Response followed = run(client.send(r));
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "b");
  EXPECT_EQ(followed.url, server.url("/b?x=1"));
  EXPECT_EQ(server.waitForRequest(1)->target, "/b?x=1");

  Request away = get("/away");
  away.redirectPolicy = RedirectPolicy::SameOrigin;
  EXPECT_EQ(run(client.send(away)).status, 302);
  EXPECT_EQ(other.requestCount(), 0u);
}

TEST_F(HttpClientTest, CrossOriginRedirectDropsSensitiveHeaders) {
  FakeServer other;
  other.on("GET", "/there", FakeResponse::text(200, "other"));
  server.on("GET", "/away", FakeResponse::redirect(307, other.baseUrl() + "/there"));
  server.on("GET", "/here", FakeResponse::redirect(307, "/final"));
  server.on("GET", "/final", FakeResponse::text(200, "final"));

  auto withSecrets = [&](const char* path) {
    Request r = get(path);
    r.redirectPolicy = RedirectPolicy::Any;
    r.headers.add("Authorization", "Bearer secret");
    r.headers.add("X-Ostrel-API-key", "key");
    r.headers.add("X-Signed", "sig", /*sensitive=*/true);
    r.headers.add("X-Plain", "plain");
    return r;
  };
  EXPECT_EQ(run(client.send(withSecrets("/away"))).body, "other");
  const auto there = other.waitForRequest(0);
  ASSERT_TRUE(there);
  EXPECT_FALSE(there->header("Authorization"));
  EXPECT_FALSE(there->header("X-Ostrel-API-key"));
  EXPECT_FALSE(there->header("X-Signed"));
  EXPECT_EQ(there->header("X-Plain"), "plain");

  EXPECT_EQ(run(client.send(withSecrets("/here"))).body, "final");
  const auto final = server.waitForRequest(2);
  ASSERT_TRUE(final);
  EXPECT_EQ(final->path, "/final");
  EXPECT_EQ(final->header("Authorization"), "Bearer secret");
  EXPECT_EQ(final->header("X-Signed"), "sig");
}

TEST_F(HttpClientTest, RedirectMethodRulesAndCap) {
  server.on("POST", "/see-other", FakeResponse::redirect(303, "/result"));
  server.on("POST", "/temporary", FakeResponse::redirect(307, "/echo"));
  server.on("GET", "/result", FakeResponse::text(200, "result"));
  server.on("POST", "/echo", [](const platform::testing::RecordedRequest& req) {
    return FakeResponse::text(200, req.body);
  });
  server.on("GET", "/loop", FakeResponse::redirect(302, "/loop"));

  Request post = get("/see-other");
  post.method = "POST";
  post.redirectPolicy = RedirectPolicy::SameOrigin;
  post.setBody("payload", "text/plain");
  EXPECT_EQ(run(client.send(post)).body, "result");
  const auto afterSeeOther = server.waitForRequest(1);
  ASSERT_TRUE(afterSeeOther);
  EXPECT_EQ(afterSeeOther->method, "GET");
  EXPECT_TRUE(afterSeeOther->body.empty());
  EXPECT_FALSE(afterSeeOther->header("Content-Type"));

  post.url = server.url("/temporary");
  EXPECT_EQ(run(client.send(post)).body, "payload");

  // A streamed body cannot be sent twice: the 307 itself is the answer.
  Request streamed = post;
  streamed.body = StreamedBody::fromGenerator(
      [sent = std::make_shared<bool>(false)]() -> std::optional<QByteArray> {
        if (std::exchange(*sent, true)) return std::nullopt;
        return QByteArray("abc");
      },
      3);
  EXPECT_EQ(run(client.send(streamed)).status, 307);

  Request loop = get("/loop");
  loop.redirectPolicy = RedirectPolicy::Any;
  loop.maxRedirects = 3;
  const std::size_t before = server.requestCount();
  EXPECT_EQ(transportKind(loop), TransportErrorKind::TooManyRedirects);
  EXPECT_EQ(server.requestCount() - before, 4u);
}

TEST_F(HttpClientTest, RedirectToAnotherSchemeIsNotFollowed) {
  server.on("GET", "/file", FakeResponse::redirect(302, "file:///etc/passwd"));
  Request r = get("/file");
  r.redirectPolicy = RedirectPolicy::Any;
  EXPECT_EQ(run(client.send(r)).status, 302);
}

TEST_F(HttpClientTest, ClientDestroyedMidTransferFailsTheStream) {
  FakeResponse r;
  r.framing = Framing::Chunked;
  r.part("one");
  r.part("two", 0ms, "held");
  server.on("GET", "/c", r);
  auto local = std::make_unique<HttpClient>();
  ResponseStream s = run(local->stream(get("/c")));
  local.reset();
  try {
    while (run(s.next())) {
    }
    ADD_FAILURE() << "ended like a complete body";
  } catch (const HttpTransportException& e) {
    EXPECT_EQ(e.kind(), TransportErrorKind::Cancelled);
  }
  server.release("held");
}

}  // namespace
}  // namespace platform::http

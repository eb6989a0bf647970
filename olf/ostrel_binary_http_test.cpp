#include "olf/ostrel_binary_http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "ostrel_binary/errors.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/fake_time.h"
#include "platform/http/http_test_util.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"

namespace olf {
namespace {

using namespace std::chrono_literals;
using platform::http::test::run;
using platform::testing::FakeResponse;
using platform::testing::FakeServer;
using platform::testing::waitUntil;

std::string olfText(int version, const std::string& metadata, const std::string& payload) {
  std::string b(1, char(version));
  const std::uint32_t l = std::uint32_t(metadata.size());
  for (int i = 0; i < 4; ++i) b.push_back(char(std::uint8_t(l >> (8 * i))));
  return b + metadata + payload;
}

// Awaits a slot-backed result from a test.
template <typename Awaitable>
auto await(Awaitable awaitable) {
  using T = decltype(awaitable.await_resume());
  auto task = [](Awaitable a) -> QCoro::Task<T> { co_return co_await a; };
  return run(task(std::move(awaitable)));
}

std::string errorText(const std::function<void()>& f) {
  try {
    f();
    return "ok";
  } catch (const std::exception& e) {
    return e.what();
  }
}

class MemoryCache : public OstrelBinaryByteCache {
 public:
  std::map<std::string, QByteArray> stored;
  int reads = 0;
  int writes = 0;
  QCoro::Task<std::optional<QByteArray>> read(std::string scope, std::string key) override {
    ++reads;
    const auto it = stored.find(scope + "/" + key);
    if (it == stored.end()) co_return std::nullopt;
    co_return it->second;
  }
  QCoro::Task<void> write(std::string scope, std::string key, QByteArray bytes) override {
    ++writes;
    stored[scope + "/" + key] = std::move(bytes);
    co_return;
  }
};

class OstrelBinaryHttp : public platform::testing::QtTest {
 protected:
  FakeServer server;
  std::vector<std::string> debugLines;
  ostrel_telemetry::DebugPrintSink previousSink;
  void SetUp() override {
    previousSink = ostrel_telemetry::setDebugPrintSink([this](std::string_view l) { debugLines.emplace_back(l); });
  }
  void TearDown() override {
    ostrel_telemetry::setDebugPrintSink(previousSink);
    QtTest::TearDown();
  }
};

// The header split 2 + 3, the metadata split, and an element split across pieces; fromUri
// completes after the header while the body is still held back.
TEST_F(OstrelBinaryHttp, StreamsAcrossPieceBoundaries) {
  const std::string file =
      olfText(2, R"({"_total_points":2})", std::string("\x00\x3C\x00\xC0\x01\x00\xFF\x7B\x00\x80\x34\x12", 12));
  FakeResponse response;
  response.part(file.substr(0, 2)).part(file.substr(2, 3), 30ms).part(file.substr(5, 7), 30ms, "meta");
  response.part(file.substr(12, 15), 30ms).part(file.substr(27), 30ms);
  server.on("GET", "/frames/7.olp", response);

  const OstrelBinary bin = run(fromUri(server.url("/frames/7.olp"), OstrelBinaryType::float16LikeArray));
  EXPECT_EQ(bin.metadataSize(), 19);
  EXPECT_FALSE(bin.isMetadataDone());
  server.release("meta");
  const Metadata meta = await(bin.metadata());
  EXPECT_EQ(meta["_total_points"], 2);
  const ByteArray array = await(bin.byteArray());
  const auto& words = dynamic_cast<const ostrel_binary::Float16LikeArray&>(*array);
  EXPECT_EQ(std::vector<std::uint16_t>(words.view().begin(), words.view().end()),
            (std::vector<std::uint16_t>{0x3C00, 0xC000, 0x0001, 0x7BFF, 0x8000, 0x1234}));
  EXPECT_EQ(run(bin.size()), std::int64_t(file.size()));
  const auto request = server.requests().at(0);
  EXPECT_FALSE(request.header("Cache-Control").has_value());
}

TEST_F(OstrelBinaryHttp, EndsEarly) {
  server.on("GET", "/a/short.oli", FakeResponse::text(200, "\x01\x02\x00"));
  EXPECT_EQ(errorText([&] { run(fromUri(server.url("/a/short.oli"), OstrelBinaryType::uint8Array)); }),
            "Stream ended before the OLF envelope header in \"short.oli\"");

  server.on("GET", "/a/meta.oli", FakeResponse::text(200, olfText(1, R"({"_total_points":1})", "").substr(0, 9)));
  const OstrelBinary bin = run(fromUri(server.url("/a/meta.oli"), OstrelBinaryType::uint8Array));
  const std::string metaEnded = "Stream ended before the declared OLF metadata in \"meta.oli\"";
  EXPECT_EQ(errorText([&] { await(bin.metadata()); }), metaEnded);
  EXPECT_EQ(errorText([&] { await(bin.byteArray()); }), metaEnded);

  server.on("GET", "/a/payload.oli", FakeResponse::text(200, olfText(1, R"({"_total_points":3})", "ab")));
  const OstrelBinary part = run(fromUri(server.url("/a/payload.oli"), OstrelBinaryType::uint8Array));
  EXPECT_EQ(errorText([&] { await(part.byteArray()); }), "OLF payload in \"payload.oli\" ended at 2 of 3 elements");

  server.on("GET", "/a/carry.oli", FakeResponse::text(200, olfText(1, R"({"_total_points":1})", "abc")));
  const OstrelBinary carry = run(fromUri(server.url("/a/carry.oli"), OstrelBinaryType::uint16Array));
  EXPECT_EQ(errorText([&] { await(carry.byteArray()); }), "OLF payload in \"carry.oli\" ended at 1 of 1 elements");
}

// Arrays above 64 MiB grow with the bytes that arrive instead of being reserved up front.
TEST_F(OstrelBinaryHttp, LargeArraysGrowWithTheBody) {
  server.on("GET", "/l/short.oli", FakeResponse::text(200, olfText(1, R"({"_total_points":200000000})", "abc")));
  const OstrelBinary shortBin = run(fromUri(server.url("/l/short.oli"), OstrelBinaryType::float64Array));
  EXPECT_EQ(errorText([&] { await(shortBin.byteArray()); }),
            "OLF payload in \"short.oli\" ended at 0 of 200000000 elements");

  const std::size_t n = (64u << 20) / 4 + 1000;
  std::string payload(n * 4, '\0');
  for (std::size_t i = 0; i < n; ++i) payload[4 * i] = char(i & 0xFF);
  server.on("GET", "/l/big.oli",
            FakeResponse::text(200, olfText(1, "{\"_total_points\":" + std::to_string(n) + "}", payload)));
  const OstrelBinary big = run(fromUri(server.url("/l/big.oli"), OstrelBinaryType::uint32Array));
  const ByteArray array = await(big.byteArray());
  const auto& words = dynamic_cast<const ostrel_binary::Uint32Array&>(*array);
  ASSERT_EQ(words.length(), n);
  EXPECT_EQ(words[n - 1], std::uint32_t((n - 1) & 0xFF));
  EXPECT_EQ(words[257], 1u);
}

TEST_F(OstrelBinaryHttp, RefusalsAfterTheHeader) {
  server.on("GET", "/x/nopoints.oli", FakeResponse::text(200, olfText(1, "{}", "abc")));
  const OstrelBinary bin = run(fromUri(server.url("/x/nopoints.oli"), OstrelBinaryType::uint8Array));
  EXPECT_EQ(await(bin.metadata()), Metadata::object());
  EXPECT_EQ(errorText([&] { await(bin.byteArray()); }), "Invalid _total_points in OLF metadata");
  EXPECT_THAT(debugLines, ::testing::Contains("OSTREL_BINARY_STREAM_FAILED"));

  // A present but invalid point count fails the array only; the metadata still arrives.
  for (const char* points : {"-1", "\"3\"", "1.5", "null"}) {
    const std::string metadata = std::string(R"({"_total_points":)") + points + "}";
    server.on("GET", "/x/badpoints.oli", FakeResponse::text(200, olfText(1, metadata, "abc")));
    const OstrelBinary bad = run(fromUri(server.url("/x/badpoints.oli"), OstrelBinaryType::uint8Array));
    EXPECT_EQ(await(bad.metadata()), Metadata::parse(metadata)) << points;
    EXPECT_EQ(errorText([&] { await(bad.byteArray()); }), "Invalid _total_points in OLF metadata") << points;
  }

  server.on("GET", "/x/long.oli", FakeResponse::text(200, olfText(1, R"({"_total_points":2})", "abcd")));
  const OstrelBinary longer = run(fromUri(server.url("/x/long.oli"), OstrelBinaryType::uint8Array));
  EXPECT_EQ(errorText([&] { await(longer.byteArray()); }), "OLF payload in \"long.oli\" exceeds its declared point count");

  server.on("GET", "/x/codec.olp", FakeResponse::text(200, olfText(1, R"({"_geom_codec":"int16","_total_points":0})", "")));
  const OstrelBinary codec = run(fromUri(server.url("/x/codec.olp"), OstrelBinaryType::float16LikeArray));
  EXPECT_EQ(await(codec.metadata())["_geom_codec"], "int16");
  EXPECT_EQ(errorText([&] { await(codec.byteArray()); }), "Geometry codec and wire version disagree");

  server.on("GET", "/x/cap.oli", FakeResponse::text(200, olfText(1, R"({"_total_points":200000001})", "")));
  const OstrelBinary cap = run(fromUri(server.url("/x/cap.oli"), OstrelBinaryType::uint8Array));
  EXPECT_THROW(await(cap.byteArray()), ostrel_binary::StateError);

  server.on("GET", "/x/v3.oli", FakeResponse::text(200, olfText(3, "", "")));
  EXPECT_THAT(errorText([&] { run(fromUri(server.url("/x/v3.oli"), OstrelBinaryType::uint8Array)); }),
              ::testing::HasSubstr("but \"v3.oli\" is .oli"));
  server.on("GET", "/x/big.oli", FakeResponse::text(200, std::string("\x01\x81\x96\x98\x00", 5)));
  EXPECT_EQ(errorText([&] { run(fromUri(server.url("/x/big.oli"), OstrelBinaryType::uint8Array)); }),
            "OLF metadata exceeds the 10000000-byte limit");
}

TEST_F(OstrelBinaryHttp, HttpStatuses) {
  try {
    run(fromUri(server.url("/missing/f.oli"), OstrelBinaryType::uint8Array));
    ADD_FAILURE();
  } catch (const OstrelBinaryHttpError& e) {
    EXPECT_EQ(e.statusCode(), 404);
    EXPECT_STREQ(e.what(), "HTTP error 404");
  }
  FakeResponse odd = FakeResponse::text(300, "not a payload");
  odd.reason = "Pick One";
  server.on("GET", "/odd/f.oli", odd);
  try {
    run(fromUri(server.url("/odd/f.oli"), OstrelBinaryType::uint8Array));
    ADD_FAILURE();
  } catch (const OstrelBinaryHttpError& e) {
    EXPECT_EQ(e.statusCode(), 300);
    EXPECT_STREQ(e.what(), "Pick One");
  }
  EXPECT_THROW(run(fromUri(server.url("/no/extension"), OstrelBinaryType::uint8Array)), OstrelBinaryError);
  EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(OstrelBinaryHttp, ByteCacheAndNoCacheHeaders) {
  const std::string file = olfText(1, R"({"_total_points":3})", "xyz");
  server.on("GET", "/c/f.oli", FakeResponse::text(200, file));
  auto cache = std::make_shared<MemoryCache>();

  FromUriOptions noCache;
  noCache.byteCache = cache;
  noCache.cacheScope = "seq";
  noCache.cacheKey = "f";
  noCache.cache = false;
  const OstrelBinary first = run(fromUri(server.url("/c/f.oli"), OstrelBinaryType::uint8Array, noCache));
  await(first.byteArray());
  const auto request = server.requests().at(0);
  EXPECT_EQ(request.header("Cache-Control"), "no-cache, no-store, must-revalidate");
  EXPECT_EQ(request.header("Pragma"), "no-cache");
  EXPECT_EQ(request.header("Expires"), "0");
  EXPECT_EQ(cache->reads + cache->writes, 0);

  FromUriOptions cached = noCache;
  cached.cache = true;
  const OstrelBinary second = run(fromUri(server.url("/c/f.oli"), OstrelBinaryType::uint8Array, cached));
  await(second.byteArray());
  ASSERT_TRUE(waitUntil([&] { return cache->writes == 1; }));
  EXPECT_EQ(cache->stored["seq/f"], QByteArray::fromStdString(file));
  EXPECT_EQ(server.requestCount(), 2u);

  // Served from the cache without a request.
  const OstrelBinary third = run(fromUri(server.url("/c/f.oli"), OstrelBinaryType::uint8Array, cached));
  EXPECT_EQ(third.byteArrayNow()->length(), 3u);
  EXPECT_EQ(server.requestCount(), 2u);

  // A stored file that does not decode falls through to the network.
  cache->stored["seq/f"] = "garbage";
  const OstrelBinary fourth = run(fromUri(server.url("/c/f.oli"), OstrelBinaryType::uint8Array, cached));
  EXPECT_EQ(await(fourth.byteArray())->length(), 3u);
  EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(OstrelBinaryHttp, BatchDeliversInCompletionOrderAndGoesOn) {
  // The last byte of 1.oli comes late, so 2.oli (started after bad.oli failed) overtakes it.
  server.on("GET", "/b/1.oli", FakeResponse::text(200, olfText(1, R"({"_total_points":1})", "")).part("a", 150ms));
  server.on("GET", "/b/2.oli", FakeResponse::text(200, olfText(1, R"({"_total_points":2})", "bb")));
  server.on("GET", "/b/bad.oli", FakeResponse::text(200, olfText(9, "", "")));
  FromUriBatchOptions options;
  options.poolSizeForHttp1 = 2;
  auto stream = fromUriBatch({server.url("/b/1.oli"), server.url("/b/bad.oli"), server.url("/b/2.oli")},
                             OstrelBinaryType::uint8Array, options);
  std::vector<std::string> events;
  bool done = false;
  auto sub = stream.listen(
      [&](const OstrelBinaryBatchResult& r) {
        events.push_back(r.uri.path().toStdString() + ":" + std::to_string(r.bin.byteArrayNow()->length()));
      },
      [&](std::exception_ptr e) { events.push_back("error:" + errorText([&] { std::rethrow_exception(e); })); },
      [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  EXPECT_EQ(events, (std::vector<std::string>{"error:Unsupported file version: 9 in \"bad.oli\"", "/b/2.oli:2",
                                              "/b/1.oli:1"}));
}

TEST_F(OstrelBinaryHttp, BatchKeepsTheLaterLoadOfARepeatedUri) {
  server.on("GET", "/d/f.oli", FakeResponse::text(200, olfText(1, R"({"_total_points":1})", "a")));
  auto stream = fromUriBatch({server.url("/d/f.oli"), server.url("/d/f.oli")}, OstrelBinaryType::uint8Array);
  int records = 0;
  bool done = false;
  auto sub = stream.listen([&](const OstrelBinaryBatchResult&) { ++records; }, {}, [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  EXPECT_EQ(records, 1);
  // The earlier load may be dropped when the batch closes its client before it went out.
  EXPECT_GE(server.requestCount(), 1u);
  EXPECT_LE(server.requestCount(), 2u);

  bool emptyDone = false;
  auto none = fromUriBatch({}, OstrelBinaryType::uint8Array).listen([](const OstrelBinaryBatchResult&) {}, {},
                                                                     [&] { emptyDone = true; });
  EXPECT_TRUE(waitUntil([&] { return emptyDone; }));
}

// After the consumer cancels, the batch stops at its next delivery: no further file is requested.
TEST_F(OstrelBinaryHttp, BatchStopsAfterCancellation) {
  for (const char* path : {"/e/1.oli", "/e/2.oli", "/e/3.oli"}) {
    server.on("GET", path, FakeResponse::text(200, olfText(1, R"({"_total_points":1})", "a")));
  }
  FromUriBatchOptions options;
  options.poolSizeForHttp1 = 1;
  auto stream = fromUriBatch({server.url("/e/1.oli"), server.url("/e/2.oli"), server.url("/e/3.oli")},
                             OstrelBinaryType::uint8Array, options);
  int records = 0;
  platform::Subscription sub;
  sub = stream.listen([&](const OstrelBinaryBatchResult&) {
    ++records;
    sub.cancel();
  });
  ASSERT_TRUE(waitUntil([&] { return server.requestCount() >= 2; }));
  platform::testing::pumpEvents(100);
  EXPECT_EQ(records, 1);
  EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(OstrelBinaryHttp, SafeClosingClientClosesOnlyWhenIdle) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  auto inner = std::make_shared<platform::http::HttpClient>();
  SafeClosingHttpClient client(inner, timers);
  server.on("GET", "/s/held", FakeResponse::text(200, "").part("abc").part("def", 0ms, "go"));

  // A request within 20 ms of close() keeps the inner client.
  client.close();
  timers.advance(10ms);
  platform::http::Request request;
  request.url = server.url("/s/held");
  auto response = run(client.send(request));
  EXPECT_EQ(client.inFlight(), 1);
  timers.advance(30ms);
  EXPECT_FALSE(client.isInnerClosed());

  // close() while the body is still streaming leaves it open as well.
  client.close();
  timers.advance(30ms);
  EXPECT_FALSE(client.isInnerClosed());
  server.release("go");
  QByteArray body;
  for (;;) {
    auto piece = run(response.next());
    if (!piece) break;
    body += *piece;
  }
  EXPECT_EQ(body, "abcdef");
  EXPECT_EQ(client.inFlight(), 0);
  client.close();
  timers.advance(19ms);
  EXPECT_FALSE(client.isInnerClosed());
  timers.advance(1ms);
  EXPECT_TRUE(client.isInnerClosed());
  EXPECT_THROW(run(client.get(server.url("/s/held"))), ostrel_binary::StateError);
}

TEST_F(OstrelBinaryHttp, Http2ProbeAnswersFalseOnFailure) {
  EXPECT_FALSE(run(doesSupportHttp2(server.url("/x"))));
  EXPECT_FALSE(run(doesSupportHttp2(QUrl(QString::fromStdString(
      "https://127.0.0.1:" + std::to_string(FakeServer::unusedPort()) + "/")))));
}

}  // namespace
}  // namespace olf

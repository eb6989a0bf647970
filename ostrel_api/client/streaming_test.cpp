// The streamed lists: the splitter at every split position, strict UTF-8, the object cap, and
// both lists end to end against the loopback server.
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "ostrel_api/client/streaming.h"
#include "ostrel_api/client/testing/client_test_env.h"

namespace ostrel_api {
namespace {

using platform::testing::FakeResponse;
using platform::testing::Framing;
using testing::ClientTest;

std::vector<std::string> splitAll(const std::vector<std::string_view>& chunks,
                                  bool* truncated = nullptr) {
  JsonObjectSplitter splitter;
  std::vector<std::string> out;
  for (std::string_view chunk : chunks) {
    EXPECT_TRUE(splitter.feed(chunk, [&](std::string_view o) { out.emplace_back(o); }));
  }
  if (truncated) *truncated = splitter.truncated();
  return out;
}

struct SplitCase {
  const char* body;
  std::vector<std::string> objects;
  bool truncated = false;
};

TEST(JsonObjectSplitter, SameObjectsAtEverySplitPosition) {
  const std::vector<SplitCase> cases = {
      {R"({"a":"}"}{"b":2})", {R"({"a":"}"})", R"({"b":2})"}},
      {R"([{"a":1}, {"b":{"c":{}}}])", {R"({"a":1})", R"({"b":{"c":{}}})"}},
      {R"({"q":"say \"}\" now","r":"\\"} {"s":"\\\""})",
       {R"({"q":"say \"}\" now","r":"\\"})", R"({"s":"\\\""})"}},
      {R"(} "x{" {"a":[{"b":1}]} ])", {R"({"a":[{"b":1}]})"}},
      {"{\"t\":\"caf\xC3\xA9 {\"}", {"{\"t\":\"caf\xC3\xA9 {\"}"}},
      {R"({"a":1},{"b":)", {R"({"a":1})"}, true},
      {R"({"a":1} {"b":"unclosed)", {R"({"a":1})"}, true},
      {R"([] "only text" )", {}},
  };
  for (const SplitCase& c : cases) {
    const std::string_view body = c.body;
    SCOPED_TRACE(body);
    bool truncated = false;
    EXPECT_EQ(splitAll({body}, &truncated), c.objects);
    EXPECT_EQ(truncated, c.truncated);
    for (std::size_t at = 0; at <= body.size(); ++at) {
      EXPECT_EQ(splitAll({body.substr(0, at), body.substr(at)}, &truncated), c.objects) << at;
      EXPECT_EQ(truncated, c.truncated);
    }
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < body.size(); ++i) bytes.push_back(body.substr(i, 1));
    EXPECT_EQ(splitAll(bytes), c.objects);
  }
}

TEST(JsonObjectSplitter, KeepsOnlyTheUnfinishedObjectAndEnforcesTheCap) {
  JsonObjectSplitter splitter(16);
  int objects = 0;
  const auto count = [&](std::string_view) { ++objects; };
  EXPECT_TRUE(splitter.feed(R"(  [{"a":1}, {"b":)", count));
  EXPECT_EQ(objects, 1);
  EXPECT_EQ(splitter.bufferedBytes(), 5u);  // {"b":
  EXPECT_TRUE(splitter.feed("2}, ", count));
  EXPECT_EQ(splitter.bufferedBytes(), 0u);
  EXPECT_FALSE(splitter.feed(R"({"long":"0123456789abcdef")", count));
}

TEST(Utf8Validator, StrictAcrossChunks) {
  const auto valid = [](std::vector<std::string> chunks) {
    Utf8Validator v;
    for (const auto& c : chunks) {
      if (!v.feed(c)) return false;
    }
    return v.complete();
  };
  EXPECT_TRUE(valid({"plain", "caf\xC3", "\xA9", "\xF0\x9F\x98", "\x80"}));
  EXPECT_FALSE(valid({"\xC3"}));              // cut at the end
  EXPECT_FALSE(valid({"\xC0\xAF"}));          // overlong
  EXPECT_FALSE(valid({"\xE0\x80\xAF"}));      // overlong
  EXPECT_FALSE(valid({"\xED\xA0\x80"}));      // surrogate
  EXPECT_FALSE(valid({"\xF4\x90\x80\x80"}));  // above U+10FFFF
  EXPECT_FALSE(valid({"\x80"}));              // stray continuation
  EXPECT_FALSE(valid({"\xC3", "A"}));
}

template <class T>
struct Collected {
  std::vector<T> values;
  std::vector<std::exception_ptr> errors;
  bool done = false;
  platform::Subscription subscription;
};

template <class T>
std::shared_ptr<Collected<T>> collect(const PaginatedStream<T>& stream) {
  auto c = std::make_shared<Collected<T>>();
  c->subscription = stream.stream.listen([c](const T& v) { c->values.push_back(v); },
                                         [c](std::exception_ptr e) { c->errors.push_back(e); },
                                         [c] { c->done = true; });
  return c;
}

// Listens in the continuation that receives the stream, as the repositories do.
template <class T>
QCoro::Task<std::pair<PaginatedStream<T>, std::shared_ptr<Collected<T>>>> listened(
    QCoro::Task<PaginatedStream<T>> task) {
  PaginatedStream<T> page = co_await std::move(task);
  auto collected = collect(page);
  co_return std::make_pair(std::move(page), std::move(collected));
}

std::string errorText(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& error) {
    return error.what();
  }
}

class StreamingTest : public ClientTest {
 protected:
  // Signed in: the streamed requests must still go out without credential or "_v".
  void SetUp() override { tokens->token = UserTokenOstrelAuthToken{"tok"}; }
  Streaming streaming() { return Streaming(makeClient()); }
};

TEST_F(StreamingTest, PublicDatasetsArriveInOrderWithPageHeaders) {
  FakeResponse answer = FakeResponse::json(200, "");
  answer.parts.clear();
  answer.framing = Framing::Chunked;
  answer.header("X-Page-Count", "42").header("x-page-next", "https://h/datasets/public?cursor=c2");
  const std::string body = R"([{"item_count": 1, "slug": "s", "name": "a}"}, {"item_count": 2, "slug": "s", "name": "b\"{"}, )"
                           R"({"item_count": 3, "slug": "s{", "name": "c", "tags": ["x"]}])";
  for (std::size_t i = 0; i < body.size(); i += 7) answer.part(body.substr(i, 7));
  server.on("GET", "/api/v1/datasets/public", answer);

  auto [page, got] = run(listened(streaming().getPublicDatasetsStream(
      "c1", {{"license", "cc by"}, {"cursor", "c9"}}, std::string("-likes"))));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return got->done; }));
  EXPECT_EQ(page.count, 42);
  EXPECT_EQ(QUrlQuery(page.next).queryItemValue("cursor"), "c2");
  ASSERT_EQ(got->values.size(), 3u);
  EXPECT_EQ(got->values[0].item_count, 1);
  EXPECT_EQ(got->values[1].name, "b\"{");
  EXPECT_EQ(got->values[2].item_count, 3);
  EXPECT_TRUE(got->errors.empty());

  const auto request = lastRequest();
  EXPECT_EQ(request.target, "/api/v1/datasets/public?cursor=c9&sort=-likes&license=cc%20by");
  EXPECT_FALSE(request.header("Authorization"));
  EXPECT_FALSE(request.header("X-Ostrel-API-key"));
}

// Both lists, with the body cut in two at every byte position on the wire.
TEST_F(StreamingTest, BothListsGiveTheSameRecordsWhereverTheBodyIsCut) {
  const std::string body = R"([{"name":"a}\"","slug":"s1"},{"name":"b","slug":"s{2","tags":["}"]}])";
  const auto cutAt = [&](std::size_t at) {
    FakeResponse answer = FakeResponse::json(200, "");
    answer.parts.clear();
    answer.framing = Framing::Chunked;
    answer.part(body.substr(0, at));
    answer.part(body.substr(at), std::chrono::milliseconds(2));
    return answer;
  };
  for (std::size_t at = 1; at < body.size(); ++at) {
    SCOPED_TRACE(at);
    server.on("GET", "/api/v1/datasets/public", cutAt(at));
    server.on("GET", "/api/v1/slices/o/stream", cutAt(at));
    auto [datasets, gotDatasets] = run(listened(streaming().getPublicDatasetsStream()));
    auto [slices, gotSlices] = run(listened(streaming().getSlicesByOwnerStream("o")));
    ASSERT_TRUE(platform::testing::waitUntil([&] { return gotDatasets->done && gotSlices->done; }));
    ASSERT_EQ(gotDatasets->values.size(), 2u);
    ASSERT_EQ(gotSlices->values.size(), 2u);
    EXPECT_EQ(gotDatasets->values[0].name, "a}\"");
    EXPECT_EQ(gotSlices->values[1].slug, "s{2");
    EXPECT_TRUE(gotDatasets->errors.empty());
    EXPECT_TRUE(gotSlices->errors.empty());
  }
}

TEST_F(StreamingTest, SlicesWithoutQueryAndMissingHeaders) {
  FakeResponse answer = FakeResponse::json(200, R"({"name": "a", "slug": "s1"} {"name": "b", "slug": "s2"})");
  answer.header("x-page-count", "many");
  server.on("GET", "/api/v1/slices/team%20a/stream", answer);
  auto [page, got] = run(listened(streaming().getSlicesByOwnerStream("team a")));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return got->done; }));
  EXPECT_EQ(page.count, 0);
  EXPECT_TRUE(page.next.isEmpty());
  EXPECT_EQ(got->values.size(), 2u);
  EXPECT_EQ(lastRequest().target, "/api/v1/slices/team%20a/stream");
}

TEST_F(StreamingTest, TruncatedBodyGivesRecordsThenOneError) {
  server.on("GET", "/api/v1/datasets/public",
            FakeResponse::json(200, R"([{"name": "a", "slug": "s"}, {"name": "b", "slug": )"));
  auto [page, got] = run(listened(streaming().getPublicDatasetsStream()));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return got->done; }));
  EXPECT_EQ(got->values.size(), 1u);
  ASSERT_EQ(got->errors.size(), 1u);
  EXPECT_EQ(errorText(got->errors[0]), "Truncated JSON stream.");
  EXPECT_EQ(lastRequest().target, "/api/v1/datasets/public");
}

TEST_F(StreamingTest, BadObjectIsOneErrorAndTheStreamGoesOn) {
  server.on("GET", "/api/v1/datasets/public",
            FakeResponse::json(200, R"({"name": 5, "slug": "s"} {"name": "n5", "slug": "s"} {"name": "n6",} {"name": "n7", "slug": "s"})"));
  auto [page, got] = run(listened(streaming().getPublicDatasetsStream()));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return got->done; }));
  ASSERT_EQ(got->values.size(), 2u);
  EXPECT_EQ(got->values[1].name, "n7");
  EXPECT_EQ(got->errors.size(), 2u);
}

TEST_F(StreamingTest, ErrorStatusIsOneErrorWithoutParsing) {
  server.on("GET", "/api/v1/datasets/public",
            FakeResponse::json(503, R"({"id": 1, "detail": "down"})").header("Retry-After", "30"));
  auto [page, got] = run(listened(streaming().getPublicDatasetsStream()));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return got->done; }));
  EXPECT_TRUE(got->values.empty());
  ASSERT_EQ(got->errors.size(), 1u);
  try {
    std::rethrow_exception(got->errors[0]);
  } catch (const ApiHttpException& error) {
    EXPECT_EQ(error.statusCode(), 503);
    EXPECT_EQ(error.retryAfter(), 30);
  }
}

TEST_F(StreamingTest, MalformedUtf8AndOversizedObjectEndTheStream) {
  server.on("GET", "/api/v1/datasets/public", FakeResponse::json(200, "{\"name\": \"a\", \"slug\": \"s\"} {\"name\": \"\xFF\"} {\"name\": \"b\", \"slug\": \"s\"}"));
  auto [page, got] = run(listened(streaming().getPublicDatasetsStream()));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return got->done; }));
  EXPECT_EQ(got->errors.size(), 1u);
  EXPECT_LE(got->values.size(), 1u);

  server.on("GET", "/api/v1/datasets/public",
            FakeResponse::json(200, R"({"name": "a", "slug": "s"} {"slug": "s", "name": ")" + std::string(4096, 'x') + R"("} {"name": "c", "slug": "s"})"));
  StreamOptions options;
  options.maxObjectBytes = 1024;
  std::tie(page, got) = run(listened(streaming().getPublicDatasetsStream(std::nullopt, {}, std::nullopt, options)));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return got->done; }));
  EXPECT_EQ(got->values.size(), 1u);
  ASSERT_EQ(got->errors.size(), 1u);
  EXPECT_THROW(std::rethrow_exception(got->errors[0]), StreamedObjectTooLargeError);
}

TEST_F(StreamingTest, LastListenerLeavingStopsTheTransfer) {
  FakeResponse answer = FakeResponse::json(200, "");
  answer.parts.clear();
  answer.framing = Framing::Chunked;
  answer.part(R"({"name": "a", "slug": "s"})");
  answer.part(R"({"name": "b", "slug": "s"})", {}, "second");
  answer.part(R"({"name": "c", "slug": "s"})", {}, "third");
  server.on("GET", "/api/v1/datasets/public", answer);
  auto [page, got] = run(listened(streaming().getPublicDatasetsStream()));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return got->values.size() == 1; }));
  got->subscription = {};
  server.release("second");
  // The reader notices on the next piece and lets the transfer go.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !page.state->body.has_value(); }));
  EXPECT_EQ(got->values.size(), 1u);
  server.release("third");

  // An explicit cancel ends the stream without an error.
  FakeResponse held = answer;
  held.parts[1].waitFor = "never";
  server.on("GET", "/api/v1/datasets/public", held);
  auto [page2, got2] = run(listened(streaming().getPublicDatasetsStream()));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return got2->values.size() == 1; }));
  page2.cancel();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return got2->done; }));
  EXPECT_TRUE(got2->errors.empty());
  server.release("never");
}

TEST_F(StreamingTest, SendFailureFailsTheCall) {
  const Swagger plain = Swagger::create(
      {nullptr, nullptr,
       QUrl("http://127.0.0.1:" + QString::number(platform::testing::FakeServer::unusedPort()))});
  EXPECT_THROW(run(Streaming(plain).getSlicesByOwnerStream("o")),
               platform::http::HttpTransportException);
}

}  // namespace
}  // namespace ostrel_api

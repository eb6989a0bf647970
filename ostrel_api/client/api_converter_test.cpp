// Answer conversion by answer type, through the client against the loopback server.
#include <gtest/gtest.h>

#include "ostrel_api/client/testing/client_test_env.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_api {
namespace {

using platform::testing::FakeResponse;
using testing::ClientTest;

class ConverterTest : public ClientTest {
 protected:
  void SetUp() override { swagger.emplace(makeClient()); }

  template <class R>
  ApiResponse<R> get(FakeResponse answer) {
    server.on("GET", "/api/v1/answer/", std::move(answer));
    ApiCall call;
    call.path = {{"/answer/", false}};
    return run(swagger->send<R>(call));
  }

  std::optional<Swagger> swagger;
};

TEST_F(ConverterTest, EmptyAnswerHasNoBodyForEveryType) {
  const auto record = get<TimeSyncResponse>(FakeResponse::noContent());
  EXPECT_EQ(record.statusCode(), 204);
  EXPECT_FALSE(record.body);
  EXPECT_FALSE(record.error);
  EXPECT_FALSE(get<Json>(FakeResponse::json(200, "")).body);
  EXPECT_FALSE(get<std::vector<TimeSyncResponse>>(FakeResponse::json(200, "")).body);
}

TEST_F(ConverterTest, UntypedAnswerDropsNullElementsOfArrays) {
  const auto list = get<Json>(FakeResponse::json(200, R"([{"a":1}, null, {"b":[null, 2]}])"));
  ASSERT_TRUE(list.body);
  // Arrays inside objects keep their nulls; arrays inside arrays lose them too.
  EXPECT_EQ(*list.body, Json::parse(R"([{"a":1}, {"b":[null, 2]}])"));
  const auto nested = get<Json>(FakeResponse::json(200, R"([[1, null, [null]], null])"));
  EXPECT_EQ(*nested.body, Json::parse("[[1, []]]"));
  // Text that is not JSON stays text.
  const auto text = get<Json>(FakeResponse::text(200, "plain words"));
  EXPECT_EQ(*text.body, Json("plain words"));
}

TEST_F(ConverterTest, RecordAndListAnswers) {
  registerReader<TimeSyncResponse>();
  const auto one = get<TimeSyncResponse>(FakeResponse::json(200, R"({"server_unix_ms": 5})"));
  ASSERT_TRUE(one.body);
  EXPECT_EQ(one.body->server_unix_ms, 5);

  const auto list = get<std::vector<TimeSyncResponse>>(
      FakeResponse::json(200, R"([{"server_unix_ms": 1}, null, {"server_unix_ms": 2}])"));
  ASSERT_TRUE(list.body);
  ASSERT_EQ(list.body->size(), 2u);
  EXPECT_EQ((*list.body)[1].server_unix_ms, 2);

  // An array for a single record, an object for a list, text for a record: type errors.
  EXPECT_THROW(get<TimeSyncResponse>(FakeResponse::json(200, "[{}]")), ApiTypeError);
  EXPECT_THROW(get<std::vector<TimeSyncResponse>>(FakeResponse::json(200, "{}")), ApiTypeError);
  EXPECT_THROW(get<std::vector<TimeSyncResponse>>(FakeResponse::json(200, "[1]")), ApiTypeError);
  EXPECT_THROW(get<TimeSyncResponse>(FakeResponse::text(200, "<html>")), ApiTypeError);
  // A reader's own failure fails the call.
  EXPECT_THROW(get<TimeSyncResponse>(FakeResponse::json(200, R"({"server_unix_ms": "x"})")),
               ApiDecodeException);
}

TEST_F(ConverterTest, RecordWithoutReaderFailsWithTheFactoryText) {
  ASSERT_FALSE(GeneratedMapping::instance().contains<SwaggerDocDataset>());
  try {
    get<SwaggerDocDataset>(FakeResponse::json(200, "{}"));
    FAIL() << "no error";
  } catch (const MissingReaderError& error) {
    EXPECT_STREQ(error.what(),
                 "Could not find factory for type SwaggerDocDataset. Is 'SwaggerDocDataset: "
                 "SwaggerDocDataset.fromJsonFactory' included in the CustomJsonDecoder instance "
                 "creation in bootstrapper?");
  }
}

TEST_F(ConverterTest, ErrorAnswerKeepsRawTextAndNoBody) {
  const auto response = get<TimeSyncResponse>(FakeResponse::json(404, R"({"detail":"gone"})"));
  EXPECT_EQ(response.statusCode(), 404);
  EXPECT_FALSE(response.body);
  EXPECT_EQ(response.error, R"({"detail":"gone"})");
  EXPECT_EQ(response.bodyString(), R"({"detail":"gone"})");
}

TEST_F(ConverterTest, BytesTextAndDateTime) {
  const auto bytes = get<QByteArray>(FakeResponse::json(200, R"({"a":1})"));
  EXPECT_EQ(*bytes.body, QByteArray(R"({"a":1})"));
  const auto text = get<std::string>(FakeResponse::text(200, "hello"));
  EXPECT_EQ(*text.body, "hello");
  const auto when = get<DateTime>(FakeResponse::json(200, R"("2024-05-01T08:30:00Z")"));
  EXPECT_EQ(*when.body, DateTime::utc(2024, 5, 1, 8, 30));
  EXPECT_THROW(get<DateTime>(FakeResponse::json(200, R"("yesterday")")), ApiFormatError);
}

TEST_F(ConverterTest, TextDecodingFollowsTheCharset) {
  const std::string latin1 = "{\"name\": \"caf\xE9\"}";
  const auto named = get<Json>(FakeResponse::text(200, latin1, "application/json; charset=ISO-8859-1"));
  EXPECT_EQ((*named.body)["name"], "caf\xC3\xA9");
  const auto unnamed = get<Json>(FakeResponse::text(200, latin1, "text/plain"));
  EXPECT_EQ((*unnamed.body)["name"], "caf\xC3\xA9");
  const auto utf8 = get<Json>(FakeResponse::text(200, "{\"name\": \"caf\xC3\xA9\"}",
                                                 "application/json; charset=utf-8"));
  EXPECT_EQ((*utf8.body)["name"], "caf\xC3\xA9");
  // Bytes that are not UTF-8 where UTF-8 is due fail the call rather than reach the caller.
  for (const char* type : {"application/json", "application/json; charset=utf-8"}) {
    EXPECT_THROW(get<Json>(FakeResponse::text(200, latin1, type)), ApiFormatError) << type;
    EXPECT_THROW(get<std::string>(FakeResponse::text(200, "caf\xC3", type)), ApiFormatError) << type;
  }
}

TEST_F(ConverterTest, ProjectConfigUsesTheClientsReader) {
  auto& mapping = GeneratedMapping::instance();
  // Registered by the client's construction, before any endpoint: a later offer is refused.
  EXPECT_FALSE(mapping.putIfAbsent<ProjectConfig>(&ProjectConfig::fromJson));

  server.on("GET", "/api/v1/project-config/",
            FakeResponse::json(200, R"({"tasks": ["a", "b"], "pricing_config": {}})"));
  const auto config = run(swagger->projectConfigGet());
  ASSERT_TRUE(config.body);
  EXPECT_TRUE(config.body->industries.empty());
  EXPECT_TRUE(config.body->tasks.empty());
  ASSERT_TRUE(config.body->pricing_config);

  for (const char* body : {R"({"industries": []})", R"({"pricing_config": null})",
                           R"({"pricing_config": [1]})"}) {
    server.on("GET", "/api/v1/project-config/", FakeResponse::json(200, body));
    EXPECT_THROW(run(swagger->projectConfigGet()), ApiTypeError) << body;
  }
}

TEST(GeneratedMappingTest, FirstReaderStays) {
  struct Local {
    int value;
  };
  auto& mapping = GeneratedMapping::instance();
  EXPECT_TRUE(mapping.putIfAbsent<Local>([](const Json&) { return Local{1}; }));
  EXPECT_FALSE(mapping.putIfAbsent<Local>([](const Json&) { return Local{2}; }));
  EXPECT_EQ((*mapping.find<Local>())(Json::object()).value, 1);
}

}  // namespace
}  // namespace ostrel_api

namespace ostrel_api {
namespace {

TEST_F(ConverterTest, LogLinesCarryNoTokenQueryOrBody) {
  tokens->token = UserTokenOstrelAuthToken{"secret-token"};
  std::vector<std::string> lines;
  const auto previous =
      ostrel_telemetry::setDebugPrintSink([&](std::string_view line) { lines.emplace_back(line); });
  server.on("GET", "/api/v1/answer/", FakeResponse::text(200, "secret-body not json"));
  ApiCall call;
  call.path = {{"/answer/", false}};
  call.query.push_back({"api_key", "secret-query"});
  const auto response = run(makeClient().send<Json>(call));
  ostrel_telemetry::setDebugPrintSink(previous);
  EXPECT_EQ(*response.body, Json("secret-body not json"));
  ASSERT_FALSE(lines.empty());  // the answer that is not JSON is reported
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace ostrel_api

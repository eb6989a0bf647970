#include "ostrel_common/storage/presigned_upload_grant.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/model_errors.h"
#include "platform/http/http_test_util.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"

namespace ostrel_common {
namespace {

using nlohmann::json;
using platform::testing::FakeResponse;

std::string failure(const json& j) {
  try {
    PresignedUploadGrant::fromJson(j);
  } catch (const FormatException& e) {
    return e.what();
  }
  return {};
}

TEST(PresignedUploadGrantTest, ParsesPostAndPutGrants) {
  auto post = PresignedUploadGrant::fromJson(json{{"url", "https://s3/b"}, {"fields", {{"key", "a/b"}, {"n", 3}}}});
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.fields, (std::map<std::string, std::string>{{"key", "a/b"}, {"n", "3"}}));
  auto put = PresignedUploadGrant::fromJson(json{{"method", "put"}, {"url", "https://s3/b"}, {"fields", json::object()},
                                                 {"key", nullptr}, {"file_key", "k1"}, {"public_url", 5}});
  EXPECT_EQ(put.method, "PUT");
  EXPECT_TRUE(put.headers.empty());
  EXPECT_EQ(put.fileKey, "k1");
  EXPECT_FALSE(put.publicUrl);
  EXPECT_FALSE(PresignedUploadGrant::fromJson(json{{"url", "u"}, {"key", 7}, {"file_key", "k"}}).fileKey);

  const std::pair<json, const char*> bad[] = {
      {json{{"method", 5}, {"url", "u"}}, "Unsupported upload grant method"},
      {json{{"method", "GET"}, {"url", "u"}}, "Unsupported upload grant method"},
      {json{{"url", ""}}, "Upload grant has no url"},
      {json{{"url", "u"}, {"fields", "x"}}, "Invalid upload grant fields"},
      {json{{"url", "u"}, {"headers", {{"a", 1}}}}, "Invalid upload grant headers"},
      {json{{"method", "PUT"}, {"url", "u"}, {"fields", {{"a", "b"}}}}, "A PUT upload grant cannot carry form fields"},
  };
  for (const auto& [doc, message] : bad) EXPECT_EQ(failure(doc), message) << doc.dump();
}

class PresignedPutTest : public platform::testing::QtTest {
 protected:
  platform::testing::FakeServer server;
  PresignedUploadGrant grant(const char* contentLength) {
    return PresignedUploadGrant::fromJson(json{{"method", "PUT"},
                                               {"url", server.baseUrl() + "/bucket/obj"},
                                               {"headers", {{"content-length", contentLength}, {"x-amz-acl", "private"}}}});
  }
  std::shared_ptr<QIODevice> bytes(const QByteArray& data) {
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
  }
};

TEST_F(PresignedPutTest, StreamsTheBodyWithTheGrantedHeadersOnce) {
  server.on("PUT", "/bucket/obj", FakeResponse::text(200, "ok"));
  const auto response = platform::http::test::run(putToPresignedGrant(bytes("hello world!"), 12, grant("12")));
  EXPECT_EQ(response.status, 200);
  ASSERT_EQ(server.requestCount(), 1u);
  const auto request = server.requests()[0];
  EXPECT_EQ(request.body, "hello world!");
  EXPECT_EQ(request.headerValues("content-length"), (std::vector<std::string>{"12"}));
  EXPECT_EQ(request.header("x-amz-acl"), "private");
}

TEST_F(PresignedPutTest, ALengthThatContradictsTheGrantSendsNothing) {
  server.on("PUT", "/bucket/obj", FakeResponse::text(200, "ok"));
  EXPECT_THROW(platform::http::test::run(putToPresignedGrant(bytes("hello world!"), 12, grant("10"))), FormatException);
  auto post = PresignedUploadGrant::fromJson(json{{"url", server.baseUrl() + "/bucket/obj"}});
  EXPECT_THROW(platform::http::test::run(putToPresignedGrant(bytes("x"), 1, post)), ArgumentError);
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace ostrel_common

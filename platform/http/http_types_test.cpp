#include "platform/http/http_types.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace platform::http {
namespace {

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"a+b", "a%2Bb"},
      {"&=?#/:@!$'()*,;[]", "%26%3D%3F%23%2F%3A%40%21%24%27%28%29%2A%2C%3B%5B%5D"},
      {"100%", "100%25"},
      {"\xC3\xA9\xE2\x82\xAC", "%C3%A9%E2%82%AC"},
      {"\r\n", "%0D%0A"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(percentEncode(c.in), QByteArray(c.out)) << c.in;
  EXPECT_EQ(percentEncode(QByteArrayView("\0\x7F\xFF", 3)), "%00%7F%FF");
}

TEST(EncodeQuery, KeepsOrderAndRepeatsAndEmptyValues) {
  EXPECT_EQ(encodeQuery({{"_v", "2.0.1"}, {"tag", "a"}, {"tag", "b c"}, {"empty", ""}}),
            "_v=2.0.1&tag=a&tag=b%20c&empty=");
  EXPECT_EQ(encodeQuery({{"k&v", "="}}), "k%26v=%3D");
  EXPECT_EQ(encodeQuery({}), "");
}

TEST(RequestUrl, QueryAppendedAfterTheUrlsOwn) {
  Request r;
  r.url = QUrl("https://api.example.com/v1/items/?cursor=x%2By");
  r.query = {{"_v", "1"}, {"q", "a b"}};
  EXPECT_EQ(r.effectiveUrl().toString(QUrl::FullyEncoded),
            "https://api.example.com/v1/items/?cursor=x%2By&_v=1&q=a%20b");
  r.url = QUrl("https://api.example.com/v1/items/");
  EXPECT_EQ(r.effectiveUrl().query(QUrl::FullyEncoded), "_v=1&q=a%20b");
  r.query.clear();
  EXPECT_FALSE(r.effectiveUrl().hasQuery());
}

TEST(Headers, OrderCaseAndReplacement) {
  Headers h;
  h.add("Accept", "a");
  h.add("X-Line-Item", "1");
  h.add("x-line-item", "2");
  h.add("Content-Type", "text/plain");
  EXPECT_EQ(h.value("X-LINE-ITEM"), "1");
  EXPECT_EQ(h.values("x-line-item"), (QList<QByteArray>{"1", "2"}));

  // set() replaces every header of that name, in the place of the first.
  h.set("X-LINE-ITEM", "3");
  ASSERT_EQ(h.size(), 3);
  EXPECT_EQ(h.entries()[1].name, "X-LINE-ITEM");
  EXPECT_EQ(h.entries()[1].value, "3");
  EXPECT_EQ(h.entries()[2].name, "Content-Type");

  h.set("Authorization", "Bearer t", true);
  EXPECT_EQ(h.entries().last().name, "Authorization");
  EXPECT_EQ(h.remove("content-type"), 1);
  EXPECT_EQ(h.remove("content-type"), 0);
  EXPECT_FALSE(h.contains("Content-Type"));
  EXPECT_FALSE(h.value("missing").has_value());
}

TEST(Headers, SensitiveByMarkOrByName) {
  EXPECT_TRUE(isSensitiveHeader({"X-Signature", "s", true}));
  for (const char* name : {"Authorization", "proxy-authorization", "COOKIE", "x-ostrel-api-key"}) {
    EXPECT_TRUE(isSensitiveHeader({name, "v", false})) << name;
  }
  EXPECT_FALSE(isSensitiveHeader({"X-Ostrel-Work-Unit", "w", false}));
}

TEST(Multipart, StreamedAndInMemoryFormsHaveTheSameBytesAndLength) {
  const QByteArray content(100000, 'q');
  Multipart inMemory("b0undary");
  inMemory.addField("a", "1").addFile("f", "x.bin", "", content).addField("z", "");
  const QByteArray bytes = inMemory.toBytes();
  EXPECT_EQ(inMemory.length(), bytes.size());
  EXPECT_TRUE(bytes.contains("Content-Type: application/octet-stream\r\n"));
  EXPECT_TRUE(bytes.endsWith("--b0undary--\r\n"));

  auto device = std::make_shared<QBuffer>();
  device->setData(content);
  device->open(QIODevice::ReadOnly);
  Multipart streamed("b0undary");
  streamed.addField("a", "1").addFile("f", "x.bin", "", device, content.size()).addField("z", "");
  ASSERT_TRUE(streamed.isStreamed());
  EXPECT_THROW(streamed.toBytes(), std::logic_error);
  StreamedBody body = streamed.toStreamedBody();
  EXPECT_EQ(body.length, bytes.size());
  QByteArray joined;
  while (auto chunk = body.generator()) joined += *chunk;
  EXPECT_EQ(joined, bytes);
}

TEST(Multipart, HeaderInjectionIsDefused) {
  Multipart form("B");
  form.addFile("n\"\r\nX: y", "a\".txt", "text/plain\r\nX-Injected: 1", QByteArray("d"));
  const QByteArray bytes = form.toBytes();
  EXPECT_TRUE(bytes.contains("name=\"n%22%0D%0AX: y\"; filename=\"a%22.txt\""));
  EXPECT_FALSE(bytes.contains("\r\nX-Injected"));
  EXPECT_THROW(Multipart("bad boundary\r\n"), std::invalid_argument);
  EXPECT_THROW(Multipart(QByteArray(71, 'a')), std::invalid_argument);
  // Random boundaries differ between forms.
  EXPECT_NE(Multipart().boundary(), Multipart().boundary());
}

TEST(RedactedUrl, DropsQueryUserInfoAndFragment) {
  EXPECT_EQ(redactedUrl(QUrl("https://u:p@host:8443/a/b?sig=1#frag")), "https://host:8443/a/b");
}

}  // namespace
}  // namespace platform::http

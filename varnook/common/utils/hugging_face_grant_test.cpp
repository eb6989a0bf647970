#include "varnook/common/utils/hugging_face_grant.h"

#include <gtest/gtest.h>

#include "ostrel_api/generated/models_02.h"
#include "ostrel_common/models/support/model_errors.h"

namespace varnook::common {
namespace {

HuggingFaceGrantConfig config() {
  HuggingFaceGrantConfig c;
  c.tokenPrefix = "hfg_";
  c.allowedDataHosts = {{"api.prod.example", {"data.prod.example", "assets.prod.example"}},
                        {"api.dev.example", {"data.dev.example", "assets.dev.example"}}};
  return c;
}

bool valid(const std::string& grant, const std::string& api, std::optional<std::string> origin = std::nullopt) {
  try {
    validateHuggingFaceGrantUri(grant, QUrl(QString::fromStdString(api)),
                                origin ? std::optional<QUrl>(QUrl(QString::fromStdString(*origin))) : std::nullopt, config());
    return true;
  } catch (const ostrel_common::FormatException& e) {
    EXPECT_STREQ(e.what(), "Invalid HF download grant");
    return false;
  }
}

TEST(HuggingFaceGrant, RemoteGrants) {
  const std::string prodApi = "https://api.prod.example";
  EXPECT_TRUE(valid("https://data.prod.example/hf/hfg_abc.DEF:1=2-3_x", prodApi));
  EXPECT_TRUE(valid("https://assets.prod.example/hf/hfg_a", prodApi));
  EXPECT_FALSE(valid("https://data.prod.example/hf/hfg_abc", "https://api.dev.example"));
  EXPECT_FALSE(valid("https://data.prod.example:8443/hf/hfg_abc", prodApi));
  EXPECT_FALSE(valid("https://data.prod.example/hf/hfg_abc", "https://api.prod.example:8443"));
  EXPECT_FALSE(valid("http://data.prod.example/hf/hfg_abc", prodApi));
  EXPECT_FALSE(valid("https://evil.example/hf/hfg_abc", prodApi));
  for (const char* bad : {"https://data.prod.example/hf/hfg_abc?x=1", "https://data.prod.example/hf/hfg_abc#f",
                          "https://u:p@data.prod.example/hf/hfg_abc", "https://data.prod.example/hf/hfg_a/b",
                          "https://data.prod.example/hf/hfg_", "https://data.prod.example/hf/xyz_abc",
                          "https://data.prod.example/hf/hfg_a%2Fb", "https://data.prod.example/x/hfg_abc", "not a url at all"}) {
    EXPECT_FALSE(valid(bad, prodApi)) << bad;
  }
  const std::string longest = "https://data.prod.example/hf/hfg_" + std::string(8192 - 4, 'a');
  EXPECT_TRUE(valid(longest, prodApi));
  EXPECT_FALSE(valid(longest + "a", prodApi));
}

TEST(HuggingFaceGrant, LocalDevelopmentGrants) {
  EXPECT_TRUE(valid("http://localhost:8080/hf/hfg_abc", "http://localhost:8000", "http://localhost:8080/"));
  EXPECT_FALSE(valid("http://localhost:8081/hf/hfg_abc", "http://localhost:8000", "http://localhost:8080/"));
  EXPECT_FALSE(valid("http://localhost:8080/hf/hfg_abc", "https://localhost:8000", "http://localhost:8080"));
  EXPECT_FALSE(valid("http://localhost:8080/hf/hfg_abc", "http://localhost:8000"));
  EXPECT_FALSE(valid("http://localhost:8080/hf/hfg_abc", "http://localhost:8000", "http://localhost:8080/base"));
}

TEST(HuggingFaceGrant, RecognitionAndDownloads) {
  EXPECT_TRUE(isHuggingFaceGrantUri(QUrl("https://foreign.example/hf/hfg_abc"), config()));
  EXPECT_FALSE(isHuggingFaceGrantUri(QUrl("https://foreign.example/hf/abc"), config()));
  EXPECT_FALSE(isHuggingFaceGrantUri(QUrl("https://foreign.example/a/hf/hfg_abc"), config()));

  ostrel_api::HFBucketObjectUrl answer;
  answer.url = "https://data.dev.example/hf/hfg_token";
  answer.expires_at = ostrel_api::DateTime::utc(2030, 1, 2, 3, 4, 5);
  const auto download = HuggingFaceObjectDownload::fromApi(answer, QUrl("https://api.dev.example"), std::nullopt, config());
  EXPECT_EQ(download.uri, QUrl("https://data.dev.example/hf/hfg_token"));
  EXPECT_EQ(download.expiresAt, QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), Qt::UTC));
  EXPECT_EQ(download.toString(), "HuggingFaceObjectDownload(redacted)");
  answer.url = "https://data.dev.example/hf/hfg_token?leak=1";
  EXPECT_THROW(HuggingFaceObjectDownload::fromApi(answer, QUrl("https://api.dev.example"), std::nullopt, config()),
               ostrel_common::FormatException);
}

}  // namespace
}  // namespace varnook::common

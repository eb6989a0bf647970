// The hand-written calls against the loopback server: exact request lines and bodies.
#include <gtest/gtest.h>

#include "ostrel_api/client/my_swagger.h"
#include "ostrel_api/client/testing/client_test_env.h"

namespace ostrel_api {
namespace {

using platform::testing::FakeResponse;
using testing::ClientTest;

class MySwaggerTest : public ClientTest {
 protected:
  void SetUp() override {
    tokens->token = UserTokenOstrelAuthToken{"tok"};
    server.onUnmatched([](const auto&) { return FakeResponse::json(200, R"([{"a": 1}, null])"); });
    server.on("PATCH", "/api/v1/datasets/o/s/", FakeResponse::json(200, R"({"name": "n", "slug": "s"})"));
  }
  MySwagger api() { return MySwagger(makeClient()); }
};

TEST_F(MySwaggerTest, DatasetUpdatesSendOneSettingAndAnswerTheDataset) {
  struct Case {
    std::function<QCoro::Task<ApiResponse<Dataset>>(const MySwagger&)> call;
    const char* body;
  };
  Industry industry;
  industry.id = 7;
  industry.uid = "ind-7";
  const std::vector<Case> cases = {
      {[](const MySwagger& a) { return a.updateDatasetVisibility("o", "s", DatasetVisibility::unlisted); },
       R"({"visibility":"unlisted"})"},
      {[](const MySwagger& a) { return a.updateDatasetTags("o", "s", {"x", "y z"}); }, R"({"tags":["x","y z"]})"},
      {[](const MySwagger& a) { return a.updateDatasetContentWatermark("o", "s", true); },
       R"({"content_watermark_enabled":true})"},
      {[industry](const MySwagger& a) { return a.updateDatasetIndustry("o", "s", industry); },
       R"({"industry_uid":"ind-7","industry":7})"},
      {[](const MySwagger& a) { return a.updateDatasetIndustry("o", "s", std::nullopt); },
       R"({"industry_uid":null,"industry":null})"},
      {[](const MySwagger& a) { return a.updateDatasetReadme("o", "s", "# Hi"); }, R"({"readme":"# Hi"})"},
  };
  const MySwagger client = api();
  for (const Case& c : cases) {
    const auto response = run(c.call(client));
    ASSERT_TRUE(response.body) << c.body;
    EXPECT_EQ(response.body->slug, "s");
    const auto request = lastRequest();
    EXPECT_EQ(request.requestLine, "PATCH /api/v1/datasets/o/s/?_v=9.8.7 HTTP/1.1");
    EXPECT_EQ(request.body, c.body);
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok");
  }
  // A body the reader rejects fails the call; an empty one gives no dataset.
  server.on("PATCH", "/api/v1/datasets/o/s/", FakeResponse::json(200, R"({"name": 1})"));
  EXPECT_THROW(run(client.updateDatasetReadme("o", "s", "r")), ApiDecodeException);
  server.on("PATCH", "/api/v1/datasets/o/s/", FakeResponse::json(200, ""));
  EXPECT_FALSE(run(client.updateDatasetReadme("o", "s", "r")).body);
}

TEST_F(MySwaggerTest, ReadsArchivesAndActions) {
  const MySwagger client = api();
  auto archive = run(client.archiveDataset("o", "s"));
  EXPECT_EQ(lastRequest().requestLine, "POST /api/v1/datasets/o/s/archive/?_v=9.8.7 HTTP/1.1");
  EXPECT_TRUE(lastRequest().body.empty());
  EXPECT_FALSE(archive.body);
  run(client.archiveSlice("o", "sl"));
  EXPECT_EQ(lastRequest().path, "/api/v1/slices/o/sl/archive/");

  const auto options = run(client.getDatasetItemManagementOptions("item-1"));
  EXPECT_EQ(lastRequest().path, "/api/v1/dataset-items/item-1/manage/options");
  EXPECT_EQ(*options.body, Json::parse(R"([{"a": 1}])"));  // null elements dropped
  run(client.getDatasetColorPalettes("o", "s"));
  EXPECT_EQ(lastRequest().path, "/api/v1/datasets/o/s/color_palettes/");
  run(client.getDatasetAggregatedMetrics("o", "s"));
  EXPECT_EQ(lastRequest().target, "/api/v1/datasets/o/s/aggregated-metrics/?_v=9.8.7");
  run(client.getDatasetAggregatedMetrics("o", "s", {{"b", "2"}, {"a", "1"}}));
  EXPECT_EQ(lastRequest().rawQuery, "_v=9.8.7&b=2&a=1");

  run(client.getSessionDefinitionsEnvelope("capture", std::nullopt, "desktop", false, std::nullopt));
  EXPECT_EQ(lastRequest().target, "/api/v1/session-definitions/?_v=9.8.7&task_name=capture&platform=desktop");
  run(client.getSessionDefinitionsEnvelope("capture", false, "desktop", true, std::string("-pay")));
  EXPECT_EQ(lastRequest().rawQuery,
            "_v=9.8.7&task_name=capture&has_lidar=false&platform=desktop&include_count=true&sort=-pay");

  struct Action {
    std::function<QCoro::Task<ApiResponse<Json>>(const MySwagger&)> call;
    const char* path;
    const char* body;
  };
  const std::vector<Action> actions = {
      {[](const MySwagger& a) { return a.postDatasetItemManagementRemoveObject("r1"); },
       "/api/v1/dataset-items/manage/remove-object-annotation", R"({"result_uid":"r1"})"},
      {[](const MySwagger& a) { return a.postDatasetItemManagementRejectAnnotation("r2"); },
       "/api/v1/dataset-items/manage/reject-annotation", R"({"result_uid":"r2"})"},
      {[](const MySwagger& a) { return a.postDatasetItemManagementReAnnotateSkipped("t1"); },
       "/api/v1/dataset-items/manage/re-annotate-skipped", R"({"task_uid":"t1"})"},
      {[](const MySwagger& a) { return a.postDatasetItemManagementAnnotateMore("t2"); },
       "/api/v1/dataset-items/manage/annotate-more", R"({"task_uid":"t2"})"},
  };
  for (const Action& a : actions) {
    run(a.call(client));
    EXPECT_EQ(lastRequest().method, "POST");
    EXPECT_EQ(lastRequest().path, a.path);
    EXPECT_EQ(lastRequest().body, a.body);
  }
}

}  // namespace
}  // namespace ostrel_api

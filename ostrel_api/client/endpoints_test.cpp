// Every operation of the endpoint table called end to end against the loopback server: method,
// exact path (parameters filled in), "_v" first in the query, and an answer that decodes.
#include <gtest/gtest.h>

#include <regex>
#include <string_view>

#include "ostrel_api/client/generated/endpoint_calls.h"
#include "ostrel_api/client/generated/endpoint_catalogue.h"
#include "ostrel_api/client/testing/client_test_env.h"
#include "ostrel_api/generated/registry.h"

namespace ostrel_api {
namespace {

using platform::testing::FakeResponse;
using testing::ClientTest;

const RecordDescriptor& descriptorOf(std::string_view name) {
  std::string wanted(name);
  if (wanted.ends_with("_Response")) wanted.replace(wanted.size() - 9, 1, "$");
  for (const auto& d : recordDescriptors()) {
    if (wanted == d.name) return d;
  }
  throw std::runtime_error("no record " + std::string(name));
}

// The smallest object the record's reader accepts: its required keys only.
Json minimalRecord(std::string_view name, int depth = 0);

Json minimalValue(std::string_view type, int depth) {
  if (type == "text") return "t";
  if (type == "integer") return 1;
  if (type == "real") return 1.5;
  if (type == "boolean") return true;
  if (type == "datetime") return "2024-05-01T08:30:00Z";
  if (type == "date") return "2024-05-01";
  if (type == "object") return Json::object();
  if (type == "any") return Json::array();
  if (type.starts_with("record:")) return minimalRecord(type.substr(7), depth + 1);
  if (type.starts_with("enum:")) return findEnumInfo(type.substr(5))->wires[1];
  if (type.starts_with("list:")) return Json::array();
  throw std::runtime_error("type " + std::string(type));
}

Json minimalRecord(std::string_view name, int depth) {
  const RecordDescriptor& d = descriptorOf(name);
  Json out = Json::object();
  for (int i = 0; i < d.fieldCount; ++i) {
    if (d.fields[i].required) out[d.fields[i].key] = minimalValue(d.fields[i].type, depth);
  }
  return out;
}

// "/datasets/{ownerName}/{slug}/" with p1, p2, ... in place of the parameters.
std::string filledPath(std::string_view path) {
  static const std::regex parameter(R"(\{\w+\})");
  std::string out;
  int n = 0;
  std::string text(path);
  std::sregex_iterator it(text.begin(), text.end(), parameter), end;
  std::size_t last = 0;
  for (; it != end; ++it) {
    out += text.substr(last, static_cast<std::size_t>(it->position()) - last);
    out += "p" + std::to_string(++n);
    last = static_cast<std::size_t>(it->position() + it->length());
  }
  return out + text.substr(last);
}

FakeResponse answerFor(const EndpointEntry& entry) {
  const std::string_view kind = entry.answerKind;
  if (kind == "record") return FakeResponse::json(200, minimalRecord(entry.answerType).dump());
  if (kind == "list") {
    return FakeResponse::json(200, Json::array({minimalRecord(entry.answerType), nullptr}).dump());
  }
  if (kind == "bytes") return FakeResponse::text(200, "\x89PNG\r\n", "image/png");
  return FakeResponse::json(200, R"({"ok": [1, null]})");
}

class EndpointTableTest : public ClientTest {};

TEST_F(EndpointTableTest, EveryOperationReachesItsPathAndDecodes) {
  tokens->token = UserTokenOstrelAuthToken{"tok"};
  const Swagger swagger = makeClient();
  const auto calls = endpointCalls();
  ASSERT_EQ(calls.size(), kEndpoints.size());
  ASSERT_EQ(kEndpoints.size(), 155u);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const EndpointEntry& entry = kEndpoints[i];
    SCOPED_TRACE(entry.name);
    const std::string path = "/api/v1" + filledPath(entry.path);
    server.on(entry.method, path, answerFor(entry));
    server.clearRequests();
    const EndpointOutcome outcome = run(calls[i](swagger));
    EXPECT_EQ(outcome.status, 200);
    EXPECT_TRUE(outcome.hasBody);
    ASSERT_EQ(server.requestCount(), 1u);
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, entry.method);
    EXPECT_EQ(request.path, path);
    ASSERT_FALSE(request.queryPairs().empty());
    EXPECT_EQ(request.queryPairs().front(), std::make_pair(std::string("_v"), std::string("9.8.7")));
    EXPECT_EQ(request.header("Authorization"), "Bearer tok");
    const std::string_view method = entry.method;
    if (!request.body.empty()) {
      EXPECT_EQ(request.header("content-type"), "application/json");
      EXPECT_FALSE(Json::parse(request.body, nullptr, false).is_discarded());
    } else {
      EXPECT_FALSE(request.header("content-type"));
    }
    if (method == "GET" || method == "DELETE") {
      EXPECT_TRUE(request.body.empty());
    }
  }
}

// The query of each operation as sent with its default query: the values every call carries.
TEST_F(EndpointTableTest, FixedQueryValuesAndBodies) {
  server.onUnmatched([](const auto&) { return FakeResponse::noContent(); });
  const Swagger swagger = makeClient();
  const auto query = [&] { return lastRequest().rawQuery; };

  run(swagger.storageConfigsUidObjectsGet("s1"));
  EXPECT_EQ(query(), "_v=9.8.7&limit=100");
  StorageConfigsUidObjectsGetQuery storage;
  storage.prefix = "a b/";
  storage.organization = "org";
  run(swagger.storageConfigsUidObjectsGet("s1", storage));
  EXPECT_EQ(query(), "_v=9.8.7&prefix=a%20b%2F&limit=100&organization=org");

  run(swagger.helpCategoriesGet());
  EXPECT_EQ(query(), "_v=9.8.7");
  run(swagger.datasetsOwnerNameSlugConfidenceGet("o", "s"));
  EXPECT_EQ(query(), "_v=9.8.7");
  run(swagger.datasetsDatasetUidRelatedDatasetsGet("d"));
  EXPECT_EQ(query(), "_v=9.8.7&limit=3");

  DatasetsOwnerNameDatasetSlugMcapEpisodesUidMessagesGetQuery messages;
  messages.topics = {"/cam/b", "/imu"};
  messages.startTimeNs = 5;
  run(swagger.datasetsOwnerNameDatasetSlugMcapEpisodesUidMessagesGet("o", "s", "e", messages));
  EXPECT_EQ(query(), "_v=9.8.7&topics=%2Fcam%2Fb&topics=%2Fimu&start_time_ns=5&limit=100&offset=0");
  run(swagger.datasetsOwnerNameDatasetSlugMcapEpisodesUidPointcloudGet("o", "s", "e"));
  EXPECT_EQ(query(), "_v=9.8.7&max_points=50000");
  DatasetsOwnerNameDatasetSlugMcapEpisodesUidAccessContextsGetQuery contexts;
  contexts.offset = 500;
  run(swagger.datasetsOwnerNameDatasetSlugMcapEpisodesUidAccessContextsGet("o", "s", "e", contexts));
  EXPECT_EQ(query(), "_v=9.8.7&limit=500&offset=500");

  DatasetsOwnerNameDatasetSlugTileGetQuery tile;
  tile.x = 2.0;
  tile.y = 0.25;
  tile.tileset = "t";
  run(swagger.datasetsOwnerNameDatasetSlugTileGet("o", "s", tile));
  EXPECT_EQ(query(), "_v=9.8.7&x=2.0&y=0.25&tileset=t");

  run(swagger.datasetsOwnerNameDatasetSlugAnnotationReportsGet("o", "s"));
  EXPECT_EQ(query(), "_v=9.8.7&image_issue_targets=1");
  run(swagger.annotationReportsPost(AnnotationReportCreate{}));
  EXPECT_EQ(query(), "_v=9.8.7&image_issue_targets=1");
  run(swagger.usersUserUidProjectsUidGet("me", "p"));
  EXPECT_EQ(lastRequest().target, "/api/v1/users/me/projects/p/?_v=9.8.7&image_issue_targets=1");
  run(swagger.usersUidGet());
  EXPECT_EQ(lastRequest().path, "/api/v1/users/me/");
  run(swagger.projectsOwnerNameGet("o"));
  EXPECT_EQ(query(), "_v=9.8.7&limit=20");
  run(swagger.draftProjectsOwnerNameGet("o"));
  EXPECT_EQ(query(), "_v=9.8.7&limit=100");
  run(swagger.projectsCreateFromExistingPost(ProjectCreateFromExisting{}));
  EXPECT_EQ(query(), "_v=9.8.7");
  ProjectsCreateFromExistingPostQuery acknowledge;
  acknowledge.acknowledgeCrossOrganization = true;
  run(swagger.projectsCreateFromExistingPost(ProjectCreateFromExisting{}, acknowledge));
  EXPECT_EQ(query(), "_v=9.8.7&acknowledge_cross_organization=true");
  run(swagger.modelsGet());
  EXPECT_EQ(query(), "_v=9.8.7");

  // Bodies: none for claims and follows, a JSON array for list bodies, a plain map as given.
  run(swagger.workUnitsUidClaimPost("w"));
  EXPECT_TRUE(lastRequest().body.empty());
  run(swagger.usersUsernameFollowPost("someone"));
  EXPECT_EQ(lastRequest().path, "/api/v1/users/someone/follow");
  EXPECT_TRUE(lastRequest().body.empty());
  run(swagger.tasksUidResultsForceAddPost("t", {ResultForceAdd{}, ResultForceAdd{}}));
  EXPECT_EQ(Json::parse(lastRequest().body).size(), 2u);
  run(swagger.datasetsOwnerNameDatasetSlugSequencesUidPatch(
      "o", "s", "q", Json::object({{"status", "done"}, {"line_override_reason", nullptr}})));
  EXPECT_EQ(lastRequest().body, R"({"status":"done","line_override_reason":null})");
}

TEST_F(EndpointTableTest, OperationsRegisterBodyAndAnswerReaders) {
  server.onUnmatched([](const auto&) { return FakeResponse::noContent(); });
  const Swagger swagger = makeClient();
  auto& mapping = GeneratedMapping::instance();
  run(swagger.usersPasswordChangePost(PasswordChange{}));
  EXPECT_TRUE(mapping.contains<PasswordChange>());
  run(swagger.draftProjectsUidPublishPost("u", DraftProjectPublishRequest{}));
  EXPECT_TRUE(mapping.contains<DraftProjectPublishRequest>());
  EXPECT_TRUE(mapping.contains<DraftProjectPublishResponse>());
}

}  // namespace
}  // namespace ostrel_api

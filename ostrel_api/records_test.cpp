// Named edge cases of the record readers, writers, equality, text form and copies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "ostrel_api/generated/models.h"

namespace ostrel_api {
namespace {

Json parse(const char* text) { return Json::parse(text); }

Json datasetMap() { return parse(R"({"name": "Cars", "slug": "cars"})"); }

TEST(DatasetRecord, MissingKeysReadAsDefaultsAndWriteBack) {
  const Dataset d = Dataset::fromJson(datasetMap());
  EXPECT_EQ(d.create_metadata, false);
  EXPECT_EQ(d.tags, std::vector<std::string>{});
  EXPECT_FALSE(d.readme.has_value());
  const Json out = d.toJson();
  EXPECT_EQ(out.at("create_metadata"), false);
  EXPECT_EQ(out.at("tags"), Json::array());
  EXPECT_TRUE(out.contains("readme"));
  EXPECT_TRUE(out.at("readme").is_null());
  EXPECT_EQ(out.size(), 78u);
  EXPECT_EQ(out.begin().key(), "storage_provider");
}

TEST(DatasetRecord, RejectsWrongTypesAndMissingRequiredKeys) {
  struct Case {
    const char* name;
    Json map;
  };
  std::vector<Case> cases;
  cases.push_back({"no name", parse(R"({"slug": "cars"})")});
  cases.push_back({"number name", parse(R"({"name": 5, "slug": "cars"})")});
  cases.push_back({"text count", parse(R"({"name": "a", "slug": "b", "item_count": "12"})")});
  cases.push_back({"null in tags", parse(R"({"name": "a", "slug": "b", "tags": ["x", null]})")});
  cases.push_back({"deep slug", parse(R"({"name": "a", "slug": "b", "related_datasets": [{"slug": "r"}, {"uid": "u"}]})")});
  cases.push_back({"count above int64", parse(R"({"name": "a", "slug": "b", "item_count": 18446744073709551615})")});
  cases.push_back({"real above int64", parse(R"({"name": "a", "slug": "b", "item_count": 1e300})")});
  for (const auto& c : cases) EXPECT_THROW(Dataset::fromJson(c.map), ApiTypeError) << c.name;
  EXPECT_THROW(Dataset::fromJson(parse(R"({"name": "a", "slug": "b", "created_at": "yesterday"})")),
               ApiFormatError);
}

TEST(DatasetRecord, NumbersConvertByTheirKind) {
  Json m = datasetMap();
  m["item_count"] = 2.7;
  m["size_bytes"] = -2.7;
  m["num_hours"] = 3;
  m["annotations_count"] = std::int64_t{9007199254740993};
  const Dataset d = Dataset::fromJson(m);
  EXPECT_EQ(d.item_count, 2);
  EXPECT_EQ(d.size_bytes, -2);
  EXPECT_EQ(d.num_hours, 3.0);
  const Json out = d.toJson();
  EXPECT_TRUE(out.at("num_hours").is_number_float());
  EXPECT_TRUE(out.at("item_count").is_number_integer());
  EXPECT_EQ(out.at("annotations_count").get<std::int64_t>(), 9007199254740993);
  EXPECT_EQ(out.dump().find("9007199254740993") != std::string::npos, true);
}

TEST(DatasetRecord, DateTimesAreWrittenInUtcAndJsonValuesAsHeld) {
  Json m = datasetMap();
  m["created_at"] = "2024-05-01T10:30:00+02:00";
  m["metadata"] = parse(R"([1, "a"])");
  m["unknown_key"] = "ignored";
  const Json out = Dataset::fromJson(m).toJson();
  EXPECT_EQ(out.at("created_at"), "2024-05-01T08:30:00.000Z");
  EXPECT_EQ(out.at("metadata"), parse(R"([1, "a"])"));
  EXPECT_FALSE(out.contains("unknown_key"));
}

TEST(DatasetRecord, EqualityIgnoresObjectKeyOrderButNotListOrder) {
  Json a = datasetMap();
  Json b = datasetMap();
  a["metadata"] = parse(R"({"x": 1, "y": {"p": [1, 2], "q": null}})");
  b["metadata"] = parse(R"({"y": {"q": null, "p": [1, 2]}, "x": 1.0})");
  const Dataset da = Dataset::fromJson(a), db = Dataset::fromJson(b);
  EXPECT_EQ(da, db);
  EXPECT_EQ(da.hashCode(), db.hashCode());

  a["tags"] = parse(R"(["one", "two"])");
  b = a;
  b["tags"] = parse(R"(["two", "one"])");
  EXPECT_NE(Dataset::fromJson(a), Dataset::fromJson(b));

  Json local = datasetMap(), utc = datasetMap();
  local["created_at"] = "2024-05-01T08:30:00";
  utc["created_at"] = Dataset::fromJson(local).created_at->toUtc().toIso8601Utc();
  EXPECT_NE(Dataset::fromJson(local), Dataset::fromJson(utc));
}

TEST(DatasetRecord, TextFormMasksStorageCredentials) {
  Json m = datasetMap();
  m["provider_config"] = parse(R"({"provider": "aws_s3", "s3_access_key_id": "AKIA1",
      "s3_secret_access_key": "s3cret", "r2_secret_access_key": "r2s", "hf_token": "tok",
      "gc_storage_auth_json_content": "{\"k\": 1}", "s3_bucket_name": "bucket"})");
  const Dataset d = Dataset::fromJson(m);
  const std::string text = d.toString();
  for (const char* secret : {"s3cret", "r2s", "\"tok\"", "\\\"k\\\""}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  }
  EXPECT_NE(text.find("\"s3_secret_access_key\":\"[redacted]\""), std::string::npos);
  EXPECT_NE(text.find("bucket"), std::string::npos);
  EXPECT_EQ(d.toJson().at("provider_config").at("s3_secret_access_key"), "s3cret");

  // The public form nests the same configuration.
  const PublicDataset p = PublicDataset::fromJson(m);
  EXPECT_EQ(p.toString().find("s3cret"), std::string::npos);
}

TEST(RecordTextForm, MasksPasswordsTokensAndKeys) {
  const PasswordChange change = PasswordChange::fromJson(parse(R"({"current_password": "old1", "new_password": "new2"})"));
  EXPECT_EQ(change.toString(), R"({"current_password":"[redacted]","new_password":"[redacted]"})");
  const ApiKey key = ApiKey::fromJson(parse(R"({"key": "ok_live_123", "expires_at": "2030-01-01T00:00:00Z"})"));
  EXPECT_EQ(key.toString().find("ok_live_123"), std::string::npos);
  EXPECT_EQ(key.toJson().at("key"), "ok_live_123");
  PublicSignup signup;
  signup.password = "pw";
  EXPECT_EQ(signup.toString().find("\"pw\""), std::string::npos);
  // A hub token anywhere in a text is masked.
  EXPECT_EQ(redactedApiDiagnostic(parse(R"({"note": "token hf_abcdef", "hfToken": "x", "n": [1]})")),
            R"({"note":"[redacted]","hfToken":"[redacted]","n":[1]})");
  EXPECT_EQ(redactedApiDiagnostic(parse(R"({"a": {"hf_token": null, "other": null}})")),
            R"({"a":{"hf_token":"[redacted]","other":null}})");
}

TEST(NestedRecords, RequiredFieldsAndEnumFallbacks) {
  const auto def = SequenceStatusDefinition::fromJson(parse(R"({"id": "a", "label": "A", "order": 2.0, "is_terminal": false})"));
  EXPECT_EQ(def.order, 2);
  EXPECT_THROW(SequenceStatusDefinition::fromJson(parse(R"({"id": "a", "label": "A", "order": 2, "is_terminal": "true"})")),
               ApiTypeError);

  const auto owner = OwnerSummary::fromJson(parse(R"({"uid": "u", "entity_type": "robot", "route_name": "r", "display_name": "d"})"));
  EXPECT_EQ(owner.entity_type, OwnerSummaryEntityType::swaggerGeneratedUnknown);
  EXPECT_TRUE(owner.toJson().at("entity_type").is_null());

  const auto label = DatasetPredefinedLabel::fromJson(parse(R"({"label_code": 4})"));
  EXPECT_EQ(label.toJson().at("tool_availability"), Json::array());
  EXPECT_THROW(DatasetPredefinedLabel::fromJson(parse(R"({"label_code": 4, "tool_availability": "box"})")),
               ApiTypeError);

  const auto list = DatasetList::fromJson(parse(R"({"name": "n", "slug": "s", "data_type": "point_cloud"})"));
  EXPECT_FALSE(list.data_type.has_value());
  EXPECT_TRUE(list.toJson().at("data_type").is_null());
}

TEST(NestedRecords, BooleanDefaults) {
  EXPECT_FALSE(DatasetObjectEdition::fromJson(parse(R"({"action": "delete", "object_uuid": "o"})")).toJson().at("fr_class_changed").get<bool>());
  const auto task = TaskDefinition::fromJson(parse(R"({"type": "t", "object": "car"})"));
  EXPECT_EQ(task.does_require_review, true);
  EXPECT_EQ(task.modifiers, std::vector<Ref<Modifier>>{});
  EXPECT_EQ(TaskDefinition::fromJson(parse(R"({"type": "t", "object": "car", "does_require_review": false})"))
                .does_require_review,
            false);
  EXPECT_THROW(TaskDefinition::fromJson(parse(R"({"type": "t", "object": "car", "children": [{"type": "t"}]})")),
               ApiTypeError);
  EXPECT_EQ(ClaimSessionRequest::fromJson(Json::object()).toJson().dump(), R"({"has_lidar":true,"platform":null})");
  EXPECT_EQ(ClaimSessionRequest{}.toJson().dump(), R"({"has_lidar":null,"platform":null})");
}

TEST(NestedRecords, ListsWithoutDefaultStayAbsent) {
  const Json frameMap = parse(R"({"uid": "f", "index": 0, "key": "k", "asset_url": "u"})");
  const auto frame = DatasetSequenceFrame::fromJson(frameMap);
  EXPECT_FALSE(frame.toJson().contains("image_sensor_ids"));
  Json withIds = frameMap;
  withIds["image_sensor_ids"] = parse(R"(["cam", null])");
  EXPECT_EQ(DatasetSequenceFrame::fromJson(withIds).toJson().at("image_sensor_ids"), parse(R"(["cam", null])"));

  ClaimSessionRequest request;
  request.has_lidar = true;
  request.platform = claimSessionRequestPlatformFromJson("macos");
  EXPECT_EQ(request.toJson().dump(), R"({"has_lidar":true,"platform":"macos"})");
}

TEST(NestedRecords, PointCloudEntriesMayBeNullButPointsMayNot) {
  const char* base = R"({"format": "xyz", "fields": ["x", "y"], "points": %s, "metadata":
      {"frame_id": "lidar", "source_point_count": 9, "returned_point_count": 2, "decimation_stride": 4}})";
  auto with = [&](const char* points) {
    std::string text(base);
    text.replace(text.find("%s"), 2, points);
    return parse(text.c_str());
  };
  const auto cloud = McapPointCloudResponse::fromJson(with("[[1, null], [2.5, 3]]"));
  ASSERT_EQ(cloud.points.size(), 2u);
  EXPECT_FALSE(cloud.points[0][1].has_value());
  EXPECT_EQ(cloud.points[1][0], 2.5);
  EXPECT_THROW(McapPointCloudResponse::fromJson(with("[null]")), ApiTypeError);
  EXPECT_THROW(McapPointCloudResponse::fromJson(with("[[\"1\"]]")), ApiTypeError);
}

TEST(Writers, CatchAllInAnEnumListWritesNullInsteadOfFailing) {
  const auto key = ApiKey::fromJson(parse(R"({"expires_at": "2030-01-01T00:00:00Z", "scopes": ["datasets.read", "no.such", 7]})"));
  ASSERT_EQ(key.scopes.size(), 3u);
  EXPECT_EQ(key.scopes[0], ApiKeyScopes::datasetsRead);
  EXPECT_EQ(key.scopes[1], ApiKeyScopes::swaggerGeneratedUnknown);
  EXPECT_EQ(key.toJson().at("scopes"), parse(R"(["datasets.read", null, null])"));
}

TEST(CopyOperations, CopyWithKeepsOrReplacesAndShares) {
  User user;
  user.bio = "old bio";
  user.x_url = "https://x.example/me";
  user.email = "a@example.com";
  const User kept = user.copyWith({.firstName = "Ann", .bio = std::nullopt});
  EXPECT_EQ(kept.bio, "old bio");
  EXPECT_EQ(kept.first_name, "Ann");
  EXPECT_EQ(kept.email, "a@example.com");

  const User cleared = user.copyWithWrapped({.x_url = Wrapped<std::string>{std::nullopt}});
  EXPECT_FALSE(cleared.x_url.has_value());
  EXPECT_EQ(cleared.bio, "old bio");
  EXPECT_EQ(user.copyWithWrapped({}).x_url, user.x_url);

  Json m = datasetMap();
  m["predefined_labels"] = parse(R"([{"label_code": 1}])");
  const Dataset d = Dataset::fromJson(m);
  const Dataset copy = d.copyWith({.tags = std::vector<std::string>{"new"}});
  EXPECT_EQ(copy.tags, std::vector<std::string>{"new"});
  ASSERT_EQ(copy.predefined_labels.value().size(), 1u);
  EXPECT_EQ((*copy.predefined_labels)[0].get(), (*d.predefined_labels)[0].get());

  Modifier modifier;
  modifier.name = "Occluded";
  EXPECT_EQ(modifier.copyWith({.include = true}).include, true);
}

}  // namespace
}  // namespace ostrel_api

namespace ostrel_api {
namespace {

static_assert(ReadableApiRecord<Dataset>);
static_assert(ApiRecord<PublicSignup> && !ReadableApiRecord<PublicSignup>);
static_assert(!ReadableApiRecord<ModelRunCreationItem> && !ReadableApiRecord<ResultForceEditBulk>);

TEST(JsonEncoding, RecordsInsidePlainValuesEncodeAsTheirMaps) {
  const Dataset d = Dataset::fromJson(Json::parse(R"({"name": "a", "slug": "b"})"));
  Json list = std::vector<Dataset>{d, d};
  ASSERT_TRUE(list.is_array());
  EXPECT_EQ(list[1].at("slug"), "b");
  Json map = Json::object();
  map["dataset"] = d;
  map["owner"] = Ref<OwnerSummary>();
  EXPECT_EQ(map.at("dataset"), d.toJson());
  EXPECT_TRUE(map.at("owner").is_null());
  std::unordered_set<Dataset, RecordHash> set{d, d};
  EXPECT_EQ(set.size(), 1u);
}

}  // namespace
}  // namespace ostrel_api

namespace ostrel_api {
namespace {

TEST(NullableLists, ProgramBuiltRecordsMayLeaveThemNull) {
  // Reading defaults apply to reading only: what the program leaves unset is written as null.
  DatasetObjectEdition deletion;
  deletion.action = DatasetObjectEditionAction::delete_;
  deletion.object_uuid = "o1";
  const Json written = deletion.toJson();
  EXPECT_EQ(written.size(), 14u);
  EXPECT_TRUE(written.at("fr_class_changed").is_null());
  EXPECT_EQ(DatasetObjectEdition::fromJson(written).fr_class_changed, false);
  TaskDefinition task;
  task.type = "cuboid";
  task.object = "car";
  EXPECT_TRUE(task.toJson().at("modifiers").is_null());
  EXPECT_EQ(task.toJson().at("children"), Json::array());
  Dataset created;
  created.name = "n";
  created.slug = "s";
  EXPECT_TRUE(created.toJson().at("tags").is_null());

  Project project;
  project.name = "p";
  EXPECT_TRUE(project.toJson().at("slices").is_null());
  EXPECT_EQ(project.toJson().at("datasets"), Json::array());
  const Project read = Project::fromJson(Json::parse(R"({"name": "p"})"));
  ASSERT_TRUE(read.slices.has_value());
  EXPECT_EQ(read.toJson().at("slices"), Json::array());

  Industry industry;
  EXPECT_TRUE(industry.toJson().at("images").is_null());
  Subject subject;
  EXPECT_EQ(subject.toJson().at("images"), Json::array());
}

}  // namespace
}  // namespace ostrel_api

namespace ostrel_api {
namespace {

TEST(CopyOperations, OrganizationAndSessionDefinitionCopies) {
  OrganizationDetail org = OrganizationDetail::fromJson(Json::parse(R"({"name": "Acme", "slug": "acme", "logo": "l.png"})"));
  const OrganizationDetail copy = org.copyWith({.readme = "# Hello"});
  EXPECT_EQ(copy.readme, "# Hello");
  EXPECT_EQ(copy.logo, "l.png");
  OrganizationDetail expected = org;
  expected.readme = "# Hello";
  EXPECT_EQ(copy, expected);

  const SessionDefinition def = SessionDefinition::fromJson(Json::parse(R"({"session_task_count": 5, "priority": 1, "session_duration": 30})"));
  SessionTaskTimeouts timeouts;
  timeouts.soft_warning_timeout_ms = 1000;
  const SessionDefinition adopted = def.copyWith({.session_duration = 45, .session_task_timeouts = timeouts});
  EXPECT_EQ(adopted.session_duration, 45);
  EXPECT_EQ(adopted.session_task_timeouts->soft_warning_timeout_ms, 1000);
  EXPECT_EQ(adopted.session_task_count, 5);
}

}  // namespace
}  // namespace ostrel_api

#include "ostrel_api/diagnostics.h"

namespace ostrel_api {
namespace {

TEST(Diagnostics, ListsOfRecordsAreMaskedLikeSingleRecords) {
  const Dataset d = Dataset::fromJson(Json::parse(
      R"({"name": "a", "slug": "b", "provider_config": {"s3_secret_access_key": "s3cret"}})"));
  EXPECT_EQ(redactedApiDiagnostic(d), d.toString());
  const std::string text = redactedApiDiagnostic(std::vector<Dataset>{d, d});
  EXPECT_EQ(text.find("s3cret"), std::string::npos);
  EXPECT_NE(text.find("[redacted]"), std::string::npos);
}

}  // namespace
}  // namespace ostrel_api

namespace ostrel_api {
namespace {

Json nestedArrays(int depth) {
  // Built from text so that building the test value does not recurse either.
  return Json::parse(std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'));
}

TEST(HostileInput, DeepNestingIsRefusedWithATypeError) {
  Json m = Json::parse(R"({"name": "a", "slug": "b"})");
  m["metadata"] = nestedArrays(100);
  EXPECT_NO_THROW(Dataset::fromJson(m));
  m["metadata"] = nestedArrays(100000);
  EXPECT_THROW(Dataset::fromJson(m), ApiTypeError);

  // A task tree nested far deeper than any real one.
  std::string tree;
  for (int i = 0; i < 5000; ++i) tree += R"({"type": "t", "object": "o", "children": [)";
  tree += R"({"type": "t", "object": "o"})";
  for (int i = 0; i < 5000; ++i) tree += "]}";
  EXPECT_THROW(TaskDefinition::fromJson(Json::parse(tree)), ApiTypeError);
  // The depth count is released after a failure.
  EXPECT_NO_THROW(TaskDefinition::fromJson(Json::parse(R"({"type": "t", "object": "o", "children": [{"type": "t", "object": "o"}]})")));
  EXPECT_EQ(redactedApiDiagnostic(nestedArrays(100000)), "[redacted API diagnostic]");
}

}  // namespace
}  // namespace ostrel_api

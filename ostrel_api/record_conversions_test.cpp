#include "ostrel_api/record_conversions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ostrel_api/mcap_mappers.h"

namespace ostrel_api {
namespace {

Json parse(const char* text) { return Json::parse(text); }

TEST(PublicDatasetConversion, FeaturedDatasetBecomesDatasetWithSameValues) {
  const Json map = parse(R"({"name": "n", "slug": "s", "visibility": "public", "data_type": "mcap",
      "created_at": "2024-05-01T10:00:00+02:00", "tags": ["a"], "metadata": {"k": [1]},
      "owner_summary": {"uid": "u", "entity_type": "organization", "route_name": "r", "display_name": "D"},
      "projects": [{"name": "p"}], "readme": "ignored by the public form"})");
  const PublicDataset featured = PublicDataset::fromJson(map);
  const Dataset d = datasetFromPublicDataset(featured);
  EXPECT_FALSE(d.readme.has_value());
  EXPECT_TRUE(d.sync.isNull());
  EXPECT_FALSE(d.sequence_status_workflow);
  EXPECT_EQ(d.visibility, DatasetVisibility::public_);
  EXPECT_EQ(d.data_type, DatasetDataType::mcap);
  EXPECT_EQ(d.created_at, DateTime::utc(2024, 5, 1, 8));
  EXPECT_EQ(d.tags, featured.tags);
  EXPECT_EQ(*d.owner_summary, *featured.owner_summary);
  EXPECT_EQ(d.metadata, featured.metadata);
  ASSERT_EQ(d.projects.value().size(), 1u);
  EXPECT_EQ((*d.projects)[0]->name, "p");

  // A value only the public enumeration lists reads as null in the Dataset.
  Json other = map;
  other["visibility"] = "restricted";
  EXPECT_FALSE(datasetFromPublicDataset(PublicDataset::fromJson(other)).visibility.has_value());
}

TEST(PublicDatasetConversion, DetailHasItsOwnKeysAndFeedsTheDatasetReader) {
  const Json map = parse(R"({"slug": "s", "name": "n", "status": "archived", "is_sequence": true,
      "sequence_count": 14, "item_count": 700, "updated_at": "2024-01-01T00:00:00Z"})");
  const PublicDatasetDetail detail = PublicDatasetDetail::fromJson(map);
  EXPECT_FALSE(detail.status.has_value());
  const Json written = detail.toJson();
  EXPECT_EQ(written.size(), 54u);
  EXPECT_TRUE(written.at("status").is_null());
  for (const char* absent : {"updated_at", "organization", "create_metadata"}) EXPECT_FALSE(written.contains(absent));
  EXPECT_EQ(datasetFromPublicDatasetDetailJson(map).item_count, 14);
  Json notSequence = map;
  notSequence["is_sequence"] = false;
  EXPECT_EQ(datasetFromPublicDatasetDetailJson(notSequence).item_count, 700);
  EXPECT_THROW(PublicDatasetDetail::fromJson(parse(R"({"name": "n"})")), ApiTypeError);
}

TEST(ProjectConfigClientReader, LeavesTasksUnread) {
  const Json map = parse(R"({"tasks": ["box", 5], "tools": [], "pricing_config": {}})");
  EXPECT_TRUE(projectConfigFromClientJson(map).tasks.empty());
  EXPECT_THROW(ProjectConfig::fromJson(map), ApiTypeError);  // the record's own reader reads them
  EXPECT_EQ(ProjectConfig::fromJson(parse(R"({"tasks": ["box"], "pricing_config": {}})")).tasks,
            std::vector<std::string>{"box"});
  EXPECT_THROW(projectConfigFromClientJson(parse(R"({"tasks": []})")), ApiTypeError);
}

TEST(StoredSession, ClaimAndDefinitionReadBackEqual) {
  const Json claim = parse(R"({"session_uid": "0b7c", "tasks": [{"object": "car", "type": "box",
      "extra": {"parent_category_index": 3, "categories": [{"label": "red"}]}}],
      "capture_session_lease": null})");
  const ClaimSession session = ClaimSession::fromJson(claim);
  const std::string text = storedClaimSessionText(session);
  EXPECT_EQ(text.find("capture_session_lease"), std::string::npos);
  EXPECT_EQ(claimSessionFromStoredText(text), session);

  const SessionDefinition definition = SessionDefinition::fromJson(parse(
      R"({"session_task_count": 5, "priority": 0, "tool_config": [1, 2],
          "session_task_timeouts": {"soft_warning_timeout_ms": 1, "hard_warning_timeout_ms": 2,
                                    "session_abandon_timeout_ms": 3, "task_earning_time_ms": 4}})"));
  EXPECT_EQ(definition.toJson().size(), 36u);
  EXPECT_EQ(sessionDefinitionFromStoredText(storedSessionDefinitionText(definition)), definition);

  EXPECT_THROW(claimSessionFromStoredText("{not json"), ApiFormatError);
  EXPECT_THROW(claimSessionFromStoredText("{}"), ApiTypeError);
  EXPECT_THROW(sessionDefinitionFromStoredText(""), ApiFormatError);
}

TEST(McapMappers, ManifestTopicChecks) {
  using mcap_view::McapSlicePanelType;
  auto topic = [](const char* json) {
    return mcap_view::McapSliceManifestTopic::fromApi(McapSliceManifestTopic::fromJson(Json::parse(json)));
  };
  const auto ok = topic(R"({"topic_name": " ", "schema_name": null, "message_encoding": "cdr", "panel_type": "unknown"})");
  EXPECT_EQ(ok.topicName, " ");
  EXPECT_FALSE(ok.schemaName.has_value());
  EXPECT_EQ(ok.panelType, McapSlicePanelType::unknown);
  EXPECT_EQ(topic(R"({"topic_name": "/p", "message_encoding": "cdr", "panel_type": "pointCloud3d"})").panelType,
            McapSlicePanelType::pointCloud3d);

  struct Case {
    const char* json;
    const char* message;
  };
  const Case failures[] = {
      {R"({"topic_name": "/a", "message_encoding": "cdr"})", "MCAP slice manifest contains an unsupported panel type."},
      {R"({"topic_name": "", "message_encoding": "", "panel_type": "plot"})", "MCAP slice manifest is missing topic_name."},
      {R"({"topic_name": "/a", "message_encoding": ""})", "MCAP slice manifest is missing message_encoding."},
  };
  for (const auto& c : failures) {
    try {
      topic(c.json);
      ADD_FAILURE() << c.json;
    } catch (const ApiFormatError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(McapMappers, MessageChecks) {
  auto message = [](const char* json) {
    return mcap_view::McapMessage::fromApi(McapMessage::fromJson(Json::parse(json)));
  };
  const auto ok = message(R"({"topic": "/t", "timestamp_ns": 0, "publish_time_ns": 0, "sequence": 0, "data": {"v": 1}})");
  EXPECT_EQ(ok.payload.get(), Json::parse(R"({"v": 1})"));
  for (const char* bad : {R"({"topic": "", "timestamp_ns": 0, "publish_time_ns": 0, "sequence": 0})",
                          R"({"topic": "/t", "timestamp_ns": -1, "publish_time_ns": 0, "sequence": 0})",
                          R"({"topic": "/t", "timestamp_ns": 0, "publish_time_ns": -1, "sequence": 0})",
                          R"({"topic": "/t", "timestamp_ns": 0, "publish_time_ns": 0, "sequence": -1})"}) {
    try {
      message(bad);
      ADD_FAILURE() << bad;
    } catch (const ApiFormatError& e) {
      EXPECT_STREQ(e.what(), "MCAP message response contains invalid metadata.");
    }
  }
}

}  // namespace
}  // namespace ostrel_api

namespace ostrel_api {
namespace {

TEST(SessionCatalogPage, BadRowsAreLeftOutAndPayIsCleaned) {
  const Json page = Json::parse(R"({"next": null, "results": [
      {"uid": "a", "session_task_count": 3, "priority": 1, "expected_pay": "12 USD", "remaining_clips": "many"},
      {"uid": "b", "priority": 1},
      7,
      {"uid": "c", "session_task_count": 2, "priority": 0, "expected_pay": {"minor_units": 500, "currency": "USD"},
       "capture_recording_price_required": true},
      {"uid": "d", "session_task_count": 2, "priority": 0, "expected_pay": {"minor_units": 500}, "remaining_clips": 4}
  ]})");
  const auto definitions = sessionDefinitionsFromCatalogPage(page);
  ASSERT_EQ(definitions.size(), 3u);
  EXPECT_EQ(definitions[0].uid, "a");
  EXPECT_TRUE(definitions[0].expected_pay.isNull());
  EXPECT_FALSE(definitions[0].remaining_clips.has_value());
  EXPECT_EQ(definitions[1].uid, "c");
  EXPECT_TRUE(definitions[1].expected_pay.isNull());
  EXPECT_EQ(definitions[2].expected_pay.get(), Json::parse(R"({"minor_units": 500})"));
  EXPECT_EQ(definitions[2].remaining_clips, 4);
  EXPECT_TRUE(sessionDefinitionsFromCatalogPage(Json::array()).empty());
}

TEST(DatasetListConversion, ListRowReadsAsDataset) {
  const DatasetList row = DatasetList::fromJson(Json::parse(
      R"({"name": "n", "slug": "s", "outcome": {"ok": [1]}, "tags": ["a"], "size_bytes": 512.9, "status": "created"})"));
  const Dataset d = datasetFromDatasetList(row);
  EXPECT_EQ(d.outcome, row.outcome);
  EXPECT_EQ(d.size_bytes, 512);
  EXPECT_EQ(d.status, "created");
  EXPECT_EQ(d.tags, std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace ostrel_api

namespace ostrel_api {
namespace {

TEST(SessionDefinitionListForm, EnumerationsMoveThroughWireTexts) {
  const SessionDefinition full = SessionDefinition::fromJson(Json::parse(R"({"uid": "d1", "session_task_count": 4,
      "priority": 2, "task_type": "image-annotation", "task_name": "point cloud polyline", "difficulty": "hard",
      "subject": {"name": "Car", "name_plural": "Cars"}, "has_sessions": true, "data_type": "image",
      "remaining_clips": 7, "project_uid": "p1"})"));
  ASSERT_TRUE(full.task_name.has_value());
  const SessionDefinitionList list = toSessionDefinitionList(full);
  EXPECT_EQ(list.uid, "d1");
  EXPECT_EQ(list.task_type, SessionDefinitionListTaskType::imageAnnotation);
  EXPECT_EQ(list.task_name, SessionDefinitionListTaskName::pointCloudPolyline);
  EXPECT_EQ(list.difficulty, SessionDefinitionListDifficulty::hard);
  EXPECT_FALSE(list.pay_tier.has_value());
  EXPECT_EQ(list.subject.get(), full.subject.get());
  // Tool, data type, remaining clips and project stay empty on the row.
  EXPECT_FALSE(list.tool);
  EXPECT_FALSE(list.data_type.has_value());
  EXPECT_FALSE(list.remaining_clips.has_value());
  EXPECT_FALSE(list.project_uid.has_value());

  // A name the row's enumeration does not list becomes its catch-all member.
  SessionDefinition unlisted = full;
  unlisted.task_name = SessionDefinitionTaskName::swaggerGeneratedUnknown;
  EXPECT_EQ(toSessionDefinitionList(unlisted).task_name, SessionDefinitionListTaskName::swaggerGeneratedUnknown);
}

TEST(SessionDefinitionListForm, TaskNameAndTypeMustBePresent) {
  const auto noName = SessionDefinition::fromJson(
      Json::parse(R"({"uid": "d1", "session_task_count": 1, "priority": 0, "task_type": "image-annotation"})"));
  EXPECT_THROW(toSessionDefinitionList(noName), ApiTypeError);
  const auto noType = SessionDefinition::fromJson(Json::parse(R"({"uid": "d1", "session_task_count": 1, "priority": 0, "task_name": "box"})"));
  EXPECT_THROW(toSessionDefinitionList(noType), ApiTypeError);
}

}  // namespace
}  // namespace ostrel_api

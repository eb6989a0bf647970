#include "ostrel_api/client/extensions/api_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "ostrel_api/client/extensions/tree_node.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_api {
namespace {

TEST(CameraCalibration, IdentityAndValueEquality) {
  const auto a = identityCameraCalibration();
  const auto b = identityCameraCalibration();
  EXPECT_EQ(a.qw, 1.0);
  EXPECT_EQ(a.dx, 0.0);
  EXPECT_FALSE(a.sensor_id);
  EXPECT_TRUE(cameraCalibrationEquals(a, b));
  EXPECT_EQ(cameraCalibrationHash(a), cameraCalibrationHash(b));
  auto withSensor = b;
  withSensor.sensor_id = "cam0";
  EXPECT_FALSE(cameraCalibrationEquals(a, withSensor));
  auto nan = a;
  nan.dx = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(cameraCalibrationEquals(nan, nan));
  EXPECT_FALSE(cameraCalibrationEquals(nan, a));
  auto negativeZero = a;
  negativeZero.dx = -0.0;
  EXPECT_TRUE(cameraCalibrationEquals(negativeZero, a));
  EXPECT_EQ(cameraCalibrationHash(negativeZero), cameraCalibrationHash(a));
}

struct Item {
  std::string name;
  std::vector<Item> children;
};

TEST(Forest, BuildSearchAndSiblings) {
  const auto childrenOf = [](const Item& i) { return i.children; };
  auto forest = Forest<Item>::fromList({Item{"a", {Item{"a1", {Item{"a1x", {}}}}, Item{"a2", {}}}},
                                        Item{"b", {}}},
                                       childrenOf);
  ASSERT_EQ(forest.children.size(), 2u);
  const auto a1x = forest.firstWhereOrNull([](const auto& n) { return n.data.name == "a1x"; });
  ASSERT_TRUE(a1x);
  EXPECT_EQ(a1x->parent.lock()->data.name, "a1");
  EXPECT_EQ(a1x->parent.lock()->parent.lock()->data.name, "a");
  EXPECT_FALSE(forest.firstWhereOrNull([](const auto& n) { return n.data.name == "zz"; }));
  EXPECT_EQ(forest.nextSiblingOf(*forest.children[0]), forest.children[1]);
  EXPECT_FALSE(forest.nextSiblingOf(*forest.children[1]));  // last root
  EXPECT_FALSE(forest.nextSiblingOf(*a1x));                  // not a root
  EXPECT_NE(forest.children[0]->uid, forest.children[1]->uid);
  const auto copy = forest.clone();
  EXPECT_EQ(copy.children[0], forest.children[0]);

  // A direct child is found before a deeper match under an earlier child.
  auto tree = TreeNode<Item>::fromObject(childrenOf, Item{"r", {Item{"x", {Item{"m", {}}}}, Item{"m", {}}}});
  const auto found = TreeNode<Item>::firstWhereOrNull(tree, [](const auto& n) { return n.data.name == "m"; });
  EXPECT_EQ(found, tree->children[1]);
}

TaskDefinition withExtra(const char* json) {
  TaskDefinition definition;
  definition.extra = JsonValue(Json::parse(json));
  return definition;
}

TEST(TaskDefinitionExtractors, LabelsAndParentIndex) {
  const auto d = withExtra(R"({"categories":[{"label":"car"},{"label":"bus"}],"parent_category_index":2})");
  EXPECT_EQ(classificationLabels(d), (std::vector<std::string>{"car", "bus"}));
  EXPECT_EQ(parentCategoryIndex(d), 2);
  EXPECT_FALSE(parentCategoryIndex(withExtra(R"({"parent_category_index":2.5})")));
  for (const char* bad : {R"([1])", R"({})", R"({"categories":{}})", R"({"categories":[{"label":3}]})"}) {
    EXPECT_THROW(classificationLabels(withExtra(bad)), ApiTypeError) << bad;
  }
  EXPECT_THROW(parentCategoryIndex(withExtra("null")), ApiTypeError);
}

TEST(CaptureOffer, FromRow) {
  const auto full = CaptureOffer::fromRow(Json::parse(R"({
      "expected_pay": {"minor_units": 1250, "currency": "USD"}, "remaining_clips": 4,
      "project_uid": "p1", "learning_modules_unavailable": true,
      "capture_offer": {"claim_replay_version": 1, "price_quote_version": 1}})"));
  EXPECT_EQ(full.minorUnits, 1250);
  EXPECT_EQ(full.currency, "USD");
  EXPECT_EQ(full.remainingClips, 4);
  EXPECT_EQ(full.projectUid, "p1");
  EXPECT_TRUE(full.learningModulesUnavailable);
  EXPECT_TRUE(full.claimReplayV1);
  EXPECT_TRUE(full.hasPriceQuoteV1);
  EXPECT_EQ(full.withRemainingClips(9).remainingClips, 9);
  EXPECT_EQ(full.withRemainingClips(9).currency, "USD");

  const auto priced = CaptureOffer::fromRow(Json::parse(R"({
      "capture_recording_price_required": true,
      "expected_pay": {"minor_units": 1250, "currency": "USD"}, "remaining_clips": -1,
      "project_uid": "", "capture_offer": {"claim_replay_version": 1.0}})"));
  EXPECT_TRUE(priced.recordingPriceRequired);
  EXPECT_FALSE(priced.minorUnits);
  EXPECT_FALSE(priced.currency);
  EXPECT_FALSE(priced.remainingClips);
  EXPECT_FALSE(priced.projectUid);
  EXPECT_FALSE(priced.claimReplayV1);
  EXPECT_EQ(CaptureOffer::fromRow(Json::parse(R"({"expected_pay": {"minor_units": 5, "currency": ""}})")),
            CaptureOffer{});
}

TEST(ProjectMapping, CopiesFieldsAndMapsEnumerationsByName) {
  ProjectCreate created;
  created.uid = "u";
  created.name = "n";
  created.task_type = ProjectCreateTaskType::pointCloudObjects;
  created.status = ProjectCreateStatus::archived;
  created.visibility = ProjectCreateVisibility::swaggerGeneratedUnknown;
  created.dataset_uids = {"d1"};
  created.short_description = "dropped";
  TaskDefinition task;
  task.type = "bbox";
  created.task_definitions = {Ref<TaskDefinition>(task)};
  const Project project = toProject(created);
  EXPECT_EQ(project.task_type, ProjectTaskType::pointCloudObjects);
  EXPECT_EQ(project.status, ProjectStatus::archived);
  EXPECT_EQ(project.visibility, ProjectVisibility::swaggerGeneratedUnknown);
  EXPECT_EQ(project.dataset_uids, std::vector<std::string>{"d1"});
  EXPECT_FALSE(project.short_description);
  EXPECT_EQ(project.task_definitions.get()[0]["type"], "bbox");
  EXPECT_FALSE(toProject(ProjectCreate{}).task_type);
}

DatasetItem itemWith(const char* metadata, std::string key = "a/b/c.png") {
  DatasetItem item;
  item.key = std::move(key);
  if (metadata) item.metadata = JsonValue(Json::parse(metadata));
  return item;
}

TEST(DatasetItemValues, SizesNamesAndResolution) {
  std::vector<std::string> printed;
  const auto previous = ostrel_telemetry::setDebugPrintSink([&](std::string_view line) { printed.emplace_back(line); });
  EXPECT_EQ(filename(itemWith(nullptr)), "c.png");
  EXPECT_EQ(filename(itemWith(nullptr, "plain")), "plain");
  const auto hd = itemWith(R"({"resolution": [1920, 1080], "size": 2048.9})");
  EXPECT_EQ(imageSize(hd), (ImageSize{1920, 1080}));
  EXPECT_EQ(resolution(hd), "1920 x 1080");
  EXPECT_EQ(metadataSizeBytes(hd), 2048);
  EXPECT_FALSE(imageSize(itemWith(nullptr)));
  EXPECT_FALSE(imageSize(itemWith(R"({"resolution": null})")));
  EXPECT_TRUE(printed.empty());

  const auto one = itemWith(R"({"resolution": [1920]})");
  EXPECT_FALSE(imageSize(one));
  EXPECT_FALSE(resolution(one));
  EXPECT_FALSE(printed.empty());  // both failures are reported

  EXPECT_EQ(metadataSizeBytes(itemWith(R"({"size": "77"})")), 77);
  EXPECT_FALSE(metadataSizeBytes(itemWith(R"({"size": true})")));
  EXPECT_FALSE(metadataSizeBytes(itemWith(R"({})")));
  EXPECT_THROW(metadataSizeBytes(itemWith(R"({"size": "7k"})")), ApiFormatError);
  EXPECT_THROW(metadataSizeBytes(itemWith(R"([1])")), ApiTypeError);
  ostrel_telemetry::setDebugPrintSink(previous);
}

TEST(UserName, FullName) {
  User user;
  user.first_name = "Ada";
  EXPECT_EQ(fullName(user), "Ada");
  user.last_name = "Lovelace";
  EXPECT_EQ(fullName(user), "Ada Lovelace");
  EXPECT_FALSE(fullName(User{}));
}

}  // namespace
}  // namespace ostrel_api

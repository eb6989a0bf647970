#include "annotation_editor/src/common/utils/figure_classification_configuration_serializer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/model_errors.h"

namespace annotation_editor {
namespace {

using Json = nlohmann::ordered_json;

const char* const kColour = "11111111-1111-4111-8111-111111111111";
const char* const kRed = "22222222-2222-4222-8222-222222222222";
const char* const kShade = "33333333-3333-4333-8333-333333333333";
const char* const kDark = "44444444-4444-4444-8444-444444444444";

Json configuration() {
  return Json::parse(std::string(R"({
    "classifications": [
      {"classification_by_uid": ")") + kColour + R"(", "classification_by_name": "Colour",
       "labels_config": [{"label_uid": ")" + kRed + R"(", "label_name": "red"}]},
      {"classification_by_uid": ")" + kShade + R"(", "classification_by_name": "Shade",
       "labels_config": [{"label_uid": ")" + kDark + R"(", "label_name": "dark"}]}
    ],
    "object_configurations": [
      {"object_name": "car", "tools": ["cuboid 3d", "polyline 3d"],
       "classification_tree": [
         {"classification_by_uid": ")" + kColour + R"(", "scope": "frame",
          "children": [{"classification_by_uid": ")" + kShade + R"(", "scope": "weekly",
                        "upstream_labels_filter": [{"label_uid": ")" + kRed + R"("}]}]}
       ]},
      {"object_name": "bus", "object_name_plural": "buses", "tools": null,
       "classification_tree": [{"classification_by_uid": ")" + kColour + R"("}]}
    ]
  })");
}

TEST(FigureClassificationConfiguration, ReadsObjectsStationsScopesAndFilters) {
  const auto result = FigureClassificationConfigurationSerializer::fromJson(configuration());
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0].object.objectName, "car");
  EXPECT_EQ(result[0].object.objectNamePlural, "car");
  EXPECT_EQ(result[0].object.color, 0xFFA422E1u);
  EXPECT_EQ(result[0].tools, (std::vector<ostrel_common::TaskName>{ostrel_common::TaskName::cuboid3d,
                                                                   ostrel_common::TaskName::polyline3d}));
  EXPECT_EQ(result[1].object.objectNamePlural, "buses");
  EXPECT_TRUE(result[1].tools.empty());

  const auto* root = dynamic_cast<const FigureClassificationStationConfig*>(result[0].stations.at(0).get());
  ASSERT_TRUE(root);
  EXPECT_EQ(root->scope(), AnnotationScope::frame);
  EXPECT_EQ(root->classificationBy()->classificationByName, "Colour");
  ASSERT_EQ(root->children().size(), 1u);
  const auto& child = *root->children()[0];
  EXPECT_EQ(child.scope(), AnnotationScope::sequence);  // unrecognised scope text
  // The child's filter resolves against the parent's classification, to the very label object.
  ASSERT_EQ(child.upstreamLabelsFilter().size(), 1u);
  EXPECT_EQ(child.upstreamLabelsFilter()[0], root->classificationBy()->labelsConfig[0]);

  // Stations of two object configurations share the same classification value.
  const auto* busRoot = dynamic_cast<const FigureClassificationStationConfig*>(result[1].stations.at(0).get());
  EXPECT_EQ(busRoot->classificationBy(), root->classificationBy());
  EXPECT_TRUE(result[0] == result[0]);
  EXPECT_FALSE(result[0] == result[1]);
}

TEST(FigureClassificationConfiguration, FailsWholeOnEveryFault) {
  struct Case {
    const char* name;
    std::function<void(Json&)> spoil;
    const char* expectedType;
  };
  const auto tree = [](Json& j) -> Json& { return j["object_configurations"][0]["classification_tree"]; };
  const std::vector<Case> cases = {
      {"no classifications", [](Json& j) { j.erase("classifications"); }, "format"},
      {"classifications not a list", [](Json& j) { j["classifications"] = Json::object(); }, "format"},
      {"tools not a list", [](Json& j) { j["object_configurations"][0]["tools"] = "box"; }, "format"},
      {"unknown tool", [](Json& j) { j["object_configurations"][0]["tools"] = {"lasso"}; }, "format"},
      {"uid no uuid", [](Json& j) { j["classifications"][0]["classification_by_uid"] = "nope"; }, "format"},
      {"name not text", [](Json& j) { j["classifications"][0]["classification_by_name"] = 3; }, "format"},
      {"plural not text", [&](Json& j) { j["object_configurations"][1]["object_name_plural"] = 1; }, "format"},
      {"scope not text", [&](Json& j) { tree(j)[0]["scope"] = 2; }, "format"},
      {"unknown station classification", [&](Json& j) { tree(j)[0]["classification_by_uid"] = kDark; }, "index"},
      {"filter label of another classification",
       [&](Json& j) { tree(j)[0]["children"][0]["upstream_labels_filter"][0]["label_uid"] = kDark; }, "index"},
      {"filter on a root station",
       [&](Json& j) { tree(j)[0]["upstream_labels_filter"] = Json::array({{{"label_uid", kRed}}}); }, "state"},
      {"station not an object", [&](Json& j) { tree(j)[0] = 5; }, "format"},
  };
  for (const auto& c : cases) {
    auto json = configuration();
    c.spoil(json);
    std::string type = "none";
    try {
      FigureClassificationConfigurationSerializer::fromJson(json);
    } catch (const ostrel_common::FormatException&) {
      type = "format";
    } catch (const ostrel_common::IndexError&) {
      type = "index";
    } catch (const ostrel_common::StateError& e) {
      type = "state";
      EXPECT_STREQ(e.what(), "Upstream classification was not set but upstream labels filter added");
    }
    EXPECT_EQ(type, c.expectedType) << c.name;
  }
  EXPECT_TRUE(FigureClassificationConfigurationSerializer::fromJson(
                  Json::parse(R"({"classifications": [], "object_configurations": []})"))
                  .empty());
}

}  // namespace
}  // namespace annotation_editor

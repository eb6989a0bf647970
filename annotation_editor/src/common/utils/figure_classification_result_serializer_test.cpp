#include "annotation_editor/src/common/utils/figure_classification_result_serializer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "annotation_editor/src/testing/classification_fixture.h"
#include "platform/testing/debug_print_capture.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

using Json = nlohmann::ordered_json;

TEST(ClassificationResults, WrittenAndReadBackEqual) {
  Tree t;
  const ClassificationForest forest = {t.colourWith({t.bulbAt("frame_3", 0), t.bulbAt("frame_4", 1)})};
  const auto json = FigureClassificationResultSerializer::toJson(forest);
  ASSERT_EQ(json.size(), 1u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json[0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"classification_by_uid", "classification_by_name", "label_uid", "label_name", "children"}));
  EXPECT_EQ(json[0]["children"][0]["frames"].size(), 2u);
  EXPECT_EQ(FigureClassificationResultSerializer::fromJson(json, &t.configuration), forest);
  EXPECT_TRUE(FigureClassificationResultSerializer::fromJson(json, nullptr).empty());
  EXPECT_EQ(forest[0].deepClone(), forest[0]);
}

TEST(ClassificationResults, ASequenceStationIsWrittenOnce) {
  Tree t;
  const auto json = FigureClassificationResultSerializer::toJson({t.colourWith({}), t.colourWith({t.bulbAt("1", 0)})});
  ASSERT_EQ(json.size(), 1u);
  EXPECT_TRUE(json[0]["children"].empty());
}

TEST(ClassificationResults, ChildrenAttachToTheirParentsFrameIncludingLegacyKeys) {
  Tree t;
  auto blinkNode = [&](std::vector<std::string> keys) {
    Json frames = Json::array();
    for (const auto& k : keys) frames.push_back({{"label_uid", text(kYes)}, {"frameKey", k}});
    return Json{{"classification_by_uid", text(kBlink)}, {"frames", frames}};
  };
  auto read = [&](std::string parentKey) {
    Json json = Json::array({{{"classification_by_uid", text(kColour)}, {"label_uid", text(kRed)},
                              {"children", Json::array({{{"classification_by_uid", text(kBulb)},
                                                         {"frames", Json::array({{{"label_uid", text(kOn)},
                                                                                  {"frameKey", parentKey},
                                                                                  {"children", Json::array({blinkNode({"3", "4"})})}}})}}})}}});
    return FigureClassificationResultSerializer::fromJson(json, &t.configuration)[0].childResults[0].childResults;
  };
  const auto legacy = read("frame_3");
  ASSERT_EQ(legacy.size(), 1u);
  EXPECT_EQ(legacy[0].frameKeyString, "frame_3");
  EXPECT_TRUE(read("abc").empty());
}

TEST(ClassificationResults, UnknownClassificationsAreSkippedQuietlyUnknownLabelsWithALogLine) {
  Tree t;
  platform::testing::DebugPrintCapture prints;
  const Json unknownClassification = Json::array({{{"classification_by_uid", text(kYes)}, {"label_uid", text(kRed)}}});
  EXPECT_TRUE(FigureClassificationResultSerializer::fromJson(unknownClassification, &t.configuration).empty());
  EXPECT_TRUE(prints.lines().empty());
  const Json unknownLabel = Json::array({{{"classification_by_uid", text(kColour)}, {"label_uid", text(kYes)}}});
  EXPECT_TRUE(FigureClassificationResultSerializer::fromJson(unknownLabel, &t.configuration).empty());
  EXPECT_TRUE(prints.printed("Label " + text(kYes) + " not found in classification " + text(kColour)));
}

TEST(ClassificationResults, MalformedNodesAndUnwritableResultsFail) {
  Tree t;
  auto frameNode = [&](Json entry) {
    return Json::array({{{"classification_by_uid", text(kColour)}, {"label_uid", text(kRed)},
                         {"children", Json::array({{{"classification_by_uid", text(kBulb)}, {"frames", Json::array({entry})}}})}}});
  };
  struct Case {
    const char* name;
    Json json;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no frame key", frameNode({{"label_uid", text(kOn)}, {"label_name", "on"}}),
       "Frame key not supplied for frame scoped result. Label name: on"},
      {"number frame key", frameNode({{"label_uid", text(kOn)}, {"frameKey", 3}}), "Frame key must be string. Frame key: 3"},
      {"uid no uuid", Json::array({{{"classification_by_uid", "x"}}}), ""},
      {"children not a list", Json::array({{{"classification_by_uid", text(kColour)}, {"label_uid", text(kRed)}, {"children", 1}}}), ""},
  };
  for (const auto& c : cases) {
    try {
      FigureClassificationResultSerializer::fromJson(c.json, &t.configuration);
      ADD_FAILURE() << c.name << " must fail";
    } catch (const ostrel_common::FormatException& e) {
      if (!c.message.empty()) EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
  }
  const auto assetStation = std::make_shared<const FigureClassificationStationConfig>(
      t.colour, AnnotationScope::asset, std::vector<LabelRef>{}, std::vector<StationRef>{});
  EXPECT_THROW(FigureClassificationResultSerializer::toJson({{t.colour->labelsConfig[0], {}, std::nullopt, assetStation}}),
               std::logic_error);
  auto noKey = t.bulbAt("k", 0);
  noKey.frameKeyString.reset();
  EXPECT_THROW(FigureClassificationResultSerializer::toJson({noKey}), ostrel_common::StateError);
  auto sequenceWithKey = t.colourWith({});
  sequenceWithKey.frameKeyString = "1";
  EXPECT_THROW(FigureClassificationResultSerializer::toJson({sequenceWithKey}), ostrel_common::StateError);
}

TEST(ClassificationResults, ChangeFlagsMarkWhatDifferedAndPropagateUpwardsPerFrame) {
  Tree t;
  const auto stored = FigureClassificationResultSerializer::toJson(
      {t.colourWith({t.bulbAt("1", 0), t.bulbAt("2", 0)})});
  // Frame 2's bulb turned off, frame 3 is new.
  auto edited = FigureClassificationResultSerializer::toJson(
      {t.colourWith({t.bulbAt("1", 0), t.bulbAt("2", 1), t.bulbAt("3", 0)})});
  FigureClassificationResultSerializer::addChangeFlags(edited, stored);
  const auto& frames = edited[0]["children"][0]["frames"];
  EXPECT_EQ(frames[0]["is_changed"], false);
  EXPECT_EQ(frames[1]["is_changed"], true);
  EXPECT_EQ(frames[2]["is_changed"], true);
  EXPECT_EQ(edited[0]["is_changed"], true);  // own label unchanged, a descendant changed

  auto same = stored;
  FigureClassificationResultSerializer::addChangeFlags(same, stored);
  EXPECT_EQ(same[0]["is_changed"], false);

  // A grandchild change in frame 2 flags frame 2's bulb but not frame 1's.
  const auto storedDeep = FigureClassificationResultSerializer::toJson(
      {t.colourWith({t.bulbAt("1", 0), t.bulbAt("2", 0)})});
  FigureClassificationResult blink{t.blink->labelsConfig[0], {}, "2", t.blinkStation};
  auto editedDeep = FigureClassificationResultSerializer::toJson(
      {t.colourWith({t.bulbAt("1", 0), t.bulbAt("2", 0, {blink})})});
  FigureClassificationResultSerializer::addChangeFlags(editedDeep, storedDeep);
  const auto& deepFrames = editedDeep[0]["children"][0]["frames"];
  EXPECT_EQ(deepFrames[0]["is_changed"], false);
  EXPECT_EQ(deepFrames[1]["is_changed"], true);
  EXPECT_EQ(deepFrames[1]["children"][0]["frames"][0]["is_changed"], true);

  Json bad = Json::array({{{"classification_by_uid", text(kBulb)}, {"frames", Json::array({1})}}});
  EXPECT_THROW(FigureClassificationResultSerializer::addChangeFlags(bad, bad), ostrel_common::ArgumentError);
}

}  // namespace
}  // namespace annotation_editor

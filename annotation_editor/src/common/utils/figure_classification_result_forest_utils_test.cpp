#include "annotation_editor/src/common/utils/figure_classification_result_forest_utils.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/testing/classification_fixture.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using Forest = FigureClassificationResultForestUtils;

std::vector<std::string> keys(const ClassificationForest& forest) {
  std::vector<std::string> out;
  for (const auto& r : forest) out.push_back(r.frameKeyString.value_or("-"));
  return out;
}

TEST(ClassificationForests, MergeKeepsTheBaseAnswerAndMergesChildren) {
  Tree t;
  auto other = t.colourWith({t.bulbAt("2", 1)});
  other.label = std::make_shared<const FigureClassificationLabel>(FigureClassificationLabel{kOff, "other"});
  const auto merged = Forest::mergeForest({t.colourWith({t.bulbAt("1", 0)})}, {other, t.bulbAt("9", 0)});
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].label->labelName, "red");
  EXPECT_EQ(keys(merged[0].childResults), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(merged[1].frameKeyString, "9");  // a frame the base had no answer for
}

TEST(ClassificationForests, CuttingDownToFrames) {
  Tree t;
  const ClassificationForest forest = {t.colourWith({t.bulbAt("1", 0), t.bulbAt("2", 0)}), t.colourWith({}),
                                       t.bulbAt("3", 0, {FigureClassificationResult{t.blink->labelsConfig[0], {}, "7", t.blinkStation}})};

  EXPECT_EQ(keys(Forest::removeFrameAnnotations(forest, "1")[0].childResults), std::vector<std::string>{"2"});

  const auto kept = Forest::keepFrameAnnotations(forest, {"2", "3"});
  ASSERT_EQ(kept.size(), 2u);  // the childless sequence answer is dropped
  EXPECT_EQ(keys(kept[0].childResults), std::vector<std::string>{"2"});
  EXPECT_EQ(kept[1].childResults.size(), 1u);  // a kept frame answer keeps its whole subtree

  const auto removed = Forest::removeFrameAnnotationsIn(forest, {"1", "2", "3"});
  ASSERT_EQ(removed.size(), 1u);  // only the childless sequence answer stays
  EXPECT_TRUE(removed[0].childResults.empty());
  EXPECT_EQ(Forest::removeFrameAnnotationsIn(forest, {}), forest);

  const auto frame2 = Forest::getForFrameOrSequence(forest, "2");
  ASSERT_EQ(frame2.size(), 2u);
  EXPECT_EQ(keys(frame2[0].childResults), std::vector<std::string>{"2"});
}

TEST(ClassificationForests, FindingResults) {
  Tree t;
  const ClassificationForest forest = {t.colourWith({t.bulbAt("1", 0), t.bulbAt("2", 1)})};
  EXPECT_EQ(TrafficLightStateColorUtils::findClassificationByName(forest, "Bulb")->frameKeyString, "1");
  EXPECT_EQ(TrafficLightStateColorUtils::findClassificationByName(forest, "bulb"), nullptr);
  EXPECT_NE(TrafficLightStateColorUtils::findClassificationByNameIgnoreCase(forest, "bULB"), nullptr);
  EXPECT_EQ(ResultFinder::findResultForClassificationNonRecursive(forest, *t.bulbStation, "2"), nullptr);  // not a child search
  EXPECT_EQ(ResultFinder::findResultForClassificationNonRecursive(forest[0].childResults, *t.bulbStation, "2")->label->labelName,
            "off");
  EXPECT_THROW(ResultFinder::findResultForClassificationNonRecursive(forest, *t.bulbStation, std::nullopt),
               std::invalid_argument);
}

TEST(ClassificationForests, TrafficLightColours) {
  const std::vector<std::pair<std::string, QRgb>> cases = {
      {"Red_flashing", TrafficLightStateColorUtils::red},   {"Ramp_Yellow", TrafficLightStateColorUtils::yellow},
      {"Green_left", TrafficLightStateColorUtils::green},   {"red_flashing", TrafficLightStateColorUtils::grey},
      {"Ramp_Red", TrafficLightStateColorUtils::red},       {"Off", TrafficLightStateColorUtils::grey}};
  for (const auto& [name, colour] : cases) {
    const auto bulbState = classification(kBulb, "Bulb state", {{kOn, name}});
    const auto station = std::make_shared<const FigureClassificationStationConfig>(
        bulbState, AnnotationScope::sequence, std::vector<LabelRef>{}, std::vector<StationRef>{});
    const ClassificationForest forest = {{bulbState->labelsConfig[0], {}, std::nullopt, station}};
    EXPECT_EQ(TrafficLightStateColorUtils::getTrafficLightStateColor(forest), colour) << name;
  }
  EXPECT_EQ(TrafficLightStateColorUtils::getTrafficLightStateColor({}), TrafficLightStateColorUtils::grey);
}

}  // namespace
}  // namespace annotation_editor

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

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

std::vector<ostrel_common::LidarFrameKey> framesOneToFour() {
  return {{"k4", 4}, {"k1", 1}, {"k2", 2}, {"k3", 3}};
}

TEST(ClassificationForests, FillingBlankFramesFromTheirNeighbours) {
  Tree t;
  const ClassificationForest forest = {t.bulbAt("k3", 1)};
  const auto filled = FigureClassificationResultForestUtils::fillBlankValues(forest, framesOneToFour());
  EXPECT_EQ(keys(filled), (std::vector<std::string>{"k3", "k4", "k2", "k1"}));
  for (const auto& r : filled) EXPECT_EQ(r.label->labelName, "off");

  const auto forward =
      FigureClassificationResultForestUtils::fillBlankValuesForwardFromExistingFrameValues(forest, framesOneToFour(), {"k1", "k2", "k4"});
  EXPECT_EQ(keys(forward), (std::vector<std::string>{"k3", "k4"}));
  EXPECT_EQ(FigureClassificationResultForestUtils::fillBlankValuesForwardFromExistingFrameValues(forest, framesOneToFour(), {}),
            forest);
}

TEST(ClassificationForests, FillingCarriesOnlyChildrenTheParentsLabelTriggers) {
  Tree t;
  // Blink only applies while the bulb is on.
  const auto onlyWhenOn = std::make_shared<const FigureClassificationStationConfig>(
      t.blink, AnnotationScope::frame, std::vector<LabelRef>{t.bulb->labelsConfig[0]}, std::vector<StationRef>{});
  const FigureClassificationResult blink{t.blink->labelsConfig[0], {}, "k1", onlyWhenOn};
  // Frame 1: on and blinking; frame 2: off.
  const ClassificationForest forest = {t.colourWith({t.bulbAt("k1", 0, {blink}), t.bulbAt("k2", 1)})};
  const auto filled = FigureClassificationResultForestUtils::fillBlankValues(forest, {{"k1", 1}, {"k2", 2}});
  const auto& bulbs = filled[0].childResults;
  ASSERT_EQ(bulbs.size(), 2u);
  EXPECT_EQ(bulbs[1].frameKeyString, "k2");
  EXPECT_TRUE(bulbs[1].childResults.empty());  // "off" does not trigger blink
}

}  // namespace
}  // namespace annotation_editor

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

TEST(ClassificationForests, ReplacingAnAnswerKeepsTheTreeConsistent) {
  Tree t;
  const ClassificationForest forest = {t.colourWith({t.bulbAt("1", 0), t.bulbAt("2", 0)})};
  const auto other = std::make_shared<const FigureClassificationLabel>(FigureClassificationLabel{kOff, "other"});
  const auto changed = Forest::replaceClassificationLabel(forest, *t.colour, t.configuration, std::nullopt, other);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].label, other);
  EXPECT_TRUE(changed[0].childResults.empty());  // a changed answer loses what was beneath it
  EXPECT_EQ(Forest::replaceClassificationLabel(forest, *t.colour, t.configuration, std::nullopt, t.colour->labelsConfig[0]),
            forest);
  EXPECT_TRUE(Forest::replaceClassificationLabel(forest, *t.colour, t.configuration, std::nullopt, nullptr).empty());

  // A frame answer: frame 2 turns off, frame 3 is added, frame 1 stays.
  auto frames = Forest::replaceClassificationLabel(forest, *t.bulb, t.configuration, "2", t.bulb->labelsConfig[1]);
  frames = Forest::replaceClassificationLabel(frames, *t.bulb, t.configuration, "3", t.bulb->labelsConfig[0]);
  EXPECT_EQ(keys(frames[0].childResults), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(frames[0].childResults[1].label->labelName, "off");

  const ClassificationForest twice = {t.colourWith({}), t.colourWith({})};
  EXPECT_THROW(Forest::replaceClassificationLabel(twice, *t.colour, t.configuration, std::nullopt, other), std::logic_error);
}

}  // namespace
}  // namespace annotation_editor

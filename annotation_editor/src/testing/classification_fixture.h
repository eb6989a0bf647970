#pragma once
// A small classification tree for tests: Colour (sequence) > Bulb (frame) > Blink (frame).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/figure_classification_result.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace annotation_editor::testing {

inline const QUuid kColour("11111111-1111-4111-8111-111111111111");
inline const QUuid kBulb("22222222-2222-4222-8222-222222222222");
inline const QUuid kBlink("33333333-3333-4333-8333-333333333333");
inline const QUuid kRed("44444444-4444-4444-8444-444444444444");
inline const QUuid kOn("55555555-5555-4555-8555-555555555555");
inline const QUuid kOff("66666666-6666-4666-8666-666666666666");
inline const QUuid kYes("77777777-7777-4777-8777-777777777777");

inline std::string text(const QUuid& uid) { return ostrel_common::uuidToText(uid); }

inline ClassificationRef classification(QUuid uid, std::string name, std::vector<std::pair<QUuid, std::string>> labels) {
  auto c = std::make_shared<FigureClassificationBy>();
  c->classificationByUid = uid;
  c->classificationByName = std::move(name);
  for (auto& [id, label] : labels) c->labelsConfig.push_back(std::make_shared<const FigureClassificationLabel>(FigureClassificationLabel{id, label}));
  return c;
}

struct Tree {
  ClassificationRef colour = classification(kColour, "Colour", {{kRed, "red"}});
  ClassificationRef bulb = classification(kBulb, "Bulb", {{kOn, "on"}, {kOff, "off"}});
  ClassificationRef blink = classification(kBlink, "Blink", {{kYes, "yes"}});
  StationRef blinkStation = std::make_shared<const FigureClassificationStationConfig>(blink, AnnotationScope::frame,
                                                                                      std::vector<LabelRef>{}, std::vector<StationRef>{});
  StationRef bulbStation = std::make_shared<const FigureClassificationStationConfig>(
      bulb, AnnotationScope::frame, std::vector<LabelRef>{}, std::vector<StationRef>{blinkStation});
  StationRef colourStation = std::make_shared<const FigureClassificationStationConfig>(
      colour, AnnotationScope::sequence, std::vector<LabelRef>{}, std::vector<StationRef>{bulbStation});
  ostrel_common::ObjectClassificationPipelineConfiguration configuration{
      ostrel_common::AnnotationObject::fromNames("light", "lights"), {colourStation}, {}};

  FigureClassificationResult bulbAt(std::string key, int label, ClassificationForest children = {}) const {
    return {bulb->labelsConfig[label], std::move(children), std::move(key), bulbStation};
  }
  FigureClassificationResult colourWith(ClassificationForest children) const {
    return {colour->labelsConfig[0], std::move(children), std::nullopt, colourStation};
  }
};


}  // namespace annotation_editor::testing

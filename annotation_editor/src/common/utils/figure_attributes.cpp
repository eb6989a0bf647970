#include "annotation_editor/src/common/utils/figure_attributes.h"

#include "annotation_editor/src/common/utils/figure_classification_result_forest_utils.h"
#include "annotation_editor/src/common/utils/programming_errors.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

namespace annotation_editor {

const FillAttributes& DefaultFigureAttributesFactory::sharedDefaultFill() {
  static const FillAttributes fill = [] {
    QColor color = QColor::fromRgba(0xFF4CAF50);
    color.setAlphaF(0.4f);
    return FillAttributes{color};
  }();
  return fill;
}

std::any DefaultFigureAttributesFactory::generate(FigureType figureType) const {
  const auto it = generators_.find(figureType);
  if (it == generators_.end()) {
    const auto message = "Figure not supported: " + typeName(figureType);
    reportProgrammingError(message);
    throw std::out_of_range(message);
  }
  return it->second(*this);
}

std::optional<std::string> classificationValueForFrame(const std::string& classificationName,
                                                       const ClassificationForest& results, const std::string& frameKey) {
  const auto forFrame = FigureClassificationResultForestUtils::getForFrameOrSequence(results, frameKey);
  const auto* result = TrafficLightStateColorUtils::findClassificationByNameIgnoreCase(forFrame, classificationName);
  if (!result) return std::nullopt;
  return result->label->labelName;
}

QRgb resolveClassificationValueColor(const std::string& classificationName, const ClassificationForest& results,
                                     const std::string& frameKey,
                                     const std::function<std::optional<QRgb>(const std::string&)>& colorOverride) {
  const auto value = classificationValueForFrame(classificationName, results, frameKey);
  if (!value) return 0xFF9C9FA6;
  if (colorOverride) {
    if (const auto color = colorOverride(*value)) return *color;
  }
  return ostrel_ui_kit::UIKitColorsForObjects::colorForClassificationValue(QString::fromStdString(classificationName),
                                                                          QString::fromStdString(*value));
}

}  // namespace annotation_editor

#include "annotation_editor/src/common/utils/figure_attributes.h"

#include "annotation_editor/src/common/utils/figure_classification_result_forest_utils.h"
#include "annotation_editor/src/common/utils/programming_errors.h"
#include "annotation_editor/src/lidar/lidar_figures.h"
#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

namespace annotation_editor {

namespace {
// The stroke of the polygon inside a polygon-based box.
const QRgb kBoxPolygonStroke = 0xFFD291F1;
}  // namespace

DefaultFigureAttributesFactory::DefaultFigureAttributesFactory(std::optional<FillAttributes> defaultFillAttrs,
                                                               std::optional<StrokeAttributes> defaultStrokeAttrs)
    : defaultFillAttrs_(defaultFillAttrs.value_or(sharedDefaultFill())),
      defaultStrokeAttrs_(defaultStrokeAttrs.value_or(defaultStroke())) {
  using Factory = DefaultFigureAttributesFactory;
  registerGenerator<PolygonFigure, PolygonFigureAttributes>([](const Factory& f) {
    PolygonFigureAttributes attributes;
    attributes.stroke = f.defaultStrokeAttrs();
    return attributes;
  });
  registerGenerator<PolygonBasedBoxFigure, PolygonBasedBoxFigureAttributes>([](const Factory& f) {
    PolygonFigureAttributes polygon;
    polygon.stroke = f.defaultStrokeAttrs().copyWith(QColor::fromRgba(kBoxPolygonStroke));
    PolygonBasedBoxFigureAttributes attributes;
    attributes.stroke = f.defaultStrokeAttrs();
    attributes.polygonAttributes = polygon;
    return attributes;
  });
  // A plain box has no inner polygon to draw.
  registerGenerator<BoxFigure, PolygonBasedBoxFigureAttributes>([](const Factory& f) {
    PolygonBasedBoxFigureAttributes attributes;
    attributes.stroke = f.defaultStrokeAttrs();
    return attributes;
  });
  registerGenerator<LidarCuboidInstanceFigure, NoFigureAttributes>([](const Factory&) { return NoFigureAttributes{}; });
  registerGenerator<PointCloudPolylineFigure, NoFigureAttributes>([](const Factory&) { return NoFigureAttributes{}; });
}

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

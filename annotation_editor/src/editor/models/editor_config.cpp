#include "annotation_editor/src/editor/models/editor_config.h"

#include <algorithm>
#include <cmath>

namespace annotation_editor {

CoordinatesRounding clientSpecificRounding(std::string_view imageUrl, const CustomerImageCheck& isCustomerImage) {
  return isCustomerImage && isCustomerImage(imageUrl) ? CoordinatesRounding::roundToFractionalDigits
                                                      : CoordinatesRounding::snapToPixel;
}

QPointF ImageCoordinatesProcessor::process(QPointF offset) const {
  const double x = std::clamp(offset.x(), 0.0, std::max(0.0, imageSize_.width()));
  const double y = std::clamp(offset.y(), 0.0, std::max(0.0, imageSize_.height()));
  if (config_.coordinatesRounding == CoordinatesRounding::snapToPixel) return {std::round(x), std::round(y)};
  constexpr double factor = 10000;
  return {std::round(x * factor) / factor, std::round(y * factor) / factor};
}

PolygonEditorConfig PolygonEditorConfig::create(bool canRemoveFigures, bool overlapsAllowed, std::string_view imageUrl,
                                                ostrel_common::Polyline2dType polylineType,
                                                const CustomerImageCheck& isCustomerImage,
                                                PolygonEditorOptions options) {
  const bool customerImage = isCustomerImage && isCustomerImage(imageUrl);
  PolygonEditorConfig config;
  config.overlapsAllowed = overlapsAllowed;
  config.polylineType = customerImage ? ostrel_common::Polyline2dType::complex : polylineType;
  config.polygonsMustBeUnique = options.polygonsMustBeUnique;
  config.maxFigures = options.maxFigures;
  if (config.polylineType == ostrel_common::Polyline2dType::complex && customerImage) {
    config.edgeClassifications = {ostrel_common::Polyline2dEdgeClassificationBy{"occlusion", {"occluded", "visible"}}};
  }
  config.canRemoveFigures = canRemoveFigures;
  config.supportArrowDirectionChange = options.supportArrowDirectionChange;
  config.enableMagneticAssist = options.enableMagneticAssist;
  config.keepCurvesWhenSplittingEdges = !customerImage;
  return config;
}

PolygonEditorConfig PolygonEditorConfig::withOnPolygonFinished(OnPolygonFinished callback) const {
  auto copy = *this;
  copy.onPolygonFinished = std::move(callback);
  return copy;
}

}  // namespace annotation_editor

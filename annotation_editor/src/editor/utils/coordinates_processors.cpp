#include "annotation_editor/src/editor/utils/coordinates_processors.h"

#include <algorithm>
#include <cmath>

namespace annotation_editor {

QPointF DelegatingCoordinatesProcessor::process(QPointF offset) const {
  for (const auto& processor : processors_) offset = processor->process(offset);
  return offset;
}

QPointF KeepAnnotationsInImageBoundariesCoordinatesProcessor::process(QPointF offset) const {
  return {std::clamp(offset.x(), 0.0, imageSize_.width()), std::clamp(offset.y(), 0.0, imageSize_.height())};
}

QPointF SnapToPixelCoordinatesProcessor::process(QPointF offset) const {
  // std::round rounds halves away from zero; + 0.0 turns -0 into 0.
  return {std::round(offset.x()) + 0.0, std::round(offset.y()) + 0.0};
}

QPointF RoundToFractionalDigitsCoordinatesProcessor::process(QPointF offset) const {
  const double f = static_cast<double>(factor_);
  return {std::round(offset.x() * f) / f + 0.0, std::round(offset.y() * f) / f + 0.0};
}

Value<CoordinatesProcessor> CoordinatesProcessorFactory::get(const EditorConfig& config, QSizeF imageSize) {
  std::vector<Value<CoordinatesProcessor>> chain{
      makeValue<KeepAnnotationsInImageBoundariesCoordinatesProcessor>(imageSize)};
  switch (config.coordinatesRounding) {
    case CoordinatesRounding::snapToPixel:
      chain.push_back(makeValue<SnapToPixelCoordinatesProcessor>());
      break;
    case CoordinatesRounding::roundToFractionalDigits:
      chain.push_back(makeValue<RoundToFractionalDigitsCoordinatesProcessor>(10000));
      break;
  }
  return makeValue<DelegatingCoordinatesProcessor>(std::move(chain));
}

}  // namespace annotation_editor

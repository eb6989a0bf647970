#pragma once
// Default drawing attributes of figures and the colour of a figure by one of its classification
// answers.
#include <QColor>
#include <QRgb>
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "annotation_editor/src/common/models/figure.h"
#include "annotation_editor/src/common/models/figure_classification_result.h"

namespace annotation_editor {

struct StrokeAttributes {
  QColor color;
  // Screen pixels: the board keeps the on-screen width at every zoom.
  double strokeWidth = 1.0;

  StrokeAttributes copyWith(std::optional<QColor> newColor = std::nullopt,
                            std::optional<double> newWidth = std::nullopt) const {
    return {newColor.value_or(color), newWidth.value_or(strokeWidth)};
  }
  friend bool operator==(const StrokeAttributes&, const StrokeAttributes&) = default;
};

struct FillAttributes {
  QColor color;
  FillAttributes copyWith(QColor newColor) const { return {newColor}; }
  friend bool operator==(const FillAttributes&, const FillAttributes&) = default;
};

// The default attributes of each figure class, built by the generator registered for exactly
// that class. Every factory starts with the generators of the built-in figure classes.
class DefaultFigureAttributesFactory {
 public:
  static StrokeAttributes defaultStroke() { return {QColor::fromRgba(0xFF4CAF50), 1.0}; }
  // Green at alpha 0.4, one shared value.
  static const FillAttributes& sharedDefaultFill();

  // The built-in generators use the stroke; none of them uses the fill.
  explicit DefaultFigureAttributesFactory(std::optional<FillAttributes> defaultFillAttrs = std::nullopt,
                                          std::optional<StrokeAttributes> defaultStrokeAttrs = std::nullopt);

  const FillAttributes& defaultFillAttrs() const { return defaultFillAttrs_; }
  const StrokeAttributes& defaultStrokeAttrs() const { return defaultStrokeAttrs_; }

  template <typename FigureClass, typename Attributes>
  void registerGenerator(std::function<Attributes(const DefaultFigureAttributesFactory&)> generator) {
    generators_[typeid(FigureClass)] = [generator](const DefaultFigureAttributesFactory& f) -> std::any {
      return generator(f);
    };
  }

  // Reports "Figure not supported: " and the type, then fails, for a class without generator.
  template <typename Attributes>
  Attributes defaultFigureAttributes(FigureType figureType) const {
    return std::any_cast<Attributes>(generate(figureType));
  }

 private:
  std::any generate(FigureType figureType) const;

  FillAttributes defaultFillAttrs_;
  StrokeAttributes defaultStrokeAttrs_;
  std::map<std::type_index, std::function<std::any(const DefaultFigureAttributesFactory&)>> generators_;
};

// The label name chosen for the classification in that frame (or for the sequence), or none.
std::optional<std::string> classificationValueForFrame(const std::string& classificationName,
                                                       const ClassificationForest& results, const std::string& frameKey);

// Grey without an answer; else the override's colour when it gives one; else the design system's
// colour for the classification value.
QRgb resolveClassificationValueColor(const std::string& classificationName, const ClassificationForest& results,
                                     const std::string& frameKey,
                                     const std::function<std::optional<QRgb>(const std::string&)>& colorOverride = {});

}  // namespace annotation_editor

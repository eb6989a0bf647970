#pragma once
// Small records exchanged between tools and the editor.
#include <optional>
#include <string>
#include <string_view>

#include "annotation_editor/src/common/models/figure.h"
#include "ostrel_common/models/drawing_config/polygon_paint_config.h"

namespace annotation_editor {

// What a figure tool state answers to whether its tool may be left.
class ToolDeactivationResult : public ValueObject {};

// The tool may be left; the editor keeps the carried figure, or nothing when there is none.
class CanDeactivateDeactivationResult : public ToolDeactivationResult {
 public:
  explicit CanDeactivateDeactivationResult(Value<Figure> figure = {}) : figure_(std::move(figure)) {}
  const Value<Figure>& figure() const { return figure_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return figure_ == sameClass<CanDeactivateDeactivationResult>(other).figure_;
  }

 private:
  Value<Figure> figure_;
};

// The tool may not be left: its figure is incomplete.
class FigureIsNotCompleteDeactivationResult : public ToolDeactivationResult {};

// Status of one figure type in the editor: its tool is active, or idle and able (or not) to add
// more figures now.
struct FigureToolState {
  bool active = false;
  bool canAddMoreFigures = false;

  static FigureToolState activeTool() { return {true, false}; }
  static FigureToolState idle(bool canAddMoreFigures) { return {false, canAddMoreFigures}; }
  friend bool operator==(const FigureToolState&, const FigureToolState&) = default;
};

// A way of creating a figure offered beside the main creation button.
struct FigureCreationVariant {
  std::string id;
  std::string label;
  friend bool operator==(const FigureCreationVariant&, const FigureCreationVariant&) = default;
};

// Which mouse buttons start a pan that is reported to the active tool.
struct PanListenerConfig {
  bool primaryButton = false;
  bool secondaryButton = false;
  bool isEnabled() const { return primaryButton || secondaryButton; }
  friend bool operator==(const PanListenerConfig&, const PanListenerConfig&) = default;
};

// An activity shown over the editor.
using ActivityIndicatorConfig = ostrel_common::ActivityIndicatorConfig;

// How often a classification is answered.
enum class AnnotationScope { sequence, frame, asset };
std::string_view serverCode(AnnotationScope scope);
// The member with exactly that code (case matters), or none.
std::optional<AnnotationScope> annotationScopeFromServerCode(std::optional<std::string_view> code);

}  // namespace annotation_editor

#pragma once
// The presentation of the button that starts creating a figure of one type.
#include <QColor>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/common/models/editor_records.h"
#include "annotation_editor/src/common/models/figure.h"
#include "annotation_editor/src/editor/view/presentations/editor_layout_element_presentation.h"

namespace annotation_editor {

// The creation entry of one figure type.
struct ToolTextConfiguration {
  std::string text;  // the label of the creation button
  std::vector<FigureCreationVariant> creationVariants;
  // The variant the figure creation key uses; none = the plain creation.
  std::optional<std::string> creationShortcutVariantId;
  friend bool operator==(const ToolTextConfiguration&, const ToolTextConfiguration&) = default;
};

class FigureCreationButtonPresentationMapper {
 public:
  virtual ~FigureCreationButtonPresentationMapper() = default;
  virtual Value<EditorLayoutElementPresentation> getPresentation(
      FigureType type, const FigureToolState& state,
      const std::optional<FigureCreationVariant>& variant = std::nullopt) const = 0;
};

// Text buttons from a table of labels per figure type.
class TextButtonFigureToolButtonToPresentationMapper : public FigureCreationButtonPresentationMapper {
 public:
  // `disabledBackground` marks a type that can add no more figures.
  TextButtonFigureToolButtonToPresentationMapper(std::map<FigureType, ToolTextConfiguration> textConfigurations,
                                                 QColor disabledBackground, bool expandCreationButton);
  // A type missing from the table is a programming error: it throws std::logic_error.
  Value<EditorLayoutElementPresentation> getPresentation(
      FigureType type, const FigureToolState& state,
      const std::optional<FigureCreationVariant>& variant = std::nullopt) const override;
  const std::map<FigureType, ToolTextConfiguration>& textConfigurations() const { return textConfigurations_; }

 private:
  std::map<FigureType, ToolTextConfiguration> textConfigurations_;
  QColor disabledBackground_;
  bool expandCreationButton_;
};

// Draws no creation buttons.
class HiddenFigureCreationButtonPresentationMapper : public FigureCreationButtonPresentationMapper {
 public:
  Value<EditorLayoutElementPresentation> getPresentation(
      FigureType type, const FigureToolState& state,
      const std::optional<FigureCreationVariant>& variant = std::nullopt) const override;
};

// Supports no figure type yet: every call fails with "Figure not supported: " and the type.
class IconButtonFigureToolButtonToPresentationMapper : public FigureCreationButtonPresentationMapper {
 public:
  Value<EditorLayoutElementPresentation> getPresentation(
      FigureType type, const FigureToolState& state,
      const std::optional<FigureCreationVariant>& variant = std::nullopt) const override;
};

}  // namespace annotation_editor

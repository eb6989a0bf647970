#include "annotation_editor/src/editor/view/presentations/figure_creation_button_presentation_mapper.h"

#include <stdexcept>
#include <utility>

namespace annotation_editor {

TextButtonFigureToolButtonToPresentationMapper::TextButtonFigureToolButtonToPresentationMapper(
    std::map<FigureType, ToolTextConfiguration> textConfigurations, QColor disabledBackground,
    bool expandCreationButton)
    : textConfigurations_(std::move(textConfigurations)),
      disabledBackground_(disabledBackground),
      expandCreationButton_(expandCreationButton) {}

Value<EditorLayoutElementPresentation> TextButtonFigureToolButtonToPresentationMapper::getPresentation(
    FigureType type, const FigureToolState& state, const std::optional<FigureCreationVariant>& variant) const {
  const auto it = textConfigurations_.find(type);
  if (it == textConfigurations_.end()) throw std::logic_error("Figure not supported: " + typeName(type));
  std::optional<QColor> background;
  if (!state.active && !state.canAddMoreFigures) background = disabledBackground_;
  return makeValue<TextButtonPresentation>(variant ? variant->label : it->second.text, background, std::nullopt,
                                           expandCreationButton_, true);
}

Value<EditorLayoutElementPresentation> HiddenFigureCreationButtonPresentationMapper::getPresentation(
    FigureType, const FigureToolState&, const std::optional<FigureCreationVariant>&) const {
  return makeValue<HideItemEditorLayoutElementPresentation>();
}

Value<EditorLayoutElementPresentation> IconButtonFigureToolButtonToPresentationMapper::getPresentation(
    FigureType type, const FigureToolState&, const std::optional<FigureCreationVariant>&) const {
  throw std::logic_error("Figure not supported: " + typeName(type));
}

}  // namespace annotation_editor
